#pragma once
// The Gui of the menu tests: the fixed font, a recording draw, sounds and input mode (or the
// test's own input mode), a window of the given size, fully faded in unless asked otherwise. The
// menus are laid out for a window of that size (drawn at their own scale); a test of how they
// fit smaller windows gives the Gui the program's layout size.
// Events go in as the window hands them over: with SDL's mouse y (downwards), through the
// program's one input path.

#include <initializer_list>

#include <SDL.h>

#include "Gui_Recorder.h"
#include "gui/Gui.h"
#include "gui/Menu_Input.h"
#include "settings/Profiles_And_Settings.h"

// A Gui handed the window's size, the stored menu anchor and the current binding set of its
// settings block before each frame, as the window hands them over.
class Fixture_Gui : public imgui::Gui {
public:
    using imgui::Gui::Gui;
    void run() override
    {
        set_window(window_width, window_height, settings->menu_x, settings->menu_y,
                   menu_binding_set(settings->current_profile()));
        imgui::Gui::run();
    }
    int32_t window_width = 640, window_height = 480;
    Profiles_And_Settings* settings = &profiles_and_settings();
};

struct Menu_Fixture {
    explicit Menu_Fixture(int width = 640, int height = 480, float fade = 1.0f, Input_Mode* input = nullptr,
                          Profiles_And_Settings& settings = profiles_and_settings())
        : gui(font, draw, sounds, input ? *input : input_mode)
    {
        gui.window_width = width;
        gui.window_height = height;
        gui.settings = &settings;
        gui.set_window(width, height, settings.menu_x, settings.menu_y, menu_binding_set(settings.current_profile()));
        gui.set_layout_size(width, height);
        gui.set_fade(fade);
    }
    Menu_Fixture(const Menu_Fixture&) = delete;
    Menu_Fixture& operator=(const Menu_Fixture&) = delete;

    // Queues the event for a later frame, as the window does (nothing while the Gui is hidden).
    void forward(const SDL_Event& event)
    {
        SDL_Event copy = event;
        forward_event_to_menus(copy, gui.height(), nullptr, &gui);
    }

    Fixed_Font font;
    Recording_Draw draw;
    Recording_Sounds sounds;
    Recording_Input_Mode input_mode;
    Fixture_Gui gui;
};

// Leaves exactly these menus on the Gui's stack, bottom first.
inline void set_menu_stack(imgui::Gui& gui, std::initializer_list<imgui::Menu_base*> menus)
{
    while (gui.top())
        gui.pop();
    for (imgui::Menu_base* menu : menus)
        gui.push(menu);
}
