// The new-game menu with its one mode, and the planet menu.
#include "gui/New_game_menu.h"

#include <algorithm>

#include "base/Log.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Menu_Frame.h"
#include "gui/Menu_Keys.h"
#include "render/glFont.h"

namespace imgui {

namespace {

struct Planet {
    const char* label;
    int32_t environment; // 0 floater, 1 moon, 2 earth, 4 sun, 5 black hole
};
// The buttons appear in this order, and each writes its number into the game profile's
// environment.
constexpr Planet planets[] = {{"Earth", 2}, {"Moon", 1}, {"Sun", 4}, {"Black Hole", 5}, {"ISS", 0}};

} // namespace

Select_environment_menu::Select_environment_menu(Profiles_And_Settings& settings) : settings_(settings)
{
    // The menu starts fully opaque.
    alpha = 1.0f;
}

// No panel is drawn: a heading line stands left of the button column.
void Select_environment_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    Menu_Frame frame(gui, *this, event, alpha * gui_alpha);
    // The planets are not walked by the keys.
    frame.leave_up_down();
    const int lh = frame.line_height;
    Gui_Draw& gfx = gui.gfx();
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, frame.alpha);
    gfx.print(gui.font(), x - 2, y - lh / 2, "Select a Planet  :");
    // Escape is handled before the buttons, so it is checked on every frame.
    frame.pop_on_escape();

    const int step = item_height * 3 / 2;
    frame.column(x + 2 * lh, y - lh * 3 / 2 - step, step, item_height, content_width);
    for (const Planet& planet : planets) {
        if (!frame.button(planet.label))
            continue;
        settings_.current_profile().current_game_profile().environment = planet.environment;
        // A chosen planet has already stored its environment when no start-game menu is connected.
        if (start_game_menu)
            gui.push(start_game_menu);
        else
            log_info("\nno start-game menu to open for the planet");
    }
    if (frame.button("Back"))
        gui.pop();
}

New_game_menu::New_game_menu(Profiles_And_Settings& settings, Select_environment_menu& planet_menu)
    : settings_(settings), planet_menu_(planet_menu)
{
}

void push_new_game_menu(Gui& gui, New_game_menu& menu) { gui.push(&menu); }

void New_game_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    // Below this alpha nothing is drawn and no input is handled, including Escape.
    if (a < 0.01f)
        return;
    Menu_Frame frame(gui, *this, event, a);
    frame.panel(x, y, panel_width, panel_height, "NEW GAME MENU");
    frame.pop_on_escape();
    // The modes are walked with the game's own fore and back keys.
    frame.navigate(bind_move_fore, bind_move_back);
    draw_description(frame, x, y);
}

// There is a single entry, so the column has step 0 and one line's height.
void New_game_menu::draw_description(Menu_Frame& frame, int x, int y)
{
    const int lh = frame.line_height;
    const int item_y = y - item_height - item_height * 3 / 2;
    const char* label = "Classic Brenix";
    Player_Profile& profile = settings_.current_profile();
    frame.column(x + 2 * lh, item_y, 0, lh, content_width);
    // Choosing the mode selects game profile 0, plays the enter sound and opens the planet menu.
    if (frame.text_item(label)) {
        profile.current_game_profile_index = 0;
        frame.gui.play(sound_menu_enter);
        frame.gui.push(&planet_menu_);
    } else if (frame.last_hot() && profile.current_game_profile_index != 0) {
        // The game behind the menus shows the highlighted mode.
        profile.current_game_profile_index = 0;
        // This runs only when the profile index was not 0 before, so the demo restarts once, not
        // on every hovered frame.
        if (restart_demo)
            restart_demo();
    }
    // The width only grows, so the panel never shrinks under a longer label.
    content_width = std::max(content_width, frame.gui.font().text_width(label));
    panel_width = content_width + 40 + 2 * lh;
    panel_height = y - (item_y - item_height / 2);
}

} // namespace imgui
