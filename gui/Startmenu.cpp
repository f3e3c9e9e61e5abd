// The start menu: one or several players, the last game again, the profile editor, the
// controls, about and update, and "Back".
#include <algorithm>

#include "settings/Profiles_And_Settings.h"
#include "gui/Menu_Flow.h"
#include "gui/Menu_Frame.h"
#include "render/glFont.h"

namespace imgui {

Startmenu::Startmenu(Menu_Flow& flow) : flow_(flow) {}

void Startmenu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const int top = slid_in_from_below(gui, y);
    Menu_Frame frame(gui, *this, event, alpha * gui_alpha);
    const int lh = frame.line_height;
    frame.panel(x, top, std::max(panel_width, 300), panel_height, "START MENU");
    frame.pop_on_escape();

    Player_Profile& profile = flow_.profile();
    const int step = item_height * 3 / 2;
    frame.column(x + 2 * lh, top - item_height - step, step, item_height, content_width);
    if (frame.button("Single Player Game")) {
        profile.player_count = 1;
        flow_.push(flow_.game_profile_menu);
    }
    if (frame.button("Multi Player Game")) {
        // Its first item, "2 Players", highlighted as every menu's first is.
        flow_.player_menu.hot = 0;
        flow_.push(flow_.player_menu);
    }
    if (frame.button("Repeat last", "repeats the last played game\nwith all settings identical."))
        flow_.repeat_last_game();
    if (frame.button("Edit Profile", "Edit Profile and configure \nSystem-, Player- and Gameplay-Options."))
        flow_.host.show_setup_window();
    if (frame.button("Controls", "Change the Keyboard / Joystick Bindings."))
        flow_.push(flow_.controls_menu);
    if (frame.button("About & Update"))
        flow_.push(flow_.about_menu);
    if (frame.button("Back"))
        gui.pop();
    panel_width = std::max(300, content_width + 40 + 2 * lh);
    panel_height = top - (frame.last_y() - item_height / 2);
}

} // namespace imgui
