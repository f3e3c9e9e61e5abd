// The SDL 1.2 window and its OpenGL context.
#include "render/Sdl_Gl_Window.h"

#include <cstdlib>

#include <GL/gl.h>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "platform/System.h"
#include "settings/Player_Profile.h"

namespace {

constexpr int32_t min_window_side = 200;
constexpr int video_start_attempts = 5;

} // namespace

void window_size_for_desktop(int32_t width, int32_t height, int32_t desktop_width, int32_t desktop_height,
                             int32_t& out_width, int32_t& out_height)
{
    out_width = width == 0 ? static_cast<int32_t>(desktop_width * 0.85) : width;
    out_height = height == 0 ? static_cast<int32_t>(desktop_height * 0.85 - 34.0) : height;
}

void centred_window_position(int32_t width, int32_t height, int32_t desktop_width, int32_t desktop_height,
                             int32_t& out_x, int32_t& out_y)
{
    out_x = static_cast<int32_t>((desktop_width - width) * 0.5);
    out_y = static_cast<int32_t>((desktop_height - height) * 0.5);
}

void clamp_window_size(int32_t& width, int32_t& height)
{
    if (width < min_window_side)
        width = min_window_side;
    if (height < min_window_side)
        height = min_window_side;
}

void prefer_x11_video()
{
    if (platform::environment_value("SDL_VIDEODRIVER").empty())
        platform::set_environment("SDL_VIDEODRIVER", "x11");
}

bool start_sdl_video()
{
    // A busy X server now and then drops a connection that closely follows another (SDL probes
    // the display with one just before it opens its own), so a refusal is tried again shortly.
    for (int attempt = 0; attempt < video_start_attempts; ++attempt) {
        if (attempt > 0)
            SDL_Delay(20);
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
    }
    return false;
}

Sdl_Gl_Window::Sdl_Gl_Window(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& caption_text,
                             bool full, int32_t multisample_count)
    : position_x(x), position_y(y), width(w), height(h), caption(caption_text), fullscreen(full)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (!start_sdl_video()) {
            log_error(std::string("\nCouldn't initialize SDL:") + SDL_GetError());
            quit_requested = true;
            return;
        }
        std::atexit(SDL_Quit);
    }

    if (position_x != 0 && position_y != 0)
        platform::set_environment("SDL_VIDEO_WINDOW_POS", to_string(position_x) + "," + to_string(position_y));
    else
        platform::set_environment("SDL_VIDEO_CENTERED", "center");

    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    desktop_width = info ? info->current_w : 0;
    desktop_height = info ? info->current_h : 0;
    log_info("\ncurrent desktop resolution:" + to_string(desktop_width) + "x" + to_string(desktop_height));

    window_size_for_desktop(width, height, desktop_width, desktop_height, width, height);
    // A size larger than the desktop puts the window's title bar and the menus out of reach, a
    // tiny one shows nothing (full screen as well): either opens within reach instead.
    const int32_t asked_width = width;
    const int32_t asked_height = height;
    size_brought_within = keep_window_size_within(width, height, desktop_width, desktop_height);
    if (size_brought_within)
        log_error("\nthe window size " + to_string(asked_width) + "x" + to_string(asked_height) + " is not between " +
                  to_string(min_window_width) + "x" + to_string(min_window_height) + " and the desktop's " +
                  to_string(desktop_width) + "x" + to_string(desktop_height) + ": opening at " + to_string(width) +
                  "x" + to_string(height));

    video_flags = SDL_OPENGL | SDL_RESIZABLE;
    if (fullscreen)
        video_flags |= SDL_FULLSCREEN;

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A swap interval of 1 where the driver offers one: the buffer swap then waits for the
    // display, and drawing stops at its refresh rate instead of taking the processor.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    if (multisample_count != 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample_count);
    }
    surface = SDL_SetVideoMode(width, height, 0, video_flags);
    bool antialiasing_checked = false;
    if (!surface && multisample_count != 0) {
        // The display may offer no visual with that many samples; a stored setting must not
        // keep the game from starting, so the window opens once more without anti-aliasing.
        log_error(std::string("\n init of fullscreen Antialiasing failed. ") + SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        surface = SDL_SetVideoMode(width, height, 0, video_flags);
        antialiasing_checked = true;
    }
    int32_t default_width = 0;
    int32_t default_height = 0;
    window_size_for_desktop(0, 0, desktop_width, desktop_height, default_width, default_height);
    if (!surface && (width != default_width || height != default_height || fullscreen)) {
        // A stored size that cannot be had would end every start, and the setup windows are
        // reached only from inside the game: the window opens once more, windowed at the
        // default size. The profile keeps what the player stored.
        log_error("\nthe window could not open at " + to_string(width) + "x" + to_string(height) +
                  (fullscreen ? " full screen: " : ": ") + SDL_GetError() + "; opening it windowed at " +
                  to_string(default_width) + "x" + to_string(default_height));
        width = default_width;
        height = default_height;
        size_brought_within = false;
        fullscreen = false;
        video_flags &= ~static_cast<Uint32>(SDL_FULLSCREEN);
        surface = SDL_SetVideoMode(width, height, 0, video_flags);
    }
    if (!surface) {
        log_error(std::string("\nsetting Video mode failed:") + SDL_GetError());
        SDL_Quit();
        std::exit(1);
    }
    log_info("\nWindow successfully created. Resolution: " + to_string(surface->w) + "x" + to_string(surface->h));

    if (multisample_count != 0 && !antialiasing_checked) {
        GLint buffers = 0;
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
        glGetIntegerv(GL_SAMPLES, &samples);
        if (buffers != 0 && samples != 0)
            log_info("\n Fullscreen Antialiasing enabled. Buffers: " + to_string(buffers) + " Samples: " +
                     to_string(samples));
        else
            log_error(std::string("\n init of fullscreen Antialiasing failed. ") + SDL_GetError());
    }

    if (position_x == 0 && position_y == 0)
        centred_window_position(width, height, desktop_width, desktop_height, position_x, position_y);
}

