#pragma once
// The set-up shared by the benchmarks that draw through the WORLD: an X display, the program's
// data archive, default settings and SDL's video on X11.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/Data_Archive.h"
#include "base/Program_Context.h"
#include "settings/Profiles_And_Settings.h"
#include "render/Sdl_Gl_Window.h"

// True when a WORLD can be built; otherwise the benchmark is skipped with the reason.
inline bool prepare_world_bench(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display");
        return false;
    }
    static const bool archive_open = executable_archive().open(QM_EXECUTABLE);
    if (!archive_open) {
        state.SkipWithError("the program's data cannot be read");
        return false;
    }
    profiles_and_settings().set_defaults();
    prefer_x11_video();
    if (!start_sdl_video()) {
        state.SkipWithError("no SDL video");
        return false;
    }
    return true;
}
