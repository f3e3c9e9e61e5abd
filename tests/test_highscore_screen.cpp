// The highscore screen driven headless, frame by frame, with scripted events: the list of the
// current variant, its keys and scrolling, the details, the comment typed after a game and
// stored (or discarded with Escape twice), the buttons; the stored file is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Log_Capture.h"
#include "Menu_Fixture.h"
#include "Test_Events.h"
#include "Test_Files.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Gui.h"
#include "gui/HIGHSCORE.h"
#include "input/Binding_Set.h"
#include "online/Highscore_File.h"
#include "online/Highscore_List.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"

namespace {

constexpr int window_w = 800;
constexpr int window_h = 600;

SDL_Event typed(char ch)
{
    SDL_Event e = key_down(static_cast<unsigned char>(ch));
    e.key.keysym.unicode = static_cast<uint8_t>(ch);
    return e;
}

SDL_Event wheel(uint8_t button) { return mouse_button(SDL_MOUSEBUTTONDOWN, button, 400, 300); }

class Highscore_Screen : public testing::Test, public Menu_Fixture {
protected:
    Highscore_Screen() : Menu_Fixture(window_w, window_h) {}

    void SetUp() override
    {
        Profiles_And_Settings& settings = profiles_and_settings();
        settings.set_defaults();
        settings.menu_x = 40;
        settings.menu_y = window_h - 40;
        std::strcpy(settings.current_profile().online.name, "Ann");
        reopen_files();
    }
    void TearDown() override
    {
        screen.reset();
        list.reset();
    }

    // The list and the screen as a start of the program builds them (the old list saves first).
    void reopen_files()
    {
        screen.reset();
        list = std::make_unique<Highscore_List>(profiles_and_settings(), nullptr, jingle_random, dir.file("highscore.dat"),
                                                dir.file("highscore.html"));
        // Entries are stamped with the fixture's clock and 7 March 2009, 09:05:30.
        list->clocks.ms = [this] { return now_ms; };
        list->clocks.wall_seconds = [](int64_t& seconds) {
            return platform::local_date_to_seconds({2009, 3, 7, 9, 5, 30}, seconds);
        };
        screen = std::make_unique<imgui::HIGHSCORE>(*list, [this] { ++games_started; });
    }

    Score_Record game_record(int32_t score, int32_t time = 100)
    {
        Score_Record r;
        r.score = score;
        r.time = time;
        r.lines = score / 10;
        r.level = 7;
        r.cubes = score / 3;
        r.squares_4x4.count = 2;
        r.key = profiles_and_settings().current_profile().current_game_profile().key();
        return r;
    }
    // A finished game stored with its comment, as the screen stores one.
    void store(int32_t score, const char* comment = "")
    {
        now_ms += 1000;
        list->enter_score(game_record(score));
        list->add_record(comment);
    }

    void forward_key(int32_t sym)
    {
        forward(key_down(sym));
        forward(key_up(sym));
    }
    void type(const std::string& text)
    {
        for (char ch : text) {
            forward(typed(ch));
            forward(key_up(static_cast<unsigned char>(ch)));
        }
    }
    // Runs frames, with a logic step after each, until every queued event is handled.
    void frames(int at_least = 1)
    {
        for (int i = 0; i < at_least || !gui.queued().empty(); ++i) {
            draw.clear();
            gui.run();
            gui.update();
        }
    }
    // A click (press and release) at the middle of a printed text, e.g. a button's label.
    void click_on(const std::string& label)
    {
        const Recorded_Print* p = draw.find_print(label);
        ASSERT_NE(p, nullptr) << label << " is not drawn";
        const uint16_t x = static_cast<uint16_t>(p->x + 4);
        const uint16_t y = static_cast<uint16_t>(window_h - 1 - (p->y + 8));
        forward(mouse_motion(x, y));
        forward(mouse_button(SDL_MOUSEBUTTONDOWN, 1, x, y));
        forward(mouse_button(SDL_MOUSEBUTTONUP, 1, x, y));
        frames();
    }
    bool on_top() const { return gui.top() == screen.get(); }