Sdl_Gl_Window::~Sdl_Gl_Window()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Sdl_Gl_Window::handle_event(SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE && SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON)
            SDL_WM_GrabInput(SDL_GRAB_OFF);
        break;
    case SDL_QUIT:
        quit_requested = true;
        break;
    case SDL_VIDEORESIZE: {
        int32_t w = e.resize.w;
        int32_t h = e.resize.h;
        clamp_window_size(w, h);
        e.resize.w = w;
        e.resize.h = h;
        log_info("\ntrying to resize to: " + to_string(w) + "x" + to_string(h));
        const int depth = bits_per_pixel == 0 ? 32 : bits_per_pixel;
        if (SDL_VideoModeOK(w, h, depth, video_flags) == 0) {
            log_error(std::string("resize failed! error:") + SDL_GetError());
            break;
        }
        surface = SDL_SetVideoMode(w, h, bits_per_pixel, video_flags);
        if (!surface) {
            log_error(std::string("\nCould not get a surface after resize: ") + SDL_GetError());
            SDL_Quit();
            std::exit(1);
        }
        gl_initialised = false;
        width = w;
        height = h;
        break;
    }
    default:
        break;
    }
}

bool Sdl_Gl_Window::poll_events()
{
    while (SDL_PollEvent(&event))
        handle_event(event);
    return !quit_requested;
}

int Sdl_Gl_Window::drop_pending_input()
{
    constexpr Uint32 input = SDL_KEYDOWNMASK | SDL_KEYUPMASK | SDL_MOUSEEVENTMASK | SDL_JOYEVENTMASK;
    SDL_PumpEvents();
    SDL_Event dropped[32];
    int count = 0;
    int n = 0;
    while ((n = SDL_PeepEvents(dropped, 32, SDL_GETEVENT, input)) > 0)
        count += n;
    return count;
}

void Sdl_Gl_Window::swap_buffers()
{
    if (surface) // SDL 1.2 crashes on a swap without a video mode
        SDL_GL_SwapBuffers();
}

void Sdl_Gl_Window::set_caption(const std::string& text)
{
    SDL_WM_SetCaption(text.c_str(), nullptr);
}

void Sdl_Gl_Window::set_key_repeat(int delay_ms, int interval_ms)
{
    SDL_EnableKeyRepeat(delay_ms, interval_ms);
}

void Sdl_Gl_Window::grab_input(bool grab)
{
    SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF);
    SDL_ShowCursor(grab ? 0 : 1);
}
