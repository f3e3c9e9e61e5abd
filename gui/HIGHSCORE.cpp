// The highscore screen: list view, details, comment entry and buttons.
#include "gui/HIGHSCORE.h"

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "game/Score_Record.h"
#include "gui/Menu_Frame.h"
#include "gui/Menu_Keys.h"
#include "input/Binding_Set.h"
#include "online/Highscore_List.h"
#include "render/glFont.h"

namespace imgui {

namespace {

const char* const title_text = "HIGHSCORES";
// draw_help splits this text at its line feeds and prints each piece one line height below the
// last.
const char* const help_text = "Navigate the List with Cursor Keys,\n[PAGEUP|PAGEDOWN] or the mouse scroll wheel.\n"
                              "Press [ENTER] to open the score details and \nto upload a highscore. [ESC] to exit.";
const char* const comment_prompt = "Please type a short comment or just press [Enter] to save.";
const char* const discard_hint = "Press [Esc] twice to discard this Highscore.";

// The list's columns: the place (unlabelled), then the labelled ones; numbers are right-aligned
// in a column as wide as its sample.
struct Column {
    const char* title;
    const char* sample;
    bool right_aligned;
};
// The order here is the order of row_cells' cells: the drawing loop indexes both with the same
// column number, so a column added here needs its cell there too.
const Column columns[] = {
    {"", "000.", true},       {"Name", "", false},     {"Score", "00000", true}, {"Lines", "9999", true},
    {"Level", "9999", true}, {"Time", "999:99", true}, {"Date", "09.03.2005", false},
};
// Derived from the array, so the measuring, header and row loops all follow any change to the
// table.
constexpr size_t column_count = sizeof columns / sizeof columns[0];
// This column's width is fixed (name_column_lines line heights) instead of measured from its
// sample and title.
constexpr size_t name_column = 1;

// A name is at most 15 characters; its column is this many line heights wide.
constexpr int name_column_lines = 9;

std::vector<std::string> row_cells(const Score_Record& r, int32_t index)
{
    // The place is one-based with a trailing dot: index 0 gives "1.", index 9 gives "10.".
    return {to_string(index + 1) + ".",
            field_text(r.name),
            to_string(r.score),
            to_string(r.lines),
            to_string(r.level),
            highscore_time_text(r.time),
            highscore_date_text(r)};
}

// The left edges of the columns and the table's width.
std::vector<int> column_lefts(const glFont& font, int x, int& width)
{
    // One line height separates the columns; a right-aligned cell ends this gap before the next
    // column's left edge.
    const int gap = font.line_height();
    std::vector<int> lefts;
    int at = x;
    for (size_t c = 0; c < column_count; ++c) {
        lefts.push_back(at);
        // Each other column is as wide as the wider of its sample and its title, so a short title
        // such as "Lines" still fits its numbers.
        const int w = c == name_column ? name_column_lines * font.line_height()
                                       : std::max(font.text_width(columns[c].sample), font.text_width(columns[c].title));
        at += w + gap;
    }
    // One more edge past the last column, so that lefts[c + 1] exists for the last column's right
    // alignment too.
    lefts.push_back(at);
    // The width leaves out the gap after the last column: with x = 0, gap 16 and columns 40 and 60
    // wide, `at` ends at 112 and the width is 96.
    width = at - gap - x;
    return lefts;
}

// The text's lines as the font wraps it within the width.
std::vector<std::string> wrapped_lines(const glFont& font, const std::string& text, int width)
{
    std::vector<std::string> lines;
    for (const Wrapped_Char& c : wrap_text(font, text, width)) {
        // Lines are created up to the character's line number, so a line holding only a line feed
        // still yields an empty entry.
        while (static_cast<int>(lines.size()) <= c.line)
            lines.emplace_back();
        if (c.ch != '\n')
            lines[static_cast<size_t>(c.line)].push_back(static_cast<char>(c.ch));
    }
    // An empty text still gives one line, so a caller that sizes by the line count reserves at
    // least one line.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// Texturing on and the colour of the text printed next.
void text_colour(Gui_Draw& gfx, float r, float g, float b, float a)
{
    // The rectangles are drawn with texturing off, so text must switch it back on before printing.
    gfx.texturing(true);
    gfx.color(r, g, b, a);
}

void print_text(Gui_Draw& gfx, glFont& font, int x, int y, const std::string& text, float r, float g, float b,
                float a)
{
    text_colour(gfx, r, g, b, a);
    gfx.print(font, x, y, text);
}

} // namespace

std::string highscore_time_text(int32_t seconds)
{
    // Minutes are not padded and the seconds go through zero_pad2: 754 seconds give 12 minutes and
    // 34 seconds.
    return to_string(seconds / 60) + ":" + zero_pad2(to_string(seconds % 60));
}

std::string highscore_date_text(const Score_Record& r)
{
    // Day and month go through zero_pad2; the year is printed as stored.
    return zero_pad2(to_string(r.day)) + "." + zero_pad2(to_string(r.month)) + "." + to_string(r.year);
}

HIGHSCORE::HIGHSCORE(Highscore_List& list, std::function<void()> start_player_game)
    : list_(list), start_player_game_(std::move(start_player_game))
{
    // Hidden until open_entry starts it, so store_typed_comment and run ignore it until then.
    comment_entry.set_visible(false);
    // Stored at once: the record is then safe whatever the player does next.
    comment_entry.on_enter = [this](const std::string& text) {
        list_.add_record(text);
        // Read after add_record, which settles where the stored record stands; the selection then
        // scrolls into view.
        selected = list_.new_record_place;
        follow_selection();
    };
}

void HIGHSCORE::store_typed_comment(Gui& gui)
{
    // After the entry's Escape the record waits for the second Escape, not for its comment.
    if (!list_.entry_waiting() || !comment_entry.visible)
        return;
    // Queued events are replayed only while this screen is on top, where the frames would have
    // given them to the entry.
    if (gui.top() == this) {
        // The queue is newest first, so walking it backwards feeds the entry oldest first; the
        // walk stops once a Return or an Escape hides the entry.
        const std::vector<SDL_Event>& queued = gui.queued(); // newest first
        for (auto e = queued.rbegin(); e != queued.rend() && comment_entry.visible; ++e) {
            // A copy: the queue is reached only through a const reference.
            SDL_Event event = *e;
            comment_entry.handle_event(event);
        }
        if (!comment_entry.visible)
            return; // stored by Return, or hidden by Escape
    }
    // Reached when the screen is not on top, or when the replayed keys left the entry open.
    log_info("\nthe program ends while a highscore's comment is typed: stored with \"" + comment_entry.text + "\"");
    // Hidden before storing, so a second call returns at the visibility check and does not store
    // the record twice.
    comment_entry.set_visible(false);
    list_.add_record(comment_entry.text);
}

void HIGHSCORE::update()
{
    comment_entry.update();
    Menu_base::update();
}

void HIGHSCORE::open(Gui& gui)
{
    // The selection is clamped and scrolled into view, because the list may have changed since the
    // screen was last shown.
    gui.move_to_top(this);
    hot = list_id_;
    details_open = 0;
    follow_selection();
}

void HIGHSCORE::select_list()
{
    // Resets to the top of the list, with the list focused and the details and comment entry
    // closed.
    list_.select_variant_scores(nullptr);
    comment_entry.set_visible(false);
    selected = 0;
    first_visible = 0;
    hot = list_id_;
    details_open = 0;
}

void HIGHSCORE::open_list(Gui& gui)
{
    select_list();
    open(gui);
}

void HIGHSCORE::open_entry(Gui& gui)
{
    if (!list_.entry_waiting()) {
        open_list(gui);
        return;
    }
    // The selection starts on the waiting record; the log gives the place one-based.
    selected = list_.new_record_place;
    log_info("\nnew highscore at place " + to_string(selected + 1) + ": waiting for its comment");
    comment_entry.start("");
    open(gui);
}

void HIGHSCORE::leave(Gui& gui)
{
    // A record whose comment entry was closed without Return is not stored: it leaves the shown
    // list too, or the page written at the next save would list it.
    if (list_.entry_waiting())
        list_.select_variant_scores(nullptr);
    gui.remove(this);
    // With the entry hidden, a later store_typed_comment stores nothing for a screen already left.
    comment_entry.set_visible(false);
}

void HIGHSCORE::discard_and_leave(Gui& gui)
{
    // Unlike leave, the shown list is reselected even when no record waits.
    list_.select_variant_scores(nullptr);
    leave(gui);
}

const Score_Record* HIGHSCORE::selected_record() const
{
    // Covers the empty list, where selected is 0 but there is no record.
    if (selected < 0 || static_cast<size_t>(selected) >= list_.shown.size())
        return nullptr;
    return &list_.shown[static_cast<size_t>(selected)];
}

void HIGHSCORE::move_selection(int32_t to)
{
    const int32_t count = static_cast<int32_t>(list_.shown.size());
    // An empty list clamps to 0, since the upper bound becomes max(0, -1). With 25 entries, a
    // target of 30 gives 24.
    selected = std::clamp(to, 0, std::max(0, count - 1));
    follow_selection();
}

void HIGHSCORE::keep_within_list()
{
    const int32_t count = static_cast<int32_t>(list_.shown.size());
    selected = std::clamp(selected, 0, std::max(0, count - 1));
    // The last page stays full: with 25 entries and 10 rows the first visible row is at most 15;
    // with 5 entries it is 0.
    first_visible = std::clamp(first_visible, 0, std::max(0, count - rows_per_page));
}

void HIGHSCORE::follow_selection()
{
    keep_within_list();
    // Scrolls the fewest rows that show the selection: first_visible 0 and selected 12 give
    // first_visible 3, showing rows 3 to 12.
    if (selected < first_visible)
        first_visible = selected;
    else if (selected >= first_visible + rows_per_page)
        first_visible = selected - rows_per_page + 1;
}

void HIGHSCORE::handle_list_event(Menu_Frame& frame, int list_x, int list_top)
{
    Gui& gui = frame.gui;
    SDL_Event& event = frame.event;
    const int lh = frame.line_height;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        const int button = event.button.button;
        if (button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN) {
            // The wheel moves the selection by a whole page, downwards for wheel-down.
            move_selection(selected + (button == SDL_BUTTON_WHEELDOWN ? rows_per_page : -rows_per_page));
            hot = list_id_;
            // Clearing the type consumes the event, so the scroll box and buttons drawn later in
            // this frame do not act on it too.
            event.type = 0;
            return;
        }
        const int ex = event.button.x, ey = event.button.y;
        // Fewer rows are clickable on the last, partly filled page.
        const int rows = std::min(rows_per_page, static_cast<int>(list_.shown.size()) - first_visible);
        if (button == SDL_BUTTON_LEFT && ex >= list_x && ex < list_x + list_width_ && ey < list_top &&
            ey >= list_top - rows * lh) {
            // Rows run downward from list_top: with list_top 400 and lh 20, y 399 to 380 is row 0
            // and y 379 is row 1.
            const int32_t row = first_visible + (list_top - 1 - ey) / lh;
            // Clicking the selected row toggles the details; clicking another row only moves the
            // selection and leaves them as they were.
            if (row == selected)
                details_open = details_open ? 0 : 1;
            move_selection(row);
            hot = list_id_;
            gui.play(sound_menu_keypress);
            event.type = 0;
        }
        // Other buttons, and clicks outside the rows, are left for the frame.
        return;
    }
    if (event.type != SDL_KEYDOWN)
        return;
    int32_t to = selected;
    switch (event.key.keysym.sym) {
    case SDLK_HOME: to = 0; break;
    // An empty list gives -1 here; move_selection clamps it to 0.
    case SDLK_END: to = static_cast<int32_t>(list_.shown.size()) - 1; break;
    case SDLK_PAGEDOWN: to = selected + rows_per_page; break;
    case SDLK_PAGEUP: to = selected - rows_per_page; break;
    default:
        if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_down)) {
            to = selected + 1;
        } else if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_up)) {
            to = selected - 1;
        } else if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_right) ||
                   gui.key_matches(event, SDL_KEYDOWN, bind_ui_left)) {
            // Left and right walk from the list along the buttons and round again.
            const bool right = gui.key_matches(event, SDL_KEYDOWN, bind_ui_right);
            frame.move_hot(right ? 1 : -1);
            gui.play(sound_menu_keypress);
            event.type = 0;
            return;
        } else if (hot == list_id_ && gui.key_matches(event, SDL_KEYDOWN, bind_ui_enter)) {
            // As the help says: Enter opens the details, and the next Enter uploads the entry.
            details_open = details_open ? 0 : 1;
            // Only on opening, and only with a record, does the focus move to "upload", so the
            // next Enter chooses that button.
            if (details_open && selected_record())
                hot = upload_id_;
            gui.play(sound_menu_enter);
            event.type = 0;
            return;
        } else {
            // Keys the list does not use stay unconsumed for the frame's items.
            return;
        }
    }
    move_selection(to);
    hot = list_id_; // the keys give the list the focus back from a button
    gui.play(sound_menu_keypress);
    event.type = 0;
}