    std::vector<Score_Record> records_in_file()
    {
        const std::vector<uint8_t> bytes = read_bytes(dir.file("highscore.dat"));
        std::vector<Score_Record> records;
        EXPECT_TRUE(read_highscore_file(bytes.data(), bytes.size(), records));
        return records;
    }

    Temp_Dir dir;
    uint32_t now_ms = 5000;
    Random_Generator jingle_random; // no jingle player: never drawn from
    std::unique_ptr<Highscore_List> list;
    std::unique_ptr<imgui::HIGHSCORE> screen;
    int games_started = 0;
};

} // namespace

TEST(Highscore_Texts, TimeAndDate)
{
    EXPECT_EQ(imgui::highscore_time_text(754), "12:34");
    EXPECT_EQ(imgui::highscore_time_text(59), "0:59");
    EXPECT_EQ(imgui::highscore_time_text(60), "1:00");
    Score_Record r;
    EXPECT_EQ(imgui::highscore_date_text(r), "-1.-1.-1") << "never stamped";
    r.day = 5;
    r.month = 3;
    r.year = 2009;
    EXPECT_EQ(imgui::highscore_date_text(r), "05.03.2009");
}

// The headers and rows lie on a dark ground of their own: whatever the game shows behind the
// menus (bright pieces, the logo), the panel alone lets it through.
TEST_F(Highscore_Screen, TheListLiesOnADarkGround)
{
    store(300, "second");
    screen->open_list(gui);
    frames(60);
    const Recorded_Print* date = draw.find_print("Date");
    const Recorded_Print* row = draw.find_print("07.03.2009");
    ASSERT_NE(date, nullptr);
    ASSERT_NE(row, nullptr);
    for (const Recorded_Print* p : {date, row}) {
        SCOPED_TRACE(p->text);
        // How much of the frame behind shows through the black quads under the text's middle.
        const float x = static_cast<float>(p->x + 4 * static_cast<int>(p->text.size()));
        const float y = static_cast<float>(p->y + 8);
        float through = 1.0f;
        for (const Recorded_Shape& s : draw.shapes) {
            if (s.primitive != Gui_Primitive::quads || s.color[0] > 0.05f || s.color[1] > 0.05f || s.color[2] > 0.05f)
                continue;
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (const auto& q : s.points) {
                left = std::min(left, q[0]), right = std::max(right, q[0]);
                bottom = std::min(bottom, q[1]), top = std::max(top, q[1]);
            }
            if (left <= x && x <= right && bottom <= y && y <= top)
                through *= 1.0f - s.color[3];
        }
        EXPECT_LE(through, 0.25f);
    }
}

TEST_F(Highscore_Screen, ListShowsTheCurrentVariantBestFirst)
{
    store(100, "first");
    store(300, "second");
    // A record of other rules is stored but never shown.
    Score_Record other = game_record(999);
    other.key.goal += 1;
    list->stored.push_back(other);

    screen->open_list(gui);
    frames();
    ASSERT_TRUE(on_top());
    EXPECT_NE(draw.find_print("HIGHSCORES"), nullptr);
    for (const char* title : {"Name", "Score", "Lines", "Level", "Time", "Date"})
        EXPECT_NE(draw.find_print(title), nullptr) << title;
    const Recorded_Print* first = draw.find_print("300");
    const Recorded_Print* second = draw.find_print("100");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(first->y, second->y) << "the best row is on top";
    EXPECT_EQ(draw.find_print("999"), nullptr);
    EXPECT_NE(draw.find_print("1."), nullptr);
    EXPECT_NE(draw.find_print("2."), nullptr);
    EXPECT_EQ(draw.find_print("3."), nullptr);
    EXPECT_NE(draw.find_print("1:40"), nullptr);
    EXPECT_NE(draw.find_print("07.03.2009"), nullptr);
    EXPECT_NE(draw.find_print("Navigate the List with Cursor Keys,"), nullptr);
    EXPECT_NE(draw.find_print("[PAGEUP|PAGEDOWN] or the mouse scroll wheel."), nullptr);
    EXPECT_EQ(draw.find_print("Please type a short comment or just press [Enter] to save."), nullptr)
        << "no comment entry without a game";
}

