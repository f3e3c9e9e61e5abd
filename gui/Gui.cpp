// The menu system: event queue, frame, step, anchor marker and keyboard navigation.
#include "gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Log.h"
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

void Gui::set_window(int32_t width, int32_t height, int32_t& anchor_x, int32_t& anchor_y, Binding_Set& bindings)
{
    width_ = width;
    height_ = height;
    anchor_x_ = &anchor_x;
    anchor_y_ = &anchor_y;
    bindings_ = &bindings;
}

void Gui::push(Menu_base* menu)
{
    if (!stack_.empty() && stack_.back() != menu) {
        stack_.back()->active = 0;
        stack_.back()->close_lists();
    }
    stack_.push_back(menu);
    if (visible_)
        menu->active = 1;
}

void Gui::pop()
{
    if (stack_.empty())
        return;
    stack_.back()->active = 0;
    stack_.back()->close_lists();
    stack_.pop_back();
}

void Gui::remove(Menu_base* menu)
{
    stack_.erase(std::remove(stack_.begin(), stack_.end(), menu), stack_.end());
    menu->active = 0;
    menu->close_lists();
}

void Gui::move_to_top(Menu_base* menu)
{
    stack_.erase(std::remove(stack_.begin(), stack_.end(), menu), stack_.end());
    push(menu);
}

bool Gui::key_matches(const SDL_Event& event, uint8_t type, int record) const
{
    if (event.type != type || !bindings_)
        return false;
    return bindings_->bindings[record].matches(InputEvent::from_sdl_event(event));
}


// The tooltip is drawn unscaled over every menu: what a menu gives in its layer's pixels is
// placed in the window's.
void Gui::set_tooltip(const std::string& text, int x, int y)
{
    if (running_ && running_ != top())
        return;
    tooltip_.set(text, to_window(x), to_window(y));
    tooltip_.owner = top();
}

void Gui::set_tooltip_beside(const std::string& text, const Tooltip_Place& item)
{
    if (running_ && running_ != top())
        return;
    tooltip_.set(text, to_window(item));
    tooltip_.owner = top();
}

void Gui::follow_tooltip(const std::string& text, const Tooltip_Place& item)
{
    if ((running_ && running_ != top()) || !tooltip_.beside || tooltip_.text != text || tooltip_.owner != top())
        return;
    tooltip_.item = to_window(item);
    tooltip_.x = tooltip_.item.right;
    tooltip_.y = tooltip_.item.top;
}

// The tooltip is placed in the window's pixels: a box given in a scaled menu's layer is mapped.
void Gui::keep_clear(const Screen_Box& box)
{
    if (running_ && running_ == top())
        kept_clear_.push_back({to_window(box.left), to_window(box.bottom), to_window(box.right), to_window(box.top)});
}

Kept_Clear_Drawing::Kept_Clear_Drawing(Gui& gui) : gui_(gui), outer_(gui.gfx_), bounds_(*outer_)
{
    gui_.gfx_ = &bounds_;
}

Kept_Clear_Drawing::~Kept_Clear_Drawing()
{
    gui_.gfx_ = outer_;
    if (!bounds_.empty())
        gui_.keep_clear({static_cast<int>(bounds_.left), static_cast<int>(bounds_.bottom),
                         static_cast<int>(bounds_.right) + 1, static_cast<int>(bounds_.top) + 1});
}

void Gui::move_anchor(int dx, int dy)
{
    if (in_layer_) {
        dx = static_cast<int>(std::lround(static_cast<float>(dx) * layer_scale_));
        dy = static_cast<int>(std::lround(static_cast<float>(dy) * layer_scale_));
    }
    shown_x_ += dx;
    shown_y_ += dy;
    *anchor_x_ = shown_x_;
    *anchor_y_ = shown_y_;
}

float Gui::menu_scale() const
{
    // The layout fits the layout's window from the default anchor, 40 pixels in from the left
    // and the top: scaled by this it fits the window from the same place.
    const float across = static_cast<float>(width_ - 40) / static_cast<float>(std::max(1, layout_width_ - 40));
    const float down = static_cast<float>(height_ - 40) / static_cast<float>(std::max(1, layout_height_ - 40));
    return std::clamp(std::min(across, down), 0.1f, 1.0f);
}

// A menu's layer is scaled about the window's lower left corner: a layer pixel v is the window's
// v x scale.
int Gui::to_window(int v) const
{
    return in_layer_ ? static_cast<int>(std::lround(static_cast<float>(v) * layer_scale_)) : v;
}

Tooltip_Place Gui::to_window(const Tooltip_Place& place) const
{
    Tooltip_Place out = place;
    out.left = to_window(place.left);
    out.right = to_window(place.right);
    out.bottom = to_window(place.bottom);
    out.top = to_window(place.top);
    return out;
}

Tooltip_Place Gui::window_in_layer() const
{
    if (!in_layer_)
        return {0, 0, width_, height_};
    return {0, 0, static_cast<int>(static_cast<float>(width_) / layer_scale_),
            static_cast<int>(static_cast<float>(height_) / layer_scale_)};
}

