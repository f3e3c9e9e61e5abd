#pragma once
// Test helper: watches the demonstration game while the profile menu's hover changes the current
// profile: the well keeps the size of the rules it plays, and restarts and changes of the current
// profile are counted.

#include <cstdint>

#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"

class Hover_Watch {
public:
    Hover_Watch(const Game_Driver& game, const Profiles_And_Settings& settings)
        : game_(game), settings_(settings), seed_(game.field.replay.seed), profile_(settings.current_profile_index)
    {
    }

    // After every step; false when the well and the rules it plays disagree.
    bool step()
    {
        profile_changes += settings_.current_profile_index != profile_;
        profile_ = settings_.current_profile_index;
        const Playfield& field = game_.field;
        if (field.replay.seed != seed_) {
            ++restarts;
            seed_ = field.replay.seed;
        }
        return field.grid.width == field.game_profile.width && field.grid.height == field.game_profile.height &&
               field.grid.depth == field.game_profile.depth;
    }

    int restarts = 0;
    int profile_changes = 0;

private:
    const Game_Driver& game_;
    const Profiles_And_Settings& settings_;
    int32_t seed_;
    int32_t profile_;
};
