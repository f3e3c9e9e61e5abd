// The start-game menu: the rules of the current game profile, one key layout per player, "Start
// Game", the highscore list and "Back"; while a player's game is paused, resume or stop it.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Log.h"
#include "input/Binding_Set.h"
#include "settings/Option_Tables.h"
#include "settings/Player_Layouts.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Playfield.h"
#include "gui/Menu_Flow.h"
#include "gui/Menu_Frame.h"
#include "render/World_Textures.h"
#include "render/glFont.h"

namespace imgui {

namespace {

template <size_t N>
std::vector<std::string> texts(const std::array<const char*, N>& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// The inputs of the records that the set binds, ", " between them.
std::string inputs(const Binding_Set& set, std::initializer_list<int> records)
{
    std::string text;
    for (int r : records) {
        const InputEvent& b = set.bindings[r];
        if (b.type == 0 || (is_key_type(b.type) && b.key.sym == 0))
            continue;
        text += (text.empty() ? "" : ", ") + b.readable_name();
    }
    return text.empty() ? "none" : text;
}

// A row's tooltip for each value: the layout's help text, then the keys that move, turn and
// drop the piece.
std::vector<std::string> row_tooltips(const Player_Profile& profile)
{
    const std::vector<std::string>& help = multi_player_layout_help();
    std::vector<std::string> tips;
    for (int32_t layout = 0; layout < multi_player_layout_count; ++layout) {
        const Binding_Set& set = multi_player_set(profile, layout);
        std::string keys = "move: " + inputs(set, {bind_move_left, bind_move_right, bind_move_down}) +
                           "\nturn: " +
                           inputs(set, {bind_rotate_right, bind_rotate_left, bind_rotate_y_cw, bind_rotate_y_ccw,
                                        bind_rotate_x_cw, bind_rotate_x_ccw, bind_rotate_z_180}) +
                           "\ndrop: " + inputs(set, {bind_drop, bind_instant_drop});
        if (set.bindings[bind_single_button].type != 0)
            keys += "\none button: " + inputs(set, {bind_single_button});
        const std::string& text = help[static_cast<size_t>(layout)];
        tips.push_back(text.empty() ? keys : text + "\n" + keys);
    }
    return tips;
}

// The way round the values from `before` to `after`: 1 forward, -1 back (the shorter way).
int step_between(int32_t before, int32_t after, int32_t count)
{
    const int32_t forward = ((after - before) % count + count) % count;
    return forward <= count / 2 ? 1 : -1;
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
    Menu_Frame frame(gui, *this, event, a);
    const int lh = frame.line_height;
    frame.panel(x, top, panel_width, panel_height, "START NEW GAME MENU");

    const int step = item_height * 3 / 2;
    frame.column(x + 2 * lh, top - item_height - step, step, item_height, content_width);
    if (game_active)
        run_paused_game_items(frame);
    else
        run_rules_items(frame);
    frame.end();
    panel_width = content_width + 40 + 2 * lh;
    panel_height = top - (frame.last_y() - item_height / 2);
    // The picture shows a single player's keys: a game of several shows none.
    if (hot == 0 && flow_.profile().player_count < 2) {
        const Kept_Clear_Drawing kept(gui);
        draw_how_to_play(gui, x, top);
    }
}

void Start_game_menu::run_paused_game_items(Menu_Frame& frame)
{
    if (frame.button("RESUME ACTIVE GAME"))
        flow_.resume_game();
    if (frame.button("STOP ACTIVE GAME"))
        flow_.stop_game();
    if (escape_pressed(frame.event) && game_active) {
        frame.event.type = 0;
        flow_.stop_game();
        frame.gui.play(sound_menu_stop_game);
    }
    // The pause text asks for the pause key: here it resumes the game as the first item does.
    if (pause_pressed(frame.gui, frame.event) && game_active) {
        frame.event.type = 0;
        flow_.resume_game();
    }
}

void Start_game_menu::run_rules_items(Menu_Frame& frame)
{
    frame.pop_on_escape();
    Player_Profile& profile = flow_.profile();
    Game_Profile& rules = profile.current_game_profile();
    const Option_Tables& tables = option_tables();
    // A damaged or edited count never makes more rows than there are players' profiles and states.
    const int players = std::clamp(profile.player_count, 1, max_players);

    if (frame.button("Start Game", flow_.start_refusal))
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
    if (frame.selector("Goal: ", goals, rules.goal, &goal_help))
        flow_.restart_demo();
    if (frame.selector("Location: ", locations, rules.environment, &location_help))
        flow_.restart_demo();
    if (frame.selector("Pieces: ", pieces, rules.piece_set, &piece_help))
        flow_.restart_demo();
    // Row p: the binding set player p plays with. With several players the game's own rows,
    // parted as the start parts them, each value's tooltip naming its keys.
    if (players == 1) {
        int32_t layout = flow_.player_layout(0);
        if (frame.selector("Input Player 0: ", layouts, layout, &layout_help))
            flow_.set_player_layout(0, layout);
    } else {
        flow_.part_player_rows();
        const std::vector<std::string> tips = row_tooltips(profile);
        for (int p = 0; p < players; ++p) {
            const int32_t before = flow_.player_layout(p);
            int32_t layout = before;
            if (frame.selector("Input Player " + std::to_string(p) + ": ", multi_player_layout_names(), layout, &tips))
                flow_.set_player_layout(p, layout, step_between(before, layout, multi_player_layout_count));
        }
    }
    if (frame.button("Highscore List",
                     "shows the highscore list for the \ncurrently selected game variant and settings.")) {
        if (flow_.select_variant_scores)
            flow_.select_variant_scores();
        flow_.push(flow_.highscore_menu);
    }
    if (frame.button("Back"))
        frame.gui.pop();
}

void Start_game_menu::draw_how_to_play(Gui& gui, int x, int top)
{
    if (flow_.profile().current_binding_set_index != 1)
        return;
    // A picture that did not load is left out, not drawn as a white box.
    const uint32_t texture = world_texture_names()[texture_how_to_play];
    if (texture == 0)
        return;
    // Right of the panel at its own size (512 x 256), smaller where the window leaves less room
    // there, or under the panel where even half of it would not fit beside it.
    const Tooltip_Place window = gui.window_in_layer();
    constexpr int margin = 10;
    int left = x + panel_width + margin, upper = top - margin;
    int width = std::min(512, window.right - margin - left);
    if (width < 256) {
        left = x;
        upper = top - panel_height - margin;
        width = std::min(512, window.right - margin - left);
    }
    width = std::min(width, 2 * (upper - window.bottom - margin));
    if (width < 64)
        return;
    const int height = width / 2;
    gui.gfx().color(1.0f, 1.0f, 1.0f, 1.0f);
    gui.gfx().textured_quad(texture, static_cast<float>(left), static_cast<float>(upper - height),
                            static_cast<float>(left + 2 * height), static_cast<float>(upper));
}

} // namespace imgui
