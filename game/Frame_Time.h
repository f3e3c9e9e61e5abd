#pragma once
// The fixed logic step: every animation, fade and timer of the game advances by it.

constexpr float frame_time = 0.02f; // seconds