void HIGHSCORE::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    // The list may have changed since the last frame; the scroll bar may have moved the rows
    // away from the selection, and they stay where it put them.
    keep_within_list();

    // The comment entry takes the frame's event first and alone, so that letters bound to menu
    // keys type and Return does not also choose a button.
    SDL_Event none{};
    // Set every frame before the entry is used, since it draws and handles events through this.
    comment_entry.gfx = &gui.gfx();
    if (comment_entry.visible)
        comment_entry.handle_event(event);
    // While the entry is still shown after taking the event, the frame gets an empty one instead.
    Menu_Frame frame(gui, *this, comment_entry.visible ? none : event, alpha * gui_alpha);
    // Up and Down move the list's selection on their press (handle_list_event).
    frame.leave_up_down();
    const float a = frame.alpha;
    const int lh = frame.line_height;

    // With the entry open the frame sees no Escape, so the first Escape hides the entry and only a
    // second one here drops the record and leaves.
    if (frame.escape()) {
        discard_and_leave(gui);
        return;
    }

    // The panel is sized from the previous frame's measurements, which this run updates at its
    // end.
    frame.panel(x, y, panel_width, panel_height, title_text);
    const int left = x + lh;
    int top = y;
    // The list, the details and the help are kept clear of the buttons' tooltips.
    {
        const Kept_Clear_Drawing kept(gui);
        top = draw_list(frame, left, top);
    }
    if (details_open) {
        const Kept_Clear_Drawing kept(gui);
        top = draw_details(gui, a, left, top);
    }
    if (comment_entry.visible) {
        const Kept_Clear_Drawing kept(gui);
        top = draw_comment_entry(gui, a, left, top);
    }
    top = draw_buttons(frame, left, top);
    {
        const Kept_Clear_Drawing kept(gui);
        top = draw_help(gui, a, left, top);
    }
    // The wider of the buttons' row and the list with its scroll bar, plus one line height of
    // margin on each side.
    panel_width = std::max(content_width, list_width_ + 3 * lh) + 2 * lh;
    // Each part returned the y below itself, so `top` is now the lowest drawn edge.
    panel_height = y - top + lh / 2;
}

