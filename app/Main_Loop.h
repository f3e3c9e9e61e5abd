#pragma once
// One run of the game: the world, the first frame, the demonstration game and the music, then
// the fixed-step loop until the window closes or a restart is asked for, and the settings saved.

#include "game/Logic_Step.h"

#include <cstddef>
#include <string>

class WORLD;

// Collects measured time and hands it out in fixed logic steps of frame_time. The elapsed time
// of one pass is clamped to 0.2 s, so that a stalled machine slows the game down instead of
// making it jump; what is left of a step carries over to the next pass.
class Step_Accumulator {
public:
    static constexpr float max_pass_seconds = static_cast<float>(::max_pass_seconds);

    // Starts measuring at `now` (seconds) with nothing collected.
    void start(float now);
    // Adds the time since the last reading. True when it had to be clamped (also when the
    // difference is not a number).
    bool advance(float now);
    // Takes one step off when at least one is collected.
    bool take_step();
    float collected() const { return accumulator_; }

private:
    float last_ = 0.0f;
    float accumulator_ = 0.0f;
};

// The window caption: the web address, frames per second, logic steps per frame, billboards.
std::string frame_rate_caption(int frames, int ticks, size_t billboards);

// One run of the game. False when no window could be opened. The loop also ends at a signal's
// request (platform::end_requested). `menu_height` is the window height the menus' stored
// anchor was placed in (0: none yet): the run's menus start from it and leave theirs in it, so
// that after a restart in a window of another size they keep their distance from its top.
bool run_main_loop(int32_t& menu_height);
// Whether the last run ended as asked from outside: the window manager closed the window, or a
// signal asked for the end. No run follows then, and no question is asked at the exit.
bool& ended_from_outside();

// Shows each queued player notice (tell_player) in a box of the window's own, with a log line.
void show_player_notices(WORLD& world);

// One logic step of 0.02 s of everything the world runs: the game's own step (its rules, effects
// and particles) and the window's animations (intro, menus, sound, console, camera, sky).
void physics_tick(WORLD& world);
