// The new-game menu with its one mode, and the planet menu.
#include "gui/New_game_menu.h"

#include <algorithm>

#include "base/Log.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Menu_Keys.h"
#include "render/glFont.h"

namespace imgui {

namespace {

struct Planet {
    const char* label;
    int32_t environment; // 0 floater, 1 moon, 2 earth, 4 sun, 5 black hole
};
constexpr Planet planets[] = {{"Earth", 2}, {"Moon", 1}, {"Sun", 4}, {"Black Hole", 5}, {"ISS", 0}};
constexpr int planet_count = 5;
constexpr int planet_back_id = 5;

} // namespace

Select_environment_menu::Select_environment_menu() { alpha = 1.0f; }

void Select_environment_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    glFont& font = gui.font();
    const int lh = begin_frame(gui);
    Gui_Draw& gfx = gui.gfx();
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, a);
    gfx.print(font, x - 2, y - lh / 2, "Select a Planet  :");
    if (pop_on_escape(gui, event))
        active = 0;

    const int step = item_height * 3 / 2;
    int item_y = y - lh * 3 / 2;
    for (int id = 0; id < planet_count; ++id) {
        item_y -= step;
        int row = item_height;
        if (!menu_button(gui, x + 2 * lh, item_y, content_width, row, planets[id].label, "", event, id, hot,
                         items_[id]))
            continue;
        profiles_and_settings().current_profile().current_game_profile().environment = planets[id].environment;
        if (start_game_menu)
            gui.push(start_game_menu);
        else
            log_info("\nno start-game menu to open for the planet");
    }
    item_y -= step;
    int row = item_height;
    if (menu_button(gui, x + 2 * lh, item_y, content_width, row, "Back", "", event, planet_back_id, hot,
                    items_[planet_back_id])) {
        gui.pop();
        active = 0;
    }
    wrap_hot_item(hot, planet_count + 1);
}

New_game_menu::New_game_menu(Select_environment_menu& planet_menu) : planet_menu_(planet_menu) {}

void push_new_game_menu(Gui& gui, New_game_menu& menu) { gui.push(&menu); }

void New_game_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    if (a < 0.01f)
        return;
    begin_frame(gui);
    menu_panel(gui, a, x, y, panel_width, panel_height, "NEW GAME MENU", drag_, event);
    if (pop_on_escape(gui, event))
        active = 0;
    // The modes are walked with the game's own fore and back keys.
    if (gui.key_matches(event, SDL_KEYUP, bind_move_fore)) {
        --hot;
        gui.play(sound_menu_keypress);
    } else if (gui.key_matches(event, SDL_KEYUP, bind_move_back)) {
        ++hot;
        gui.play(sound_menu_keypress);
    }
    wrap_hot_item(hot, mode_count);
    draw_description(gui, a, x, y, event);
}

void New_game_menu::draw_description(Gui& gui, float a, int x, int y, SDL_Event& event)
{
    glFont& font = gui.font();
    const int lh = font.line_height();
    const int item_x = x + 2 * lh;
    const int item_y = y - item_height - item_height * 3 / 2;
    const char* label = "Classic Brenix";
    Player_Profile& profile = profiles_and_settings().current_profile();
    if (menu_text_item(gui, font, a, item_x, item_y, label, event, hot == 0, entries[0])) {
        profile.current_game_profile_index = 0;
        gui.play(sound_menu_enter);
        active = 0;
        gui.push(&planet_menu_);
    } else if (hot == 0 && profile.current_game_profile_index != 0) {
        // The game behind the menus shows the highlighted mode.
        profile.current_game_profile_index = 0;
        if (restart_demo)
            restart_demo();
    }
    content_width = std::max(content_width, font.text_width(label));
    panel_width = content_width + 40 + 2 * lh;
    panel_height = y - (item_y - item_height / 2);
}

} // namespace imgui
