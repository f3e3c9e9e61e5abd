// The game-profile menu (twelve game profiles in two columns) and the player-count menu (two or
// three players); both let the demonstration game play the choice and open the start-game menu.
#include <algorithm>

#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Menu_Flow.h"
#include "render/glFont.h"

namespace imgui {

namespace {

constexpr int back_id = 12;
constexpr int rows_per_column = 6;

} // namespace

Select_game_profile_menu::Select_game_profile_menu(Menu_Flow& flow) : entries(game_mode_count), flow_(flow) {}

void Select_game_profile_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    if (a < 0.01f)
        return;
    const int lh = begin_frame(gui), left = slid_in_from_right(gui, x);
    menu_panel(gui, a, left, y, panel_width, panel_height, "GAME PROFILE MENU", drag_, event);
    navigate_grid(gui, event);
    if (pop_on_escape(gui, event))
        active = 0;

    Player_Profile& profile = profiles_and_settings().current_profile();
    const Option_Tables& tables = option_tables();
    const int step = item_height * 3 / 2;
    const int list_top = y - item_height;
    const int first_x = left + 2 * lh;
    int column_x = first_x;
    for (int i = 0; i < game_mode_count; ++i) {
        const int item_y = list_top - step * (i % rows_per_column + 1);
        int row = item_height;
        if (menu_button(gui, column_x, item_y, content_width, row, tables.game_mode_names[static_cast<size_t>(i)],
                        tables.game_mode_help[static_cast<size_t>(i)], event, i, hot,
                        entries[static_cast<size_t>(i)])) {
            active = 0;
            profile.current_game_profile_index = i;
            flow_.restart_demo();
            flow_.push(flow_.start_game_menu);
            break;
        }
        if (hot == i && hot != last_reacted) {
            profile.current_game_profile_index = i;
            flow_.restart_demo();
            last_reacted = hot;
        }
        if (i % rows_per_column == rows_per_column - 1) {
            column_x += content_width + 20 + 2 * lh;
            if (i + 1 < game_mode_count) {
                Gui_Draw& gfx = gui.gfx();
                gfx.texturing(false);
                gfx.color(1.0f, 1.0f, 1.0f, a);
                gfx.begin(Gui_Primitive::lines);
                gfx.vertex(static_cast<float>(column_x - 1), static_cast<float>(list_top));
                gfx.vertex(static_cast<float>(column_x - 1), static_cast<float>(y - panel_height));
                gfx.end();
                gfx.texturing(true);
            }
        }
    }
    const int back_y = list_top - step * (rows_per_column + 1);
    int row = item_height;
    if (menu_button(gui, first_x, back_y, content_width, row, "Back", "", event, back_id, hot, back_)) {
        gui.pop();
        active = 0;
    }
    wrap_hot_item(hot, back_id + 1);
    panel_width = column_x - first_x + 30 + 2 * lh;
    panel_height = std::max(panel_height, y - (back_y - item_height / 2) - 10);
}

namespace {

constexpr int players_back_id = 4;

} // namespace

Select_player_menu::Select_player_menu(Menu_Flow& flow) : entries(5), flow_(flow) {}

void Select_player_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    if (pop_on_escape(gui, event))
        active = 0;
    const float a = alpha * gui_alpha;
    glFont& font = gui.font();
    const int lh = begin_frame(gui);
    Gui_Draw& gfx = gui.gfx();
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, a);
    gfx.print(font, x - 2, y - lh / 2, "Select Number of Players:");
    navigate(gui, event);

    const int step = item_height * 3 / 2;
    int item_y = y - lh * 3 / 2;
    for (int n = 2; n <= 3; ++n) {
        item_y -= step;
        int row = item_height;
        if (menu_button(gui, x + 2 * lh, item_y, content_width, row, std::to_string(n) + " Players", "", event, n, hot,
                        entries[static_cast<size_t>(n)])) {
            active = 0;
            Player_Profile& profile = profiles_and_settings().current_profile();
            profile.current_game_profile_index = 0;
            profile.player_count = n;
            profile.players_times_ten = 10 * n;
            // The camera of a game of n players comes with the game (game_camera_position); game
            // profile 0 keeps the single player's own.
            flow_.restart_demo();
            flow_.push(flow_.start_game_menu);
        }
    }
    item_y -= step;
    if (menu_text_item(gui, font, a, x + 2 * lh, item_y, "Back", event, hot == players_back_id,
                       entries[players_back_id]))
        gui.pop();
    wrap_hot_item(hot, players_back_id + 1);
}

} // namespace imgui
