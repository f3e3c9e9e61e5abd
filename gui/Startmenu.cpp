// The start menu: one or several players, the last game again, the profile editor, the
// controls, about and update, and "Back".
#include <algorithm>

#include "settings/Profiles_And_Settings.h"
#include "gui/Menu_Flow.h"
#include "render/glFont.h"

namespace imgui {

Startmenu::Startmenu(Menu_Flow& flow) : flow_(flow) {}

void Startmenu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const int top = slid_in_from_below(gui, y);
    const float a = alpha * gui_alpha;
    const int lh = begin_frame(gui);
    menu_panel(gui, a, x, top, std::max(panel_width, 300), panel_height, "START MENU", drag_, event);
    if (pop_on_escape(gui, event))
        active = 0;
    navigate(gui, event);

    Player_Profile& profile = profiles_and_settings().current_profile();
    const int item_x = x + 2 * lh;
    const int step = item_height * 3 / 2;
    int item_y = top - item_height;
    auto item = [&](int id, const char* label, const char* tooltip) {
        item_y -= step;
        int row = item_height;
        return menu_button(gui, item_x, item_y, content_width, row, label, tooltip, event, id, hot,
                           items_[static_cast<size_t>(id)]);
    };
    if (item(0, "Single Player Game", "")) {
        profile.player_count = 1;
        active = 0;
        flow_.push(flow_.game_profile_menu);
    }
    if (item(1, "Multi Player Game", "")) {
        active = 0;
        // Its first item, "2 Players", highlighted as every menu's first is (ids 0 and 1 hold none).
        flow_.player_menu.hot = 2;
        flow_.push(flow_.player_menu);
    }
    if (item(2, "Repeat last", "repeats the last played game\nwith all settings identical.")) {
        // The game runs from the start-game menu, as one started there does: pausing it meets its
        // resume and stop items, and its end comes back to the same rules.
        active = 0;
        flow_.push(flow_.start_game_menu);
        flow_.start_players_game();
    }
    if (item(3, "Edit Profile", "Edit Profile and configure \nSystem-, Player- and Gameplay-Options."))
        flow_.host.show_setup_window();
    if (item(4, "Controls", "Change the Keyboard / Joystick Bindings.")) {
        active = 0;
        flow_.push(flow_.controls_menu);
    }
    if (item(5, "About & Update", "")) {
        active = 0;
        flow_.push(flow_.about_menu);
    }
    if (item(6, "Back", "")) {
        gui.pop();
        active = 0;
    }
    wrap_hot_item(hot, 7);
    panel_width = std::max(300, content_width + 40 + 2 * lh);
    panel_height = top - (item_y - item_height / 2);
}

} // namespace imgui
