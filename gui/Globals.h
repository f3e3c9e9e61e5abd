#pragma once
// Globals: the data of a running game that every part of the world reaches: popup texts, the
// sound engine, the blur texture, the frame timer, the three fonts and the window.

#include "render/BlurTexture.h"
#include "render/FrameTimer.h"
#include "render/Gl_Strings.h"
#include "render/glFont.h"
#include "sound/AudioEngine.h"

class Sdl_Gl_Window;

struct Globals {
    // Starts the frame timer.
    Globals();
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    Gl_Strings popups;
    AudioEngine audio;
    BlurTexture blur;
    FrameTimer frame_timer;
    glFont_Angelscript big_font;    // the heads-up text
    glFont_Kesh_Builtin menu_font;  // proportional: the menus
    glFont_Kesh_Builtin fixed_font; // monospaced 6 x 8: the console
    Sdl_Gl_Window* window = nullptr; // the world itself
};
