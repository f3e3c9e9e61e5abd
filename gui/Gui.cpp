// The menu system: event queue, frame, step, anchor marker and keyboard navigation.
#include "gui/Gui.h"

#include <algorithm>
#include <cstdlib>

#include "base/Log.h"
#include "settings/Profiles_And_Settings.h"
#include "input/Binding_Set.h"
#include "input/Input_Mode.h"
#include "game/Logic_Step.h"
#include "gui/Glm_Widget.h"
#include "render/glFont.h"

namespace imgui {

Gui::Gui(glFont& font, Gui_Draw& gfx, Menu_Sounds& sounds, Input_Mode& input)
    : font_(&font), gfx_(&gfx), sounds_(&sounds), input_(&input)
{
    log_info("\ninitializing Gui..");
    show();
}

void Gui::show()
{
    visible_ = 1;
    input_->set_key_repeat(500, 30);
}

void Gui::hide()
{
    visible_ = 0;
    input_->set_key_repeat(0, 0);
}

void Gui::set_window_size(int32_t width, int32_t height)
{
    width_ = width;
    height_ = height;
}

void Gui::move_to_top(Menu_base* menu)
{
    stack_.erase(std::remove(stack_.begin(), stack_.end(), menu), stack_.end());
    push(menu);
}

Binding_Set& Gui::bindings() const { return profiles_and_settings().current_profile().current_binding_set(); }

bool Gui::key_matches(const SDL_Event& event, uint8_t type, int record) const
{
    if (event.type != type)
        return false;
    return bindings().bindings[record].matches(InputEvent::from_sdl_event(event));
}

void Gui::set_tooltip(const std::string& text, int x, int y)
{
    if (running_ && running_ != top())
        return;
    tooltip_.set(text, x, y);
    tooltip_.owner = top();
}

void Gui::queue_event(const SDL_Event& event)
{
    if (event.type == 0)
        return;
    SDL_Event copy = event;
    if (copy.type == SDL_MOUSEMOTION && !queue_.empty()) {
        SDL_Event& newest = queue_.front();
        if (newest.type == SDL_MOUSEMOTION && newest.motion.state == copy.motion.state) {
            copy.motion.xrel = static_cast<Sint16>(newest.motion.xrel + copy.motion.xrel);
            copy.motion.yrel = static_cast<Sint16>(newest.motion.yrel + copy.motion.yrel);
            newest = copy;
            return;
        }
    }
    queue_.insert(queue_.begin(), copy);
}

void Gui::draw_pointer()
{
    Profiles_And_Settings& settings = profiles_and_settings();
    const int px = static_cast<int>(static_cast<float>(settings.menu_x) * alpha_);
    const int py =
        static_cast<int>(static_cast<float>(height_) - static_cast<float>(height_ - settings.menu_y) * alpha_);
    int ex = 0, ey = 0;
    const bool positioned = event_position(current_, ex, ey);
    const bool near = positioned && std::abs(ex - px) <= 10 && std::abs(ey - py) <= 10;
    Gui_Draw& gfx = *gfx_;
    gfx.texturing(false);
    if (dragging_ || near) {
        gfx.color(1.0f, 0.0f, 0.0f, alpha_);
        if (current_.type == SDL_MOUSEMOTION && (current_.motion.state & SDL_BUTTON_LMASK)) {
            settings.menu_x = current_.motion.x;
            settings.menu_y = current_.motion.y;
            dragging_ = 1;
        }
        if (current_.type == SDL_MOUSEBUTTONUP)
            dragging_ = 0;
    } else {
        gfx.color(0.8f, 0.8f, 0.8f, alpha_);
    }
    const float fx = static_cast<float>(px), fy = static_cast<float>(py);
    draw_rect(gfx, Gui_Primitive::quads, fx - 10.0f, fy - 10.0f, fx + 10.0f, fy + 10.0f);
    // The lines through the marker fade with the Gui: drawn opaque they would stay on the window's
    // edges through every game (the marker sits at (0, height) while the Gui is hidden).
    gfx.color(1.0f, 1.0f, 1.0f, alpha_);
    gfx.begin(Gui_Primitive::lines);
    gfx.vertex(0.0f, fy);
    gfx.vertex(4000.0f, fy);
    gfx.vertex(fx, 0.0f);
    gfx.vertex(fx, 4000.0f);
    gfx.end();
    gfx.texturing(true);
}

void Gui::run()
{
    if (current_.type == 0 && !queue_.empty()) {
        current_ = queue_.back();
        queue_.pop_back();
    }
    if (!visible_)
        current_.type = 0;
    Profiles_And_Settings& settings = profiles_and_settings();
    if (settings.menu_x < 0 || settings.menu_x > width_ - 1)
        settings.menu_x = 40;
    if (settings.menu_y < 0 || settings.menu_y > height_ - 1)
        settings.menu_y = height_ - 40;
    draw_pointer();
    // A tooltip leaves with the menu that showed it (popped, or covered by another).
    if (!tooltip_.text.empty() && tooltip_.owner != top())
        tooltip_.clear();
    const int x = static_cast<int>(static_cast<float>(settings.menu_x) * alpha_ + 1.0f);
    const int y = static_cast<int>(static_cast<float>(settings.menu_y) * alpha_);
    for (size_t i = 0; i + 1 < stack_.size(); ++i) {
        Menu_base* menu = stack_[i];
        if (menu->active) {
            menu->active = 0;
            set_tooltip("");
        }
        // A menu that has faded out under the top one draws nothing (its items would stay on
        // screen at the Gui's alpha behind the menus above it).
        if (menu->alpha * alpha_ < 0.01f)
            continue;
        SDL_Event none{};
        running_ = menu;
        menu->run(*this, alpha_, x, y, none);
    }
    if (!stack_.empty()) {
        Menu_base* top_menu = stack_.back();
        if (visible_)
            top_menu->active = 1;
        running_ = top_menu;
        top_menu->run(*this, alpha_, x, y, current_);
    }
    running_ = nullptr;
    tooltip_.draw(*gfx_, *font_, alpha_, width_, height_);
    current_.type = 0;
}

void Gui::update()
{
    if (visible_)
        alpha_ = std::min(1.0f, alpha_ + 3.0f * frame_time);
    else
        alpha_ = std::max(0.0f, alpha_ - 5.0f * frame_time);
    // A menu may push or pop while updating: walk by index.
    for (size_t i = 0; i < stack_.size(); ++i)
        stack_[i]->update();
    tooltip_.fade();
}

void Menu_base::update()
{
    if (active)
        alpha += (1.0f - alpha) * 10.0f * frame_time;
    else
        alpha -= alpha * 10.0f * frame_time;
}

void Menu_base::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    (void)gui, (void)gui_alpha, (void)x, (void)y, (void)event;
}

int Menu_base::begin_frame(const Gui& gui)
{
    const int lh = gui.font().line_height();
    item_height = 2 * lh;
    return lh;
}

int Menu_base::slid_in_from_right(const Gui& gui, int x) const
{
    return x + static_cast<int>((1.0f - alpha) * static_cast<float>(gui.width()));
}

int Menu_base::slid_in_from_below(const Gui& gui, int y) const
{
    return y - static_cast<int>((1.0f - alpha) * static_cast<float>(gui.height()));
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
