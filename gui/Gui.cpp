// The menu system: event queue, frame, step, anchor marker and keyboard navigation.
#include "gui/Gui.h"

#include <algorithm>
#include <cstdlib>

#include "base/Log.h"
#include "settings/Profiles_And_Settings.h"
#include "input/Binding_Set.h"
#include "game/Logic_Step.h"
#include "gui/Globals.h"
#include "gui/Glm_Widget.h"
#include "render/Sdl_Gl_Window.h"

namespace imgui {

Gui::Gui(Globals& globals) : font(&globals.menu_font), shared(&globals)
{
    own_sounds = std::make_unique<Profile_Menu_Sounds>(globals.audio);
    sounds = own_sounds.get();
    log_info("\ninitializing Gui..");
    visible = 1;
    SDL_EnableKeyRepeat(500, 30);
    alpha = 0.0f;
    dragging = 0;
    current.type = 0;
}

Binding_Set& Gui::bindings() const { return profiles_and_settings().current_profile().current_binding_set(); }

bool Gui::key_matches(const SDL_Event& event, uint8_t type, int record) const
{
    if (event.type != type)
        return false;
    return bindings().bindings[record].matches(InputEvent::from_sdl_event(event));
}

void forward_event_to_gui(Gui& gui, const SDL_Event& event)
{
    if (event.type == 0)
        return;
    SDL_Event copy = event;
    if (copy.type == SDL_MOUSEMOTION)
        copy.motion.y = static_cast<Uint16>(gui.height - copy.motion.y - 1);
    else if (copy.type == SDL_MOUSEBUTTONDOWN || copy.type == SDL_MOUSEBUTTONUP)
        copy.button.y = static_cast<Uint16>(gui.height - copy.button.y - 1);
    if (copy.type == SDL_MOUSEMOTION && !gui.queue.empty()) {
        SDL_Event& newest = gui.queue.front();
        if (newest.type == SDL_MOUSEMOTION && newest.motion.state == copy.motion.state) {
            copy.motion.xrel = static_cast<Sint16>(newest.motion.xrel + copy.motion.xrel);
            copy.motion.yrel = static_cast<Sint16>(newest.motion.yrel + copy.motion.yrel);
            newest = copy;
            return;
        }
    }
    gui.queue.insert(gui.queue.begin(), copy);
}

void Gui::draw_pointer()
{
    Profiles_And_Settings& settings = profiles_and_settings();
    const int px = static_cast<int>(static_cast<float>(settings.menu_x) * alpha);
    const int py = static_cast<int>(static_cast<float>(height) - static_cast<float>(height - settings.menu_y) * alpha);
    int ex = 0, ey = 0;
    const bool positioned = event_position(current, ex, ey);
    const bool near = positioned && std::abs(ex - px) <= 10 && std::abs(ey - py) <= 10;
    gfx->texturing(false);
    if (dragging || near) {
        gfx->color(1.0f, 0.0f, 0.0f, alpha);
        if (current.type == SDL_MOUSEMOTION && (current.motion.state & SDL_BUTTON_LMASK)) {
            settings.menu_x = current.motion.x;
            settings.menu_y = current.motion.y;
            dragging = 1;
        }
        if (current.type == SDL_MOUSEBUTTONUP)
            dragging = 0;
    } else {
        gfx->color(0.8f, 0.8f, 0.8f, alpha);
    }
    const float fx = static_cast<float>(px), fy = static_cast<float>(py);
    draw_rect(*gfx, Gui_Primitive::quads, fx - 10.0f, fy - 10.0f, fx + 10.0f, fy + 10.0f);
    // The lines through the marker fade with the Gui: drawn opaque they would stay on the window's
    // edges through every game (the marker sits at (0, height) while the Gui is hidden).
    gfx->color(1.0f, 1.0f, 1.0f, alpha);
    gfx->begin(Gui_Primitive::lines);
    gfx->vertex(0.0f, fy);
    gfx->vertex(4000.0f, fy);
    gfx->vertex(fx, 0.0f);
    gfx->vertex(fx, 4000.0f);
    gfx->end();
    gfx->texturing(true);
}

void Gui::run()
{
    if (shared && shared->window) {
        width = shared->window->width;
        height = shared->window->height;
    }
    if (current.type == 0 && !queue.empty()) {
        current = queue.back();
        queue.pop_back();
    }
    if (!visible)
        current.type = 0;
    Profiles_And_Settings& settings = profiles_and_settings();
    if (settings.menu_x < 0 || settings.menu_x > width - 1)
        settings.menu_x = 40;
    if (settings.menu_y < 0 || settings.menu_y > height - 1)
        settings.menu_y = height - 40;
    draw_pointer();
    const int x = static_cast<int>(static_cast<float>(settings.menu_x) * alpha + 1.0f);
    const int y = static_cast<int>(static_cast<float>(settings.menu_y) * alpha);
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
        Menu_base* menu = stack[i];
        if (menu->active) {
            menu->active = 0;
            tooltip.set("", tooltip.x, tooltip.y);
        }
        SDL_Event none{};
        menu->run(this, alpha, x, y, &none);
    }
    if (!stack.empty()) {
        Menu_base* top = stack.back();
        if (visible)
            top->active = 1;
        top->run(this, alpha, x, y, &current);
    }
    if (font)
        tooltip.draw(*gfx, *font, alpha);
    current.type = 0;
}

void Gui::update()
{
    if (visible)
        alpha = std::min(1.0f, alpha + 3.0f * frame_time);
    else
        alpha = std::max(0.0f, alpha - 5.0f * frame_time);
    // A menu may push or pop while updating: walk by index.
    for (size_t i = 0; i < stack.size(); ++i)
        stack[i]->update();
    tooltip.fade();
}

void Menu_base::update()
{
    if (active)
        alpha += (1.0f - alpha) * 10.0f * frame_time;
    else
        alpha -= alpha * 10.0f * frame_time;
}

void Menu_base::run(Gui* gui, float gui_alpha, int x, int y, SDL_Event* event)
{
    (void)gui, (void)gui_alpha, (void)x, (void)y, (void)event;
}

void Menu_vertical_base::navigate(Gui& gui, SDL_Event& event)
{
    if (event.type != SDL_KEYUP)
        return;
    if (gui.key_matches(event, SDL_KEYUP, bind_ui_up)) {
        gui.play(sound_menu_keypress);
        event.type = 0;
        --hot;
    } else if (gui.key_matches(event, SDL_KEYUP, bind_ui_down)) {
        gui.play(sound_menu_keypress);
        event.type = 0;
        ++hot;
    }
}

void Menu_base::navigate_grid(Gui& gui, SDL_Event& event)
{
    if (event.type != SDL_KEYUP)
        return;
    int step = 0;
    if (gui.key_matches(event, SDL_KEYUP, bind_ui_up))
        step = -1;
    else if (gui.key_matches(event, SDL_KEYUP, bind_ui_down))
        step = 1;
    else if (gui.key_matches(event, SDL_KEYUP, bind_ui_left))
        step = -6;
    else if (gui.key_matches(event, SDL_KEYUP, bind_ui_right))
        step = 6;
    if (step == 0)
        return;
    gui.play(sound_menu_keypress);
    event.type = 0;
    hot += step;
    if (step == -6)
        hot = std::max(hot, 0);
    if (step == 6)
        hot = std::min(hot, 11);
}

} // namespace imgui
