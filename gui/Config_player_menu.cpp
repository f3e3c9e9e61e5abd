// The controls menu: binding set, device list and the 22 game-action rows in three columns.
#include "gui/Config_player_menu.h"

#include <algorithm>

#include "base/Shared_Helpers.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Menu_Keys.h"
#include "input/Joysticks.h"
#include "render/glFont.h"

namespace imgui {

namespace {

constexpr int row_count = binding_game_count; // 22 game actions
constexpr int back_id = 24;
constexpr int id_count = 25;
// The first binding row of each column: rows 0 to 7, 8 to 13 and 14 to 21.
constexpr int column_first[3] = {0, 8, 14};

int column_of(int row) { return row >= column_first[2] ? 2 : row >= column_first[1] ? 1 : 0; }

} // namespace

Config_player_menu::Config_player_menu(Glm_Menu_System& boxes, std::vector<SDL_Joystick*>& joysticks)
    : boxes_(boxes), joysticks_(joysticks)
{
}

void store_binding(InputEvent& record, const InputEvent& captured)
{
    if (captured.type == 0)
        return;
    record = captured;
}

void push_controls_menu(Gui& gui, Config_player_menu& menu) { gui.push(&menu); }

void Config_player_menu::refresh_device_list(Gui&)
{
    const std::string details = init_joysticks(joysticks_, false);
    device_text = "* Keyboard\n* Joysticks: " + to_string(joysticks_.size());
    if (!joysticks_.empty())
        device_text += "\n\nJoystick Infos:\n" + details;
}

void Config_player_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    Player_Profile& profile = profiles_and_settings().current_profile();
    const Option_Tables& tables = option_tables();
    const float a = alpha * gui_alpha;
    const int lh = begin_frame(gui);
    const std::string title = "Configure Controls for " + field_text(profile.online.name);
    menu_panel(gui, a, x, y, std::max(panel_width, 300), panel_height, title, drag_, event);
    navigate(gui, event);
    // Escape with the layout list open closes the list alone.
    close_open_list_on_escape(event, {&selector_});
    if (pop_on_escape(gui, event))
        active = 0;

    const int step = item_height * 3 / 2;
    const int item_x = x + 2 * lh;
    int item_y = y - item_height - step;

    // The selector keeps a hot value of its own (the menu's id 0 carries no item).
    selector_hot_ = 0;
    const std::vector<std::string> layouts(tables.layout_names.begin(), tables.layout_names.end());
    int set = std::clamp(profile.current_binding_set_index, 0, binding_set_count - 1);
    int row = item_height;
    const std::vector<std::string> layout_help(tables.layout_help.begin(), tables.layout_help.end());
    menu_selector(gui, item_x, item_y, content_width, row, "profile:", layouts, set, event, 0, selector_hot_,
                  selector_, &layout_help);
    profile.current_binding_set_index = set;

    if (device_text.empty())
        refresh_device_list(gui);
    item_y -= step;
    row = item_height;
    if (menu_button(gui, item_x, item_y, content_width, row, "refresh Device List", device_text, event, 1, hot,
                    refresh_))
        refresh_device_list(gui);

    // The binding rows: the columns side by side, each starting at the rows' top.
    const int rows_top = item_y - step;
    int column_x = item_x, rows_bottom = rows_top, column_starts[3] = {item_x, item_x, item_x};
    Binding_Set& bindings = profile.binding_sets[set];
    for (int r = 0; r < row_count; ++r) {
        const int column = column_of(r);
        if (r == column_first[column] && column > 0) {
            column_x += column_widths[static_cast<size_t>(column - 1)] + 2 * lh;
            column_starts[column] = column_x;
        }
        const int row_y = rows_top - (r - column_first[column]) * step;
        rows_bottom = std::min(rows_bottom, row_y);
        const std::string action = tables.game_key_names[static_cast<size_t>(r)];
        const std::string label = action + " = " + bindings.bindings[r].readable_name();
        row = item_height;
        if (menu_button(gui, column_x, row_y, column_widths[static_cast<size_t>(column)], row, label,
                        tables.game_key_help[static_cast<size_t>(r)], event, 2 + r, hot,
                        rows_[static_cast<size_t>(r)])) {
            // Bound now to the record of the set shown now, whatever is chosen before the capture ends.
            InputEvent* record = &bindings.bindings[r];
            boxes_.ask_binding("press key/joy/mouse for \"" + action + "\" :",
                               [record](const InputEvent& captured) { store_binding(*record, captured); });
        }
    }
    const int rows_right = column_x + column_widths[2];
    content_width = std::max(content_width, rows_right - item_x);

    item_y = rows_bottom - step;
    row = item_height;
    if (menu_button(gui, item_x, item_y, content_width, row, "Back", "", event, back_id, hot, back_)) {
        gui.pop();
        active = 0;
    }
    wrap_hot_item(hot, id_count);
    draw_frame_lines(gui, item_x, rows_right, rows_top + item_height + lh / 2, rows_bottom - lh / 2,
                     column_starts[1], column_starts[2]);
    panel_width = content_width + 40 + 2 * lh;
    panel_height = y - (item_y - item_height / 2);
}

void Config_player_menu::draw_frame_lines(Gui& gui, int left, int right, int top, int bottom, int second_x,
                                          int third_x) const
{
    Gui_Draw& gfx = gui.gfx();
    const int lh = gui.font().line_height();
    const float l = static_cast<float>(left - lh), r = static_cast<float>(right + lh);
    const float t = static_cast<float>(top), b = static_cast<float>(bottom);
    gfx.texturing(false);
    gfx.color(1.0f, 1.0f, 1.0f, gui.alpha());
    gfx.begin(Gui_Primitive::lines);
    gfx.vertex(l, t);
    gfx.vertex(r, t);
    gfx.vertex(l, b);
    gfx.vertex(r, b);
    for (const int column_x : {second_x, third_x}) {
        const float between = static_cast<float>(column_x - lh);
        gfx.vertex(between, t);
        gfx.vertex(between, b);
    }
    gfx.end();
    gfx.texturing(true);
}

} // namespace imgui
