// The start-game menu: the rules of the current game profile, one key layout per player, "Start
// Game", the highscore list and "Back"; while a player's game is paused, resume or stop it.
#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "settings/Option_Tables.h"
#include "settings/Player_Layouts.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Playfield.h"
#include "gui/Menu_Flow.h"
#include "render/World_Textures.h"
#include "render/glFont.h"

namespace imgui {

namespace {

template <size_t N>
std::vector<std::string> texts(const std::array<const char*, N>& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

} // namespace

Start_game_menu::Start_game_menu(Menu_Flow& flow) : flow_(flow)
{
    alpha = 1.0f;
}

void Start_game_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const int top = slid_in_from_below(gui, y);
    const float a = alpha * gui_alpha;
    if (a < 0.01f)
        return;
    const int lh = begin_frame(gui);
    menu_panel(gui, a, x, top, panel_width, panel_height, "START NEW GAME MENU", drag_, event);
    navigate(gui, event);

    const int item_x = x + 2 * lh;
    int item_y = top - item_height;
    if (game_active)
        run_paused_game_items(gui, item_x, item_y, event);
    else
        run_rules_items(gui, item_x, item_y, event);
    wrap_hot_item(hot, item_count);
    panel_width = content_width + 40 + 2 * lh;
    panel_height = top - (item_y - item_height / 2);
    if (hot == 0)
        draw_how_to_play(gui, x, top);
}

void Start_game_menu::run_paused_game_items(Gui& gui, int item_x, int& item_y, SDL_Event& event)
{
    const int step = item_height * 3 / 2;
    item_count = 2;
    item_y -= step;
    int row = item_height;
    if (menu_button(gui, item_x, item_y, content_width, row, "RESUME ACTIVE GAME", "", event, 0, hot, resume_))
        flow_.resume_game();
    item_y -= step;
    row = item_height;
    if (menu_button(gui, item_x, item_y, content_width, row, "STOP ACTIVE GAME", "", event, 1, hot, stop_))
        flow_.stop_game();
    if (escape_pressed(event) && game_active) {
        event.type = 0;
        flow_.stop_game();
        gui.play(sound_menu_stop_game);
    }
    // The pause text asks for the pause key: here it resumes the game as the first item does.
    if (pause_pressed(gui, event) && game_active) {
        event.type = 0;
        flow_.resume_game();
    }
}

void Start_game_menu::run_rules_items(Gui& gui, int item_x, int& item_y, SDL_Event& event)
{
    // Escape with a list open closes the list alone.
    close_open_list_on_escape(event, {&goal_, &location_, &pieces_, &player_rows_[0], &player_rows_[1],
                                      &player_rows_[2], &player_rows_[3]});
    if (pop_on_escape(gui, event))
        active = 0;
    Profiles_And_Settings& settings = profiles_and_settings();
    Player_Profile& profile = settings.current_profile();
    Game_Profile& rules = profile.current_game_profile();
    const Option_Tables& tables = option_tables();
    // A damaged or edited count never makes more rows than there are players' profiles and states.
    const int players = std::clamp(profile.player_count, 1, max_players);
    item_count = 6 + players;
    const int step = item_height * 3 / 2;
    auto next_row = [&] {
        item_y -= step;
        return item_height;
    };

    int row = next_row();
    if (menu_button(gui, item_x, item_y, content_width, row, "Start Game", "", event, 0, hot, start_))
        flow_.start_players_game();
    // Each choice shows its help text as the tooltip.
    static const std::vector<std::string> goals = texts(tables.goal_names);
    static const std::vector<std::string> goal_help = texts(tables.goal_help);
    static const std::vector<std::string> locations = texts(tables.environment_names);
    static const std::vector<std::string> location_help = texts(tables.environment_help);
    static const std::vector<std::string> pieces = texts(tables.piece_set_names);
    static const std::vector<std::string> piece_help = texts(tables.piece_set_help);
    static const std::vector<std::string> layouts = texts(tables.layout_names);
    static const std::vector<std::string> layout_help = texts(tables.layout_help);
    row = next_row();
    if (menu_selector(gui, item_x, item_y, content_width, row, "Goal: ", goals, rules.goal, event, 1, hot, goal_,
                      &goal_help))
        flow_.restart_demo();
    row = next_row();
    if (menu_selector(gui, item_x, item_y, content_width, row, "Location: ", locations, rules.environment, event, 2, hot,
                      location_, &location_help))
        flow_.restart_demo();
    row = next_row();
    if (menu_selector(gui, item_x, item_y, content_width, row, "Pieces: ", pieces, rules.piece_set, event, 3, hot,
                      pieces_, &piece_help))
        flow_.restart_demo();
    for (int p = 0; p < players; ++p) {
        row = next_row();
        int32_t layout = player_binding_set_index(settings, p);
        if (menu_selector(gui, item_x, item_y, content_width, row, "Input Player " + std::to_string(p) + ": ", layouts,
                          layout, event, 4 + p, hot, player_rows_[static_cast<size_t>(p)], &layout_help))
            set_player_binding_set_index(settings, p, layout);
    }
    row = next_row();
    if (menu_button(gui, item_x, item_y, content_width, row, "Highscore List",
                    "shows the highscore list for the \ncurrently selected game variant and settings.", event,
                    4 + players, hot, highscores_)) {
        flow_.highscore_menu.active = 1;
        if (flow_.select_variant_scores)
            flow_.select_variant_scores();
        flow_.push(flow_.highscore_menu);
    }
    row = next_row();
    if (menu_button(gui, item_x, item_y, content_width, row, "Back", "", event, 5 + players, hot, back_)) {
        gui.pop();
        active = 0;
    }
}

void Start_game_menu::draw_how_to_play(Gui& gui, int x, int top)
{
    if (profiles_and_settings().current_profile().current_binding_set_index != 1)
        return;
    // A picture that did not load is left out, not drawn as a white box.
    const uint32_t texture = world_texture_names()[texture_how_to_play];
    if (texture == 0)
        return;
    const float left = static_cast<float>(x + panel_width + 10), upper = static_cast<float>(top - 10);
    gui.gfx().color(1.0f, 1.0f, 1.0f, 1.0f);
    gui.gfx().textured_quad(texture, left, upper - 256.0f, left + 512.0f, upper);
}

} // namespace imgui
