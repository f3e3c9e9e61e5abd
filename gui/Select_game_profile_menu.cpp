// The game-profile menu (twelve game profiles in two columns) and the player-count menu (two or
// three players); both let the demonstration game play the choice and open the start-game menu.
#include <algorithm>

#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Menu_Flow.h"
#include "gui/Menu_Frame.h"
#include "render/glFont.h"

namespace imgui {

namespace {

// Profile i goes to column i / 6 and row i % 6, so indices 0 to 5 fill the first column and 6 to
// 11 the second; the grid navigation, the column starts and the Back row all rely on this count.
constexpr int rows_per_column = 6;

} // namespace

Select_game_profile_menu::Select_game_profile_menu(Menu_Flow& flow) : flow_(flow) {}

void Select_game_profile_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    // A menu faded almost out is neither drawn nor fed input this frame.
    if (a < 0.01f)
        return;
    const int left = slid_in_from_right(gui, x);
    Menu_Frame frame(gui, *this, event, a);
    const int lh = frame.line_height;
    frame.panel(left, y, panel_width, panel_height, "GAME PROFILE MENU");
    frame.navigate_grid(rows_per_column, game_mode_count);
    frame.pop_on_escape();

    Player_Profile& profile = flow_.profile();
    const Option_Tables& tables = option_tables();
    const int step = item_height * 3 / 2;
    const int list_top = y - item_height;
    const int first_x = left + 2 * lh;
    int column_x = first_x;
    for (int i = 0; i < game_mode_count; ++i) {
        // Every sixth item opens a new column at column_x, so the following buttons stack below
        // list_top in that column.
        if (i % rows_per_column == 0)
            frame.column(column_x, list_top - step, step, item_height, content_width);
        // A click makes the profile current, restarts the demonstration with it and opens the
        // start-game menu; the break leaves the remaining items undrawn for this frame.
        if (frame.button(tables.game_mode_names[static_cast<size_t>(i)], tables.game_mode_help[static_cast<size_t>(i)])) {
            profile.current_game_profile_index = i;
            flow_.restart_demo();
            flow_.push(flow_.start_game_menu);
            break;
        }
        // Highlighting alone also switches the demonstration, but only once per newly highlighted
        // item: last_reacted keeps a held highlight from restarting the demo every frame.
        if (frame.last_hot() && hot != last_reacted) {
            profile.current_game_profile_index = i;
            flow_.restart_demo();
            last_reacted = hot;
        }
        // After a column's sixth item, column_x moves by the column's width plus 20 plus two line
        // heights; the divider sits one pixel left of the next column and is drawn only when
        // another column follows.
        if (i % rows_per_column == rows_per_column - 1) {
            column_x += content_width + 20 + 2 * lh;
            if (i + 1 < game_mode_count)
                draw_column_line(gui, column_x - 1, list_top, y - panel_height, a);
        }
    }
    // Back sits one step below the sixth row: list_top minus seven steps.
    const int back_y = list_top - step * (rows_per_column + 1);
    frame.column(first_x, back_y, step, item_height, content_width);
    if (frame.button("Back"))
        gui.pop();
    // The panel's size comes from this frame's layout and is used by the next frame's panel call;
    // with lh 16 and content_width 200, two columns give 504 + 30 + 32 = 566, and the height only
    // ever grows.
    panel_width = column_x - first_x + 30 + 2 * lh;
    panel_height = std::max(panel_height, y - (back_y - item_height / 2) - 10);
}

void Select_game_profile_menu::draw_column_line(Gui& gui, int x, int top, int bottom, float a)
{
    Gui_Draw& gfx = gui.gfx();
    // The line is drawn untextured; texturing is switched back on because the menus print text
    // right after.
    gfx.texturing(false);
    gfx.color(1.0f, 1.0f, 1.0f, a);
    gfx.begin(Gui_Primitive::lines);
    gfx.vertex(static_cast<float>(x), static_cast<float>(top));
    gfx.vertex(static_cast<float>(x), static_cast<float>(bottom));
    gfx.end();
    gfx.texturing(true);
}

Select_player_menu::Select_player_menu(Menu_Flow& flow) : flow_(flow) {}

void Select_player_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    Menu_Frame frame(gui, *this, event, alpha * gui_alpha);
    frame.pop_on_escape();
    const int lh = frame.line_height;
    Gui_Draw& gfx = gui.gfx();
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, frame.alpha);
    gfx.print(gui.font(), x - 2, y - lh / 2, "Select Number of Players:");

    const int step = item_height * 3 / 2;
    frame.column(x + 2 * lh, y - lh * 3 / 2 - step, step, item_height, content_width);
    // Each button sets game profile 0, the count n and ten times n (30 for three players), then
    // opens the start-game menu as the game-profile menu does.
    for (int n = 2; n <= 3; ++n) {
        if (frame.button(std::to_string(n) + " Players")) {
            Player_Profile& profile = flow_.profile();
            profile.current_game_profile_index = 0;
            profile.player_count = n;
            profile.players_times_ten = 10 * n;
            // The camera of a game of n players comes with the game (game_camera_position); game
            // profile 0 keeps the single player's own.
            flow_.restart_demo();
            flow_.push(flow_.start_game_menu);
        }
    }
    if (frame.text_item("Back"))
        gui.pop();
}

} // namespace imgui