int HIGHSCORE::draw_list(Menu_Frame& frame, int x, int top)
{
    Gui& gui = frame.gui;
    const float a = frame.alpha;
    // The list is the first item of the key order: Left and Right walk from it along the buttons.
    frame.custom_item();
    // The id is compared with `hot` to know whether Enter belongs to the list.
    list_id_ = frame.last_id();
    Gui_Draw& gfx = gui.gfx();
    glFont& font = gui.font();
    const int lh = font.line_height();
    // list_width_ is measured here, before handle_list_event uses it for clicks and before the
    // details, entry and buttons use it later in the frame.
    const std::vector<int> lefts = column_lefts(font, x, list_width_);
    auto print_cell = [&](size_t c, int y, const std::string& text) {
        // A right-aligned cell ends one gap before the next column's left edge.
        const int at = columns[c].right_aligned ? lefts[c + 1] - lh - font.text_width(text) : lefts[c];
        gfx.print(font, at, y, text);
    };

    // One line for the headers and half a line of space, then the rows.
    const int list_top = top - lh - lh / 2;
    const int list_bottom = list_top - rows_per_page * lh;
    // A dark ground under the headers and rows: the panel alone lets bright pieces show through.
    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, 0.8f * a);
    draw_rect(gfx, Gui_Primitive::quads, static_cast<float>(x - lh / 2), static_cast<float>(list_bottom - lh / 4),
              static_cast<float>(x + list_width_ + lh / 2), static_cast<float>(top));
    text_colour(gfx, 0.6f, 0.8f, 1.0f, a);
    for (size_t c = 0; c < column_count; ++c)
        gfx.print(font, lefts[c], top - lh, columns[c].title);

    // Events are taken after the headers and before the rows, so the rows drawn this frame already
    // show a moved selection.
    handle_list_event(frame, x, list_top);

    const int32_t count = static_cast<int32_t>(list_.shown.size());
    for (int32_t r = 0; r < rows_per_page && first_visible + r < count; ++r) {
        const int32_t i = first_visible + r;
        // Row r's band, list_top - (r + 1) * lh up to one line higher, is the band the click
        // mapping in handle_list_event gives to row r.
        const int row_y = list_top - (r + 1) * lh;
        if (i == selected) {
            gfx.texturing(false);
            gfx.color(1.0f, 1.0f, 1.0f, 0.25f * a);
            draw_rect(gfx, Gui_Primitive::quads, static_cast<float>(x - 4), static_cast<float>(row_y),
                      static_cast<float>(x + list_width_ + 4), static_cast<float>(row_y + lh));
            gfx.color(1.0f, 1.0f, 1.0f, a);
            // A small triangle left of the row, pointing right at the selection.
            gfx.begin(Gui_Primitive::triangles);
            gfx.vertex(static_cast<float>(x - 6), static_cast<float>(row_y) + 0.5f * static_cast<float>(lh));
            gfx.vertex(static_cast<float>(x - 6 - lh / 2), static_cast<float>(row_y + 2));
            gfx.vertex(static_cast<float>(x - 6 - lh / 2), static_cast<float>(row_y + lh - 2));
            gfx.end();
        }
        // The record just entered and not yet stored stands out.
        const bool unstored = list_.entry_waiting() && i == list_.new_record_place;
        gfx.texturing(true);
        if (unstored)
            gfx.color(1.0f, 1.0f, 0.3f, a);
        else
            gfx.color(1.0f, 1.0f, 1.0f, a);
        const std::vector<std::string> cells = row_cells(list_.shown[static_cast<size_t>(i)], i);
        for (size_t c = 0; c < column_count; ++c)
            print_cell(c, row_y, cells[c]);
    }

    int horizontal = 0;
    // The scroll bar stands one line height right of the list, as tall as a full page, and gets
    // first_visible, the page size and the row count.
    scroll_box(gui, rows_per_page * lh, lh, frame.event, a, x + list_width_ + lh, list_bottom, horizontal,
               first_visible, rows_per_page, count);
    return list_bottom - lh / 2;
}

