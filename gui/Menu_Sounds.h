#pragma once
// Menu_Sounds: the sounds the menus play, by entry of the current profile's sound table. The
// window plays them through the sound engine; tests record them.

class AudioEngine;
struct Profiles_And_Settings;

// Entries of the profile's sound table the menus play.
enum Menu_Sound : int {
    sound_menu_back = 2,      // Escape leaves a menu ("cant move, blocked sound")
    sound_menu_stop_game = 31, // Escape ends a paused game ("game over, failed sound")
    sound_menu_choose = 39,   // the hot item changes under the mouse
    sound_menu_enter = 40,    // an item is chosen
    sound_menu_keypress = 41, // keyboard navigation, selector changes
};

class Menu_Sounds {
public:
    virtual ~Menu_Sounds() = default;
    virtual void play(int entry) = 0;
};

// Plays the entry of the sound table of the settings' current profile with the engine.
class Profile_Menu_Sounds : public Menu_Sounds {
public:
    Profile_Menu_Sounds(AudioEngine& audio, Profiles_And_Settings& settings) : audio(audio), settings(settings) {}
    void play(int entry) override;

    AudioEngine& audio;
    Profiles_And_Settings& settings;
};
