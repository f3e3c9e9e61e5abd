#pragma once
// Records everything the game sends out, in place of the sound engine, the effects and the
// window, so that tests can check what a game asked for and in which order.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/Game_Events.h"
#include "game/Score_Record.h"

class Event_Recorder : public Game_Events {
public:
    std::vector<Sound_Request> sounds;
    std::vector<Vec3> trails_from;
    std::vector<std::string> popups;
    std::vector<std::string> music;
    std::vector<uint8_t> starts; // each start's demonstration value
    std::vector<std::pair<int, int>> key_repeats;
    std::vector<uint8_t> grabs;
    int menus = 0;
    std::vector<Score_Record> highscores;

    void play_sound(const Sound_Request& sound) override { sounds.push_back(sound); }
    void drop_trail(const Vec3& from, const Piece_Base&) override { trails_from.push_back(from); }
    void show_popup(const std::string& text, const Vec3&, const Vec3*, float) override { popups.push_back(text); }
    void play_music(const std::string& name) override { music.push_back(name); }
    void game_started(uint8_t demonstration) override { starts.push_back(demonstration); }
    void set_key_repeat(int delay, int interval) override { key_repeats.emplace_back(delay, interval); }
    void grab_input(uint8_t on) override { grabs.push_back(on); }
    void show_menus() override { ++menus; }
    void push_highscore(const Score_Record& record) override { highscores.push_back(record); }

    // The sound table entries played, in order.
    std::vector<int32_t> entries() const
    {
        std::vector<int32_t> out;
        for (const Sound_Request& s : sounds)
            out.push_back(s.entry);
        return out;
    }
    // How often the entry was played.
    int count(int32_t entry) const
    {
        int n = 0;
        for (const Sound_Request& s : sounds)
            n += s.entry == entry;
        return n;
    }
};
