#pragma once
// The start of every test that opens the program's window: default settings, the program's path
// in the test's own folder, and SDL's video on the X server; the built program's data for the
// tests that draw with its fonts and textures. Call them through ASSERT_NO_FATAL_FAILURE.

#include <SDL.h>

#include <string>

#include <gtest/gtest.h>

#include "base/Data_Archive.h"
#include "base/Program_Context.h"
#include "settings/Profiles_And_Settings.h"
#include "render/Sdl_Gl_Window.h"

// Default settings, `exe_file` as the program's path (its settings and scores go beside it),
// and SDL's video started on the X server.
inline void start_window_test(const std::string& exe_file)
{
    profiles_and_settings().set_defaults();
    exe_path() = exe_file;
    prefer_x11_video();
    ASSERT_TRUE(start_sdl_video()) << SDL_GetError();
}

// The data appended to the built program, opened once per test program.
inline void open_program_data()
{
    static const bool archive_open = executable_archive().open(QM_EXECUTABLE);
    ASSERT_TRUE(archive_open);
}
