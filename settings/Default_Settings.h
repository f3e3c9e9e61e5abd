#pragma once
// Ready-made settings: the four performance presets of a player profile.

#include <cstdint>

struct Player_Profile;

// Stores the preset index and sets the visual options for preset 0 slow, 1 medium, 2 fast or
// 3 high end. Any other index is stored too, logs a line and sets only the block style.
void apply_performance_preset(Player_Profile& profile, int32_t preset);

// The setup window's preset buttons.
void preset_medium(Player_Profile& profile);
void preset_fast(Player_Profile& profile);
void preset_high_end(Player_Profile& profile);
