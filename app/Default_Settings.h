#pragma once
// Ready-made settings: the 16 default keyboard layouts of a binding set and the four
// performance presets of a player profile.

#include <cstdint>

struct Binding_Set;
struct Player_Profile;

constexpr int keyboard_layout_count = 16;

// Fills every field of the binding set but its reserved bytes with keyboard layout `layout`
// (the layout list of the option tables). Any other index logs a line and gives layout 1.
void default_bindings(Binding_Set& set, int32_t layout);

// Stores the preset index and sets the visual options for preset 0 slow, 1 medium, 2 fast or
// 3 high end. Any other index is stored too, logs a line and sets only the block style.
void apply_performance_preset(Player_Profile& profile, int32_t preset);

// The setup window's preset buttons.
void preset_medium(Player_Profile& profile);
void preset_fast(Player_Profile& profile);
void preset_high_end(Player_Profile& profile);
