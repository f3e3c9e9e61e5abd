#pragma once
// The 16 default keyboard layouts of a binding set.

#include <cstdint>

struct Binding_Set;

constexpr int keyboard_layout_count = 16;

// Fills every field of the binding set but its reserved bytes with keyboard layout `layout`
// (the layout list of the option tables). Any other index logs a line and gives layout 1.
void default_bindings(Binding_Set& set, int32_t layout);
