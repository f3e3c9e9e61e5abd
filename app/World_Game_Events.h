#pragma once
// World_Game_Events: where the running game's sounds, popups and requests to the window go: the
// sound engine, the popup texts, SDL's key repeat, the input grab and the menus.

#include <string>
#include <vector>

#include "game/Game_Events.h"

class WORLD;

class World_Game_Events : public Game_Events {
public:
    explicit World_Game_Events(WORLD& world) : world_(world) {}

    void play_sound(const Sound_Request& sound) override;
    void play_music(const std::string& archive_name) override;
    void show_popup(const std::string& text, const Vec3& drift, const Vec3* where, float size) override;
    void set_key_repeat(int delay_ms, int interval_ms) override;
    void grab_input(uint8_t on) override;
    void show_menus() override;
    void game_started(uint8_t demonstration) override;
    void push_highscore(const Score_Record& record) override;
    void select_highscore_variant(const Game_Profile_Key& key) override;

    // The popups at points of the well wait for the frame, whose view places them on the screen:
    // called in the frame once the view is set (the well centred on the origin).
    void place_popups();

private:
    struct Well_Popup {
        std::string text;
        Vec3 drift;
        Vec3 point;
        float duration;
    };

    WORLD& world_;
    std::vector<Well_Popup> waiting_;
};