int HIGHSCORE::draw_details(Gui& gui, float a, int x, int top)
{
    const Score_Record* r = selected_record();
    // Without a selected record nothing is drawn and the caller's y is returned unchanged.
    if (!r)
        return top;
    Gui_Draw& gfx = gui.gfx();
    glFont& font = gui.font();
    const int lh = font.line_height();
    // Four cells per line, each a quarter of the list width, and at least 1.
    const int cell = std::max(1, list_width_ / 4);
    const std::string cells[8] = {"Score: " + to_string(r->score),
                                  "Lines: " + to_string(r->lines),
                                  "Time : " + highscore_time_text(r->time),
                                  "Level: " + to_string(r->level),
                                  "Cubes: " + to_string(r->cubes),
                                  "Squares4x4: " + to_string(r->squares_4x4.count),
                                  "Squares4x8: " + to_string(r->squares_4x8.count),
                                  "Squares8x8: " + to_string(r->squares_8x8.count)};
    const std::vector<std::string> comment = wrapped_lines(font, "Comment: " + field_text(r->comment), list_width_);
    // Two lines of cells, then the comment's lines, plus half a line: lh 16 with two comment lines
    // gives 72.
    const int height = (2 + static_cast<int>(comment.size())) * lh + lh / 2;
    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, 0.35f * a);
    draw_rect(gfx, Gui_Primitive::quads, static_cast<float>(x - 4), static_cast<float>(top - height),
              static_cast<float>(x + list_width_ + 4), static_cast<float>(top));
    text_colour(gfx, 0.8f, 1.0f, 0.8f, a);
    // k % 4 picks the column and k / 4 the line: k = 5 prints in column 1 of the second line.
    for (int k = 0; k < 8; ++k)
        gfx.print(font, x + (k % 4) * cell, top - (k / 4 + 1) * lh, cells[k]);
    // The comment starts below the two lines of cells.
    int y = top - 2 * lh;
    for (const std::string& line : comment) {
        y -= lh;
        gfx.print(font, x, y, line);
    }
    return top - height - lh / 2;
}