TEST_F(Highscore_Screen, CommentTypedAfterAGameIsStored)
{
    store(300);
    store(100);
    const std::vector<uint8_t> before = read_bytes(dir.file("highscore.dat"));
    // A letter bound to a menu key types as a letter and moves nothing.
    profiles_and_settings().current_profile().current_binding_set().bindings[bind_ui_down] =
        InputEvent::from_sdl_event(key_down(SDLK_g));

    list->enter_score(game_record(200));
    screen->open_entry(gui);
    frames();
    ASSERT_TRUE(on_top());
    EXPECT_EQ(screen->selected, 1) << "the new entry starts selected";
    EXPECT_TRUE(screen->comment_entry.visible);
    EXPECT_NE(draw.find_print("Please type a short comment or just press [Enter] to save."), nullptr);
    EXPECT_NE(draw.find_print("Press [Esc] twice to discard this Highscore."), nullptr);
    EXPECT_NE(draw.find_print("ok"), nullptr);
    EXPECT_NE(draw.find_print("chancel"), nullptr);
    const Recorded_Print* row = draw.find_print("200");
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->color[2], 0.3f) << "the unstored record stands out";

    // The mouse over "repeat" while typing moves nothing: Return belongs to the entry.
    const Recorded_Print* repeat = draw.find_print("repeat");
    ASSERT_NE(repeat, nullptr);
    forward(mouse_motion(static_cast<uint16_t>(repeat->x + 4), static_cast<uint16_t>(window_h - 1 - repeat->y - 8)));
    type("gg");
    forward_key(SDLK_DOWN);
    frames();
    EXPECT_EQ(screen->comment_entry.text, "gg");
    EXPECT_EQ(screen->selected, 1);
    EXPECT_EQ(read_bytes(dir.file("highscore.dat")), before) << "nothing stored before Return";

    forward_key(SDLK_RETURN);
    frames(3);
    EXPECT_FALSE(screen->comment_entry.visible);
    EXPECT_EQ(games_started, 0);
    EXPECT_TRUE(on_top()) << "the list stays";
    EXPECT_EQ(screen->selected, 1) << "still pointing at the new entry";
    const std::vector<Score_Record> records = records_in_file();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].score, 200);
    EXPECT_STREQ(records[2].name, "Ann");
    EXPECT_EQ(records[2].day, 7);
    EXPECT_EQ(std::memcmp(records[2].comment, "gg", 3), 0);
    for (size_t i = 3; i < sizeof records[2].comment; ++i)
        ASSERT_EQ(records[2].comment[i], 0) << "the comment's tail is zero";
    ASSERT_EQ(list->shown.size(), 3u);
    EXPECT_EQ(draw.find_print("200")->color[2], 1.0f) << "stored now";

    // Escape leaves; the record stays stored, and only once.
    forward_key(SDLK_ESCAPE);
    frames();
    EXPECT_FALSE(on_top());
    EXPECT_EQ(records_in_file().size(), 3u);
}

TEST_F(Highscore_Screen, AnEmptyCommentIsAValidComment)
{
    list->enter_score(game_record(50));
    screen->open_entry(gui);
    frames();
    forward_key(SDLK_RETURN);
    frames();
    const std::vector<Score_Record> records = records_in_file();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].comment[0], 0);
    EXPECT_EQ(screen->selected, 0);
}

