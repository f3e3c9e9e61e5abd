#pragma once
// Globals: the data of a running game that every part of the world reaches: popup texts, the
// sound engine, the blur texture, the frame timer and the three fonts. The WORLD is made of it.

#include "render/BlurTexture.h"
#include "render/FrameTimer.h"
#include "render/Gl_Strings.h"
#include "render/glFont.h"
#include "sound/AudioEngine.h"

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
};