int HIGHSCORE::draw_comment_entry(Gui& gui, float a, int x, int top)
{
    Gui_Draw& gfx = gui.gfx();
    glFont& font = gui.font();
    const int lh = font.line_height();
    print_text(gfx, font, x, top - lh, comment_prompt, 1.0f, 1.0f, 1.0f, a);
    print_text(gfx, font, x, top - 2 * lh, discard_hint, 1.0f, 0.6f, 0.6f, a);
    const int entry_y = top - 3 * lh - lh / 2;
    // The box stops short of the list's right edge, leaving room for the two labels and two line
    // heights of space.
    const int box_right = x + list_width_ - font.text_width("ok  chancel") - 2 * lh;
    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, 0.6f * a);
    draw_rect(gfx, Gui_Primitive::quads, static_cast<float>(x - 4), static_cast<float>(entry_y - 4),
              static_cast<float>(box_right), static_cast<float>(entry_y + lh + 2));
    gfx.color(1.0f, 1.0f, 1.0f, a);
    draw_rect(gfx, Gui_Primitive::line_loop, static_cast<float>(x - 4), static_cast<float>(entry_y - 4),
              static_cast<float>(box_right), static_cast<float>(entry_y + lh + 2));
    // The entry is moved to where its box is drawn each frame.
    comment_entry.x = static_cast<float>(x);
    comment_entry.y = static_cast<float>(entry_y);
    gfx.color(1.0f, 1.0f, 1.0f, a);
    comment_entry.draw(font, a);
    // Labels only: Return and Escape act.
    print_text(gfx, font, box_right + lh, entry_y, "ok", 0.6f, 1.0f, 0.6f, a);
    print_text(gfx, font, box_right + lh + font.text_width("ok  "), entry_y, "chancel", 1.0f, 0.6f, 0.6f, a);
    return entry_y - lh;
}