TEST_F(Highscore_Screen, EscapeTwiceDiscardsTheRecord)
{
    store(300);
    const std::vector<uint8_t> before = read_bytes(dir.file("highscore.dat"));
    list->enter_score(game_record(400));
    screen->open_entry(gui);
    frames();
    EXPECT_EQ(screen->selected, 0) << "a new best opens at place 1";
    type("no");

    forward_key(SDLK_ESCAPE);
    frames();
    EXPECT_FALSE(screen->comment_entry.visible) << "the first Escape hides the entry";
    EXPECT_TRUE(on_top());
    EXPECT_EQ(list->shown.size(), 2u);
    EXPECT_TRUE(sounds.played.empty() || sounds.played.back() != 2);

    forward_key(SDLK_ESCAPE);
    frames();
    EXPECT_FALSE(on_top()) << "the second one leaves";
    EXPECT_EQ(sounds.played.back(), 2);
    EXPECT_EQ(list->shown.size(), 1u) << "the record is dropped from the list";
    EXPECT_FALSE(list->entry_waiting());
    reopen_files(); // the program's end saves the list once more
    EXPECT_EQ(read_bytes(dir.file("highscore.dat")), before);
}

// The program ends at some point of the comment entry: a record whose comment is being typed is
// stored with what was typed, the keys that still wait for a frame included (the Gui takes one
// event a frame); one the player began to discard (the entry's Escape) or stored already is
// not stored again.
TEST_F(Highscore_Screen, AnEndWhileTheCommentIsTypedStoresTheRecordWithIt)
{
    struct Case {
        const char* name;
        std::vector<int32_t> keys;          // after typing "so far", each taken by its frame
        std::string waiting;                // typed, then keys waiting for frames at the end
        std::vector<int32_t> waiting_keys;  // after those, waiting as well
        std::vector<std::string> comments;  // in the file after the end, in order
    };
    const Case cases[] = {
        {"typing", {}, "", {}, {"old", "so far"}},
        {"typing, then Backspace", {SDLK_BACKSPACE}, "", {}, {"old", "so fa"}},
        {"keys waiting for their frames", {}, " ok", {}, {"old", "so far ok"}},
        {"Return already taken", {SDLK_RETURN}, "", {}, {"old", "so far"}},
        {"Return waiting, and a key after it", {}, "", {SDLK_RETURN, SDLK_x}, {"old", "so far"}},
        {"the entry's Escape", {SDLK_ESCAPE}, "", {}, {"old"}},
        {"Escape waiting", {}, "!", {SDLK_ESCAPE}, {"old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.file("highscore.dat"));
        reopen_files();
        store(300, "old");
        list->enter_score(game_record(200));
        screen->open_entry(gui);
        frames();
        type("so far");
        for (int32_t key : c.keys)
            forward_key(key);
        frames();
        type(c.waiting);
        for (int32_t key : c.waiting_keys)
            forward_key(key);
        screen->store_typed_comment(gui);
        list.reset(); // the program's end saves the list once more
        std::vector<std::string> comments;
        for (const Score_Record& r : records_in_file())
            comments.emplace_back(r.comment);
        EXPECT_EQ(comments, c.comments);
        gui.remove(screen.get());
        frames(); // the keys left in the queue go to no menu
        reopen_files();
    }
}

TEST_F(Highscore_Screen, LeavingByAButtonWithoutACommentDropsTheRecord)
{
    for (const char* button : {"close", "repeat"}) {
        SCOPED_TRACE(button);
        gui.show();
        gui.set_fade(1.0f);
        list->enter_score(game_record(400));
        screen->open_entry(gui);
        frames();
        forward_key(SDLK_ESCAPE);
        frames();
        ASSERT_TRUE(on_top());
        click_on(button);
        EXPECT_FALSE(on_top());
        EXPECT_FALSE(list->entry_waiting());
        EXPECT_TRUE(list->shown.empty());
        EXPECT_TRUE(list->stored.empty());
    }
    reopen_files(); // the save at the program's end: the page lists nothing
    const std::vector<uint8_t> page = read_bytes(dir.file("highscore.html"));
    EXPECT_EQ(std::string(page.begin(), page.end()).find("400"), std::string::npos);
}

struct Navigation_Case {
    const char* name;
    int count;
    std::vector<SDL_Event> keys;
    int32_t selected;
    int32_t first_visible;
};

TEST_F(Highscore_Screen, KeysAndWheelMoveTheSelectionAndTheListFollows)
{
    const SDL_Event home = key_down(SDLK_HOME), end = key_down(SDLK_END), up = key_down(SDLK_UP),
                    down = key_down(SDLK_DOWN), page_up = key_down(SDLK_PAGEUP), page_down = key_down(SDLK_PAGEDOWN),
                    wheel_up = wheel(SDL_BUTTON_WHEELUP), wheel_down = wheel(SDL_BUTTON_WHEELDOWN);
    const std::vector<SDL_Event> ten_down(10, down);
    const Navigation_Case cases[] = {
        {"empty list stays valid", 0, {end, down, page_down, up, home, wheel_down}, 0, 0},
        {"one entry", 1, {down, page_down, end, wheel_down}, 0, 0},
        {"one below the last visible row scrolls by one", 30, ten_down, 10, 1},
        {"end, then up", 30, {end, up}, 28, 20},
        {"page down stops at the last", 30, {page_down, page_down, page_down, page_down}, 29, 20},
        {"page up stops at the first", 30, {end, page_up, page_up, page_up, page_up}, 0, 0},
        {"page up above the first visible row", 30, {end, page_up}, 19, 19},
        {"up from the first", 30, {up}, 0, 0},
        {"the wheel pages", 30, {wheel_down, wheel_down, wheel_up}, 10, 10},
        {"home", 30, {end, home}, 0, 0},
    };
    for (const Navigation_Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->stored.clear();
        for (int i = 0; i < c.count; ++i) {
            Score_Record r = game_record(1000 - i);
            r.entry_time = i;
            list->stored.push_back(r);
        }
        screen->open_list(gui);
        frames();
        for (const SDL_Event& key : c.keys)
            forward(key);
        frames();
        EXPECT_EQ(screen->selected, c.selected);
        EXPECT_EQ(screen->first_visible, c.first_visible);
        // The rows drawn are the ten from the first visible one.
        if (c.count > 0) {
            EXPECT_NE(draw.find_print(std::to_string(c.first_visible + 1) + "."), nullptr);
            EXPECT_EQ(draw.find_print(std::to_string(c.first_visible + 11) + "."), nullptr);
        }
    }
}

TEST_F(Highscore_Screen, TheScrollBarMovesTheRowsAwayFromTheSelection)
{
    for (int i = 0; i < 30; ++i) {
        Score_Record r = game_record(1000 - i);
        r.entry_time = i;
        list->stored.push_back(r);
    }
    screen->open_list(gui);
    frames();
    // The thumb: the scroll bar's quad in its resting colour.
    const Recorded_Shape* thumb = nullptr;
    for (const Recorded_Shape& shape : draw.shapes)
        if (shape.primitive == Gui_Primitive::quads && shape.color == std::array<float, 4>{0.5f, 0.5f, 1.0f, 0.6f})
            thumb = &shape;
    ASSERT_NE(thumb, nullptr);
    const uint16_t x = static_cast<uint16_t>((thumb->points[0][0] + thumb->points[2][0]) / 2);
    const uint16_t y = static_cast<uint16_t>(window_h - 1 - (thumb->points[0][1] + thumb->points[2][1]) / 2);
    forward(mouse_motion(x, y));
    // Half the track down: half the rows (the track is 10 rows less 8 pixels high).
    forward(mouse_motion(x, y, SDL_BUTTON_LMASK, 0, 76));
    forward(mouse_button(SDL_MOUSEBUTTONUP, 1, x, y));
    frames(3);
    EXPECT_EQ(screen->first_visible, 15);
    EXPECT_EQ(screen->selected, 0) << "the selection stays";
    EXPECT_NE(draw.find_print("16."), nullptr);
    EXPECT_EQ(draw.find_print("1."), nullptr);
    // A key brings the selection back into view.
    forward_key(SDLK_DOWN);
    frames();
    EXPECT_EQ(screen->selected, 1);
    EXPECT_EQ(screen->first_visible, 1);
}

TEST_F(Highscore_Screen, DetailsOfTheSelectedEntry)
{
    store(300, "well played");
    store(100, "meh");
    screen->open_list(gui);
    frames();
    EXPECT_EQ(draw.find_print("Score: 300"), nullptr) << "closed at first";

    forward_key(SDLK_RETURN);
    frames();
    EXPECT_TRUE(screen->details_open);
    for (const char* text : {"Score: 300", "Lines: 30", "Time : 1:40", "Level: 7", "Cubes: 100", "Squares4x4: 2",
                             "Squares4x8: 0", "Squares8x8: 0", "Comment: well played"})
        EXPECT_NE(draw.find_print(text), nullptr) << text;
    EXPECT_EQ(games_started, 0) << "the select key went to the list, not to a button";

    // A click on the second row selects it; a second click closes the details.
    click_on("2.");
    EXPECT_EQ(screen->selected, 1);
    EXPECT_NE(draw.find_print("Comment: meh"), nullptr);
    click_on("2.");
    EXPECT_FALSE(screen->details_open);
    EXPECT_EQ(draw.find_print("Comment: meh"), nullptr);
}

TEST_F(Highscore_Screen, TextsWithoutAnEndAreReadWithinTheirFields)
{
    Score_Record r = game_record(10);
    std::memset(r.name, 'N', sizeof r.name);
    std::memset(r.comment, 'C', sizeof r.comment);
    list->stored.push_back(r);
    screen->open_list(gui);
    screen->details_open = 1;
    frames();
    EXPECT_NE(draw.find_print(std::string(sizeof r.name, 'N')), nullptr) << "16 bytes, not one more";
    // The comment's lines as printed, from its label on: every byte of the field once.
    std::string comment;
    bool in_comment = false;
    for (const Recorded_Print& p : draw.prints) {
        if (p.text.rfind("Comment: ", 0) == 0) {
            in_comment = true;
            comment += p.text.substr(9);
        } else if (in_comment && !p.text.empty() && p.text.find_first_not_of('C') == std::string::npos) {
            comment += p.text;
        }
    }
    EXPECT_EQ(comment, std::string(sizeof r.comment, 'C'));
}

TEST_F(Highscore_Screen, EmptyListShowsHeadersAndHelpOnly)
{
    Log_Capture log;
    screen->open_list(gui);
    forward_key(SDLK_RETURN); // details of nothing
    frames();
    EXPECT_NE(draw.find_print("Name"), nullptr);
    EXPECT_NE(draw.find_print("to upload a highscore. [ESC] to exit."), nullptr);
    EXPECT_EQ(draw.find_print("1."), nullptr);
    EXPECT_EQ(draw.find_print("Score: "), nullptr);
    click_on("refresh");
    EXPECT_TRUE(on_top());
    EXPECT_NE(log.out.find("\nthe online highscore list is not available"), std::string::npos);
}

TEST_F(Highscore_Screen, ButtonsRepeatCloseUploadRefresh)
{
    store(300);
    const std::vector<uint8_t> before = read_bytes(dir.file("highscore.dat"));
    {
        SCOPED_TRACE("without the score server's hooks upload and refresh log a line and stay");
        Log_Capture log;
        screen->open_list(gui);
        frames(2);
        click_on("upload");
        click_on("refresh");
        EXPECT_TRUE(on_top());
        EXPECT_NE(log.out.find("\nno highscore to upload"), std::string::npos);
        EXPECT_NE(log.out.find("\nthe online highscore list is not available"), std::string::npos);
        EXPECT_EQ(read_bytes(dir.file("highscore.dat")), before);
    }
    {
        SCOPED_TRACE("refresh stays; upload hands over the selected record, then leaves");
        std::vector<int32_t> uploaded;
        int refreshed = 0;
        screen->upload = [&uploaded](const Score_Record& r) { uploaded.push_back(r.score); };
        screen->refresh = [&refreshed] { ++refreshed; };
        click_on("refresh");
        EXPECT_EQ(refreshed, 1);
        EXPECT_TRUE(on_top());
        click_on("upload");
        EXPECT_EQ(uploaded, std::vector<int32_t>{300});
        EXPECT_FALSE(on_top());
        EXPECT_EQ(read_bytes(dir.file("highscore.dat")), before);
        screen->upload = nullptr;
        screen->refresh = nullptr;
        screen->open_list(gui);
        frames(2);
    }
    {
        SCOPED_TRACE("close");
        click_on("close");
        EXPECT_FALSE(on_top());
        EXPECT_FALSE(screen->active);
        EXPECT_EQ(games_started, 0);
        EXPECT_TRUE(gui.is_visible());
    }
    {
        SCOPED_TRACE("repeat");
        input_mode.repeats.clear();
        screen->open_list(gui);
        frames(2);
        click_on("repeat");
        EXPECT_FALSE(on_top());
        EXPECT_FALSE(screen->active);
        EXPECT_EQ(games_started, 1);
        EXPECT_FALSE(gui.is_visible()) << "the menus hide for the game";
        ASSERT_FALSE(input_mode.repeats.empty());
        EXPECT_EQ(input_mode.repeats.back(), (std::pair<int, int>{0, 0})) << "no key repeat in a game";
    }
    {
        SCOPED_TRACE("a button chosen with the keys after the mouse moved over it");
        gui.show();
        screen->open_list(gui);
        frames(20); // the menus slide in while the Gui fades in
        const Recorded_Print* close = draw.find_print("close");
        ASSERT_NE(close, nullptr);
        forward(mouse_motion(static_cast<uint16_t>(close->x + 4), static_cast<uint16_t>(window_h - 1 - close->y - 8)));
        forward_key(SDLK_RETURN);
        frames();
        EXPECT_FALSE(on_top());
    }
    EXPECT_EQ(read_bytes(dir.file("highscore.dat")), before);
}

TEST_F(Highscore_Screen, OpenedForAGameWithoutAWaitingRecordShowsTheList)
{
    store(300);
    screen->open_entry(gui);
    frames();
    EXPECT_TRUE(on_top());
    EXPECT_FALSE(screen->comment_entry.visible);
    // Opening twice keeps one entry on the stack.
    screen->open_list(gui);
    EXPECT_EQ(std::count(gui.stack().begin(), gui.stack().end(), screen.get()), 1);

    // A menu that pushes the screen itself has the list selected first: an entered record that
    // was left unstored is gone, the best entry selected.
    store(100);
    list->enter_score(game_record(50));
    screen->open_entry(gui);
    frames();
    forward_key(SDLK_ESCAPE); // hides the entry
    forward_key(SDLK_END);
    frames();
    EXPECT_EQ(screen->selected, 2);
    gui.pop();
    screen->select_list();
    gui.push(screen.get());
    frames();
    EXPECT_EQ(screen->selected, 0);
    EXPECT_EQ(list->shown.size(), 2u);
    EXPECT_FALSE(screen->comment_entry.visible);
}

TEST_F(Highscore_Screen, EveryButtonIsReachedFromTheKeyboard)
{
    store(300);
    store(200);
    struct Case {
        const char* name;
        std::vector<int32_t> keys;
        int uploads, refreshes, games;
        bool stays;
    };
    // The help says Enter opens the details and uploads: Enter twice uploads the selected entry.
    const Case cases[] = {
        {"Enter opens the details, Enter again uploads", {SDLK_RETURN, SDLK_RETURN}, 1, 0, 0, false},
        {"right to upload", {SDLK_RIGHT, SDLK_RETURN}, 1, 0, 0, false},
        {"right twice to repeat", {SDLK_RIGHT, SDLK_RIGHT, SDLK_RETURN}, 0, 0, 1, false},
        {"right three times to refresh", {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RETURN}, 0, 1, 0, true},
        {"left round to close", {SDLK_LEFT, SDLK_RETURN}, 0, 0, 0, false},
        {"down gives the list the keys back", {SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN}, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int uploads = 0, refreshes = 0;
        games_started = 0;
        screen->upload = [&uploads](const Score_Record&) { ++uploads; };
        screen->refresh = [&refreshes] { ++refreshes; };
        gui.show();
        screen->open_list(gui);
        frames(2);
        for (int32_t key : c.keys) {
            forward_key(key);
            frames();
        }
        EXPECT_EQ(uploads, c.uploads);
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(games_started, c.games);
        EXPECT_EQ(on_top(), c.stays);
        screen->upload = nullptr;
        screen->refresh = nullptr;
    }
}

// A button highlighted by the keys shows its tooltip inside the window, over none of the list's
// rows, the details, the buttons or the help lines; "close" takes its tooltip away when Right
// moves on into the list.
TEST_F(Highscore_Screen, AKeyboardHighlightedButtonsTooltipCoversNothingToRead)
{
    store(300);
    gui.show();
    screen->open_list(gui);
    // The pointer last moved in the lower left corner, far from the buttons.
    forward(mouse_motion(5, window_h - 5));
    frames(2);
    forward_key(SDLK_RETURN); // the details of the selected record open under the list, "upload" highlighted
    frames(2);
    const char* const labels[] = {"upload", "repeat", "refresh", "close"};
    for (const char* label : labels) {
        SCOPED_TRACE(label);
        if (label != labels[0])
            forward_key(SDLK_RIGHT);
        frames(60);
        ASSERT_NE(draw.find_print(label), nullptr);
        ASSERT_FALSE(gui.tooltip().text.empty());
        const Recorded_Shape* box = nullptr;
        for (const Recorded_Shape& s : draw.shapes)
            if (s.primitive == Gui_Primitive::quads && s.color[0] == 1.0f && s.color[1] == 1.0f && s.color[2] == 0.3f)
                box = &s;
        ASSERT_NE(box, nullptr) << "the tooltip shows";
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const auto& p : box->points) {
            left = std::min(left, p[0]), right = std::max(right, p[0]);
            bottom = std::min(bottom, p[1]), top = std::max(top, p[1]);
        }
        EXPECT_GE(left, 0.0f);
        EXPECT_LE(right, static_cast<float>(window_w));
        EXPECT_GE(bottom, 0.0f);
        EXPECT_LE(top, static_cast<float>(window_h));
        // Every print of the screen but the tooltip's own lines lies clear of it.
        const std::vector<std::string>& own = gui.tooltip().lines;
        for (const Recorded_Print& p : draw.prints) {
            if (std::find(own.begin(), own.end(), p.text) != own.end())
                continue;
            const float text_right = static_cast<float>(p.x + 8 * static_cast<int>(p.text.size()));
            const bool apart = text_right <= left || static_cast<float>(p.x) >= right ||
                               static_cast<float>(p.y + 16) <= bottom || static_cast<float>(p.y) >= top;
            EXPECT_TRUE(apart) << "over \"" << p.text << "\"";
        }
    }
    forward_key(SDLK_RIGHT); // from "close" on into the list
    frames(60);
    EXPECT_EQ(gui.tooltip().text, "");
    EXPECT_EQ(draw.find_print("close highscore list and return to menu"), nullptr);
}
