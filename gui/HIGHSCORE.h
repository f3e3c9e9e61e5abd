#pragma once
// imgui::HIGHSCORE: the highscore screen. It shows the list of the current game variant (the
// Highscore_List's shown list, best first) with the details of the selected entry and, right
// after a finished game, the comment entry for the new record; Return there stores the record
// with the typed comment. Its buttons start a new game with the same game profile or close the
// screen; upload and refresh go to the score server through hooks the program sets.
//   state            | event                         | result
//   comment entry    | typing, Return                | the record is stored with the text; list view
//   comment entry    | Escape                        | the entry hides; the record is not stored
//   comment entry    | the program ends              | the record is stored with the text typed so far
//   list view        | Home, End, PageUp, PageDown,  | the selection moves (within the list); the
//                    | wheel, menu up and down keys  | first visible row follows it
//   list view        | menu select key, row click    | the details of the selection open and close;
//                    |                               | opened by the key, "upload" is highlighted
//   list view        | menu left and right keys      | the highlight walks list, upload, repeat,
//                    |                               | refresh, close; the select key chooses a button
//   list view        | Escape                        | an unstored record is dropped; the screen leaves
//   list view        | "repeat"                      | the screen leaves, the menus hide, a game starts
//   list view        | "close"                       | the screen leaves

#include <cstdint>
#include <functional>
#include <string>

#include <SDL.h>

#include "gui/Glm_Widget_Input.h"
#include "gui/Gui.h"
#include "gui/Menu_Items.h"

class Highscore_List;
struct Score_Record;

namespace imgui {

class Menu_Frame;

// The list's texts of a record's time ("12:34": whole minutes and seconds) and date
// ("05.03.2009"; unset words print as -1).
std::string highscore_time_text(int32_t seconds);
std::string highscore_date_text(const Score_Record& record);

class HIGHSCORE : public Menu_base {
public:
    static constexpr int32_t rows_per_page = 10;

    // `start_player_game` starts a player's game with the current game profile.
    HIGHSCORE(Highscore_List& list, std::function<void()> start_player_game);

    void update() override;
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

    // Opens the list of the current variant, the best entry selected (the start-game menu's
    // "Highscore List").
    void open_list(Gui& gui);
    // The same without the push, for a menu that pushes the screen itself.
    void select_list();
    // Opens the screen for the finished game's record that waits in the list (entered there with
    // Highscore_List::enter_score): the new entry selected and the comment entry open. Without a
    // waiting record it opens the list alone.
    void open_entry(Gui& gui);
    // At any end of the program: a record whose comment entry is open is stored (and saved) with
    // the text typed so far, as Return would store it. The keys that wait in the Gui's queue
    // for a frame (one event a frame) were typed as well: the entry takes them first, oldest
    // first (a Return among them stores, an Escape discards as in a frame). Nothing when no
    // comment is being typed.
    void store_typed_comment(Gui& gui);

    // The selected entry of the shown list (kept within it; 0 for an empty list).
    int32_t selected = 0;
    // "upload" (the selected record) and "refresh" (the variant's online list) reach the score
    // server through these; unset, the buttons log a line.
    std::function<void(const Score_Record&)> upload;
    std::function<void()> refresh;
    int32_t first_visible = 0; // the top row of the scrolled list
    uint8_t details_open = 0;
    Glm_Widget_Input comment_entry;

private:
    void open(Gui& gui);
    // Leaves the screen: it is popped from the menu stack and fades out.
    void leave(Gui& gui);
    // Escape in the list view: an entered record that was not stored is dropped.
    void discard_and_leave(Gui& gui);
    void handle_list_event(Menu_Frame& frame, int list_x, int list_top);
    void move_selection(int32_t to);
    // The selection within the list, and the first visible row within the rows there are.
    void keep_within_list();
    // keep_within_list, then the rows scroll so that the selection shows.
    void follow_selection();
    const Score_Record* selected_record() const;

    // Drawing, each returning the y below what it drew.
    int draw_list(Menu_Frame& frame, int x, int top);
    int draw_details(Gui& gui, float alpha, int x, int top);
    int draw_comment_entry(Gui& gui, float alpha, int x, int top);
    int draw_buttons(Menu_Frame& frame, int x, int top);
    int draw_help(Gui& gui, float alpha, int x, int top);

    Highscore_List& list_;
    std::function<void()> start_player_game_;
    int32_t list_width_ = 0; // measured while drawing
    // The ids of the list (the select key there opens the details) and of "upload".
    int32_t list_id_ = 0, upload_id_ = 1;
};

} // namespace imgui
