#pragma once
// Sdl_Gl_Window: the SDL 1.2 window with its double-buffered OpenGL context. It keeps its size,
// polls SDL's event queue and handles the events that concern the window itself (resizing, the
// close button, releasing a held input grab). It is the program's Input_Mode: key repeat and the
// input grab are SDL's. Owners derive from it and replace draw and handle_event, calling this
// handle_event first.

#include <cstdint>
#include <string>

#include <SDL.h>

#include "input/Input_Mode.h"

class Sdl_Gl_Window : public Input_Mode {
public:
    // Position (0, 0) centres the window; a width or height of 0 is chosen from the desktop. A
    // size outside 320 x 240 to the desktop's size opens within it (size_brought_within).
    // A multisample count of 0 asks for no anti-aliasing.
    Sdl_Gl_Window(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption, bool fullscreen,
                  int32_t multisample_count);
    ~Sdl_Gl_Window() override;
    Sdl_Gl_Window(const Sdl_Gl_Window&) = delete;
    Sdl_Gl_Window& operator=(const Sdl_Gl_Window&) = delete;

    // One frame; nothing here.
    virtual void draw() {}
    // The window's own handling of one event (the event may be changed for later handlers).
    virtual void handle_event(SDL_Event& event);
    // Every pending SDL event through handle_event; false once quit_requested is set.
    virtual bool poll_events();
    // Drops the key, mouse and joystick events that wait in SDL's queue, unhandled (input that
    // came while the program could not answer); the window's own events stay. Returns how many.
    int drop_pending_input();

    void swap_buffers();
    // The window title (no icon name).
    void set_caption(const std::string& text);
    void set_key_repeat(int delay_ms, int interval_ms) override;
    void grab_input(bool grab) override;
    // False when no window could be made (SDL video did not start).
    bool has_surface() const { return surface != nullptr; }

    int32_t position_x = 0;
    int32_t position_y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string caption;      // kept for the owner; the window does not set its title from it
    int32_t desktop_width = 0;
    int32_t desktop_height = 0;
    bool fullscreen = false;
    // The size asked for was not within 320 x 240 and the desktop's size: the window opened at
    // the nearest size within (width, height).
    bool size_brought_within = false;
    int32_t bits_per_pixel = 0; // 0: the desktop's depth
    bool gl_initialised = false; // cleared at construction and by every accepted resize
    uint32_t video_flags = 0;
    SDL_Surface* surface = nullptr;
    bool quit_requested = false;
    SDL_Event event{};        // the buffer that poll_events fills
};

// Starts SDL's video part on X11 (the only SDL video driver with OpenGL windows), trying a
// few times when the X server refuses. False when it does not start.
bool start_sdl_video();

// Chooses SDL's X11 video driver unless the user chose one: the other drivers cannot give an
// OpenGL window, and some of them draw into the terminal instead.
void prefer_x11_video();

// The size of a window asked for as width x height (0 = choose) on a desktop of the given size:
// 85 % of the desktop width, 85 % of the desktop height less 34 pixels for the title bar.
void window_size_for_desktop(int32_t width, int32_t height, int32_t desktop_width, int32_t desktop_height,
                             int32_t& out_width, int32_t& out_height);

// The top-left position that centres a window of the given size on the desktop.
void centred_window_position(int32_t width, int32_t height, int32_t desktop_width, int32_t desktop_height,
                             int32_t& out_x, int32_t& out_y);

// Raises a requested size to at least 200 x 200 pixels.
void clamp_window_size(int32_t& width, int32_t& height);