void Gui::to_layer(SDL_Event& event) const
{
    auto position = [this](int v) {
        return static_cast<Uint16>(std::min(std::lround(static_cast<float>(v) / layer_scale_), 65535L));
    };
    auto relative = [this](int d) {
        return static_cast<Sint16>(std::clamp(std::lround(static_cast<float>(d) / layer_scale_), -32768L, 32767L));
    };
    if (event.type == SDL_MOUSEMOTION) {
        event.motion.x = position(event.motion.x);
        event.motion.y = position(event.motion.y);
        event.motion.xrel = relative(event.motion.xrel);
        event.motion.yrel = relative(event.motion.yrel);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        event.button.x = position(event.button.x);
        event.button.y = position(event.button.y);
    }
}

void Gui::run_menu(Menu_base& menu, int x, int y, SDL_Event& event)
{
    const float scale = menu_scale();
    if (scale >= 1.0f) {
        menu.run(*this, alpha_, x, y, event);
        return;
    }
    // The layer is scaled about the window's lower left corner, and the menu is anchored where
    // that puts its anchor at (x, y): the window's pixels are the layer's from 0 up, so every
    // pointer position in the window has one in the layer.
    in_layer_ = true;
    layer_scale_ = scale;
    SDL_Event mapped = event;
    to_layer(mapped);
    gfx_->push_scale(0.0f, 0.0f, scale);
    menu.run(*this, alpha_, static_cast<int>(std::lround(static_cast<float>(x) / scale)),
             static_cast<int>(std::lround(static_cast<float>(y) / scale)), mapped);
    gfx_->pop_scale();
    in_layer_ = false;
    if (mapped.type == 0)
        event.type = 0;
}

void Gui::place_anchor()
{
    // Never placed: the default place, stored.
    if (*anchor_x_ < 0)
        *anchor_x_ = 40;
    if (*anchor_y_ < 0)
        *anchor_y_ = height_ - 40;
    // The anchor counts upwards from the window's bottom: when the window's height changes,
    // it moves with the top, so that the menus keep their place under the window's top edge.
    if (placed_height_ > 0 && placed_height_ != height_)
        *anchor_y_ = std::clamp(*anchor_y_ + height_ - placed_height_, 0, std::max(0, height_ - 1));
    placed_height_ = height_;
    shown_x_ = *anchor_x_ > width_ - 1 ? 40 : *anchor_x_;
    shown_y_ = *anchor_y_ > height_ - 1 ? height_ - 40 : *anchor_y_;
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
    const int px = static_cast<int>(static_cast<float>(shown_x_) * alpha_);
    const int py = static_cast<int>(static_cast<float>(height_) - static_cast<float>(height_ - shown_y_) * alpha_);
    int ex = 0, ey = 0;
    const bool positioned = event_position(current_, ex, ey);
    const bool near = positioned && std::abs(ex - px) <= 10 && std::abs(ey - py) <= 10;
    Gui_Draw& gfx = *gfx_;
    gfx.texturing(false);
    if (dragging_ || near) {
        gfx.color(1.0f, 0.0f, 0.0f, alpha_);
        if (current_.type == SDL_MOUSEMOTION && (current_.motion.state & SDL_BUTTON_LMASK)) {
            move_anchor(current_.motion.x - shown_x_, current_.motion.y - shown_y_);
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
    place_anchor();
    draw_pointer();
    // A tooltip leaves with the menu that showed it (popped, or covered by another).
    if (!tooltip_.text.empty() && tooltip_.owner != top())
        tooltip_.clear();
    kept_clear_.clear();
    const int x = static_cast<int>(static_cast<float>(shown_x_) * alpha_ + 1.0f);
    const int y = static_cast<int>(static_cast<float>(shown_y_) * alpha_);
    for (size_t i = 0; i + 1 < stack_.size(); ++i) {
        Menu_base* menu = stack_[i];
        if (menu->active) {
            menu->active = 0;
            menu->close_lists();
            set_tooltip("", tooltip_.x, tooltip_.y);
        }
        // A menu that has faded out under the top one draws nothing (its items would stay on
        // screen at the Gui's alpha behind the menus above it).
        if (menu->alpha * alpha_ < 0.01f)
            continue;
        SDL_Event none{};
        running_ = menu;
        run_menu(*menu, x, y, none);
    }
    if (!stack_.empty()) {
        Menu_base* top_menu = stack_.back();
        if (visible_)
            top_menu->active = 1;
        running_ = top_menu;
        run_menu(*top_menu, x, y, current_);
    }
    running_ = nullptr;
    tooltip_.draw(*gfx_, *font_, alpha_, width_, height_, kept_clear_);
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

Menu_Widget_State& Menu_base::item_state(int id) { return item_states[item_keys.at(static_cast<size_t>(id))]; }

const Menu_List_State* Menu_base::list_of(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= item_keys.size())
        return nullptr;
    const auto found = lists.find(item_keys[static_cast<size_t>(id)]);
    return found == lists.end() ? nullptr : &found->second;
}

void Menu_base::close_lists()
{
    for (auto& entry : lists)
        entry.second.is_open = 0;
    open_list.clear();
}

void Menu_base::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    (void)gui, (void)gui_alpha, (void)x, (void)y, (void)event;
}

int Menu_base::slid_in_from_right(const Gui& gui, int x) const
{
    return x + static_cast<int>((1.0f - alpha) * static_cast<float>(gui.width()));
}

int Menu_base::slid_in_from_below(const Gui& gui, int y) const
{
    return y - static_cast<int>((1.0f - alpha) * static_cast<float>(gui.height()));
}

} // namespace imgui