int HIGHSCORE::draw_buttons(Menu_Frame& frame, int x, int top)
{
    Gui& gui = frame.gui;
    const int lh = frame.line_height;
    const int row_y = top - lh - lh / 2;
    frame.row(x, row_y, lh, lh);
    if (frame.button("upload", "upload selected highscore\nand after upload return to menu.")) {
        const Score_Record* record = selected_record();
        if (upload && record) {
            upload(*record);
            leave(gui); // after the upload, back to the previous menu
        } else {
            log_info("\nno highscore to upload");
        }
    }
    // Recorded right after the button, so that Enter in the list can move the focus to it.
    upload_id_ = frame.last_id();
    if (frame.button("repeat", "play exactly the same game again")) {
        // The screen leaves and the menus hide before the game starts.
        leave(gui);
        gui.hide();
        if (start_player_game_)
            start_player_game_();
    }
    if (frame.button("refresh", "refresh the list of online highscores")) {
        if (refresh)
            refresh();
        else
            log_info("\nthe online highscore list is not available");
    }
    if (frame.button("close", "close highscore list and return to menu"))
        leave(gui);
    // The buttons' row width feeds the panel width computed at the end of run.
    content_width = frame.next_x() - x;
    return row_y - lh / 2;
}

int HIGHSCORE::draw_help(Gui& gui, float a, int x, int top)
{
    Gui_Draw& gfx = gui.gfx();
    glFont& font = gui.font();
    const int lh = font.line_height();
    // Half a line of space below the buttons, then each help line one line height lower.
    int y = top - lh / 2;
    text_colour(gfx, 0.75f, 0.75f, 0.85f, a);
    for (const std::string& line : split_lines(help_text)) {
        y -= lh;
        gfx.print(font, x, y, line);
    }
    return y - lh / 2;
}

} // namespace imgui
