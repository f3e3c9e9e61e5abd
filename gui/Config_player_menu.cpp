// The controls menu: binding set, device list and the 22 game-action rows in three columns.
#include "gui/Config_player_menu.h"

#include <algorithm>

#include "base/Shared_Helpers.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Menu_Frame.h"
#include "input/Joysticks.h"
#include "render/glFont.h"

namespace imgui {

namespace {

constexpr int row_count = binding_game_count; // 22 game actions
// The first binding row of each column: rows 0 to 7, 8 to 13 and 14 to 21.
constexpr int column_first[3] = {0, 8, 14};

// Tests the later column starts first: row 10 fails 10 >= 14, passes 10 >= 8 and lands in column
// 1, while row 14 lands in column 2.
int column_of(int row) { return row >= column_first[2] ? 2 : row >= column_first[1] ? 1 : 0; }

} // namespace

Config_player_menu::Config_player_menu(Profiles_And_Settings& settings, Glm_Menu_System& boxes,
                                       std::vector<SDL_Joystick*>& joysticks)
    : settings_(settings), boxes_(boxes), joysticks_(joysticks)
{
}

void store_binding(InputEvent& record, const InputEvent& captured)
{
    // A type of 0 marks a capture that holds no input, so the stored binding is kept.
    if (captured.type == 0)
        return;
    record = captured;
}

void push_controls_menu(Gui& gui, Config_player_menu& menu) { gui.push(&menu); }

void Config_player_menu::refresh_device_list(Gui&)
{
    // The details text returned by the reopening is shown only when at least one joystick is open
    // afterwards.
    const std::string details = init_joysticks(joysticks_, false);
    device_text = "* Keyboard\n* Joysticks: " + to_string(joysticks_.size());
    if (!joysticks_.empty())
        device_text += "\n\nJoystick Infos:\n" + details;
}

void Config_player_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    Player_Profile& profile = settings_.current_profile();
    const Option_Tables& tables = option_tables();
    // The frame fades with both this menu's own alpha and the alpha the Gui passes in.
    Menu_Frame frame(gui, *this, event, alpha * gui_alpha);
    const int lh = frame.line_height;
    const std::string title = "Configure Controls for " + field_text(profile.online.name);
    // The panel uses the size measured at the end of the previous run, never narrower than 300, so
    // it follows the content one frame late.
    frame.panel(x, y, std::max(panel_width, 300), panel_height, title);
    frame.pop_on_escape();

    const int step = item_height * 3 / 2;
    const int item_x = x + 2 * lh;
    // y grows upwards: the first item sits one item height and one step below the panel's top
    // edge.
    frame.column(item_x, y - item_height - step, step, item_height, content_width);
    // Static, so both lists are copied from the option tables on the first run only.
    static const std::vector<std::string> layouts(tables.layout_names.begin(), tables.layout_names.end());
    static const std::vector<std::string> layout_help(tables.layout_help.begin(), tables.layout_help.end());
    // A stored index outside 0..binding_set_count-1 is pulled to the nearer end before it picks a
    // binding set; the selector's choice is written back to the profile.
    int set = std::clamp(profile.current_binding_set_index, 0, binding_set_count - 1);
    frame.selector("profile:", layouts, set, &layout_help);
    profile.current_binding_set_index = set;

    // The device list is built on the first frame that finds it empty, then only when the button
    // is pressed.
    if (device_text.empty())
        refresh_device_list(gui);
    if (frame.button("refresh Device List", device_text))
        refresh_device_list(gui);

    const int rows_top = frame.next_y();
    const Binding_Rows rows = run_binding_rows(frame, profile.binding_sets[set], item_x, rows_top);
    // Only ever widened, so the panel does not shrink when labels get shorter.
    content_width = std::max(content_width, rows.right - item_x);

    // "Back" goes one step below the lowest binding row of any column.
    frame.column(item_x, rows.bottom - step, step, item_height, content_width);
    if (frame.button("Back"))
        gui.pop();
    draw_frame_lines(gui, item_x, rows.right, rows_top + item_height + lh / 2, rows.bottom - lh / 2,
                     rows.column_starts[1], rows.column_starts[2]);
    // Measured for the next frame's panel: the content plus 40 pixels and one line height of
    // margin per side; the height reaches half an item below the last item drawn.
    panel_width = content_width + 40 + 2 * lh;
    panel_height = y - (frame.last_y() - item_height / 2);
}

Config_player_menu::Binding_Rows Config_player_menu::run_binding_rows(Menu_Frame& frame, Binding_Set& bindings,
                                                                     int left, int top)
{
    const Option_Tables& tables = option_tables();
    const int step = item_height * 3 / 2;
    // bottom starts at top and is lowered by each row, so it ends at the lowest row of the tallest
    // column.
    Binding_Rows rows{left, top, {left, left, left}};
    int column_x = left;
    for (int r = 0; r < row_count; ++r) {
        const int column = column_of(r);
        // On a column's first row, column_x moves past the previous column's width plus two line
        // heights; with widths 200 and 180 and a line height of 16, column 1 starts at left + 232
        // and column 2 at left + 444.
        if (r == column_first[column]) {
            if (column > 0)
                column_x += column_widths[static_cast<size_t>(column - 1)] + 2 * frame.line_height;
            rows.column_starts[column] = column_x;
            // Each column restarts at the same top, so the three columns stand side by side.
            frame.column(column_x, top, step, item_height, column_widths[static_cast<size_t>(column)]);
        }
        const std::string action = tables.game_key_names[static_cast<size_t>(r)];
        const std::string label = action + " = " + bindings.bindings[r].readable_name();
        if (frame.button(label, tables.game_key_help[static_cast<size_t>(r)])) {
            // Bound now to the record of the set shown now, whatever is chosen before the capture ends.
            InputEvent* record = &bindings.bindings[r];
            boxes_.ask_binding("press key/joy/mouse for \"" + action + "\" :",
                               [record](const InputEvent& captured) { store_binding(*record, captured); });
        }
        rows.bottom = std::min(rows.bottom, frame.last_y());
    }
    // The right edge is the third column's start plus that column's width.
    rows.right = column_x + column_widths[2];
    return rows;
}

void Config_player_menu::draw_frame_lines(Gui& gui, int left, int right, int top, int bottom, int second_x,
                                          int third_x) const
{
    Gui_Draw& gfx = gui.gfx();
    const int lh = gui.font().line_height();
    // The horizontal lines reach one line height past both the left and right edges of the rows.
    const float l = static_cast<float>(left - lh), r = static_cast<float>(right + lh);
    const float t = static_cast<float>(top), b = static_cast<float>(bottom);
    // Texturing is off for the plain lines and is turned back on at the end.
    gfx.texturing(false);
    gfx.color(1.0f, 1.0f, 1.0f, gui.alpha());
    gfx.begin(Gui_Primitive::lines);
    gfx.vertex(l, t);
    gfx.vertex(r, t);
    gfx.vertex(l, b);
    gfx.vertex(r, b);
    // Each separator sits one line height left of its column start, in the middle of the
    // two-line-height gap.
    for (const int column_x : {second_x, third_x}) {
        const float between = static_cast<float>(column_x - lh);
        gfx.vertex(between, t);
        gfx.vertex(between, b);
    }
    gfx.end();
    gfx.texturing(true);
}

} // namespace imgui
