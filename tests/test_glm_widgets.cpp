// The retained-mode widgets driven by scripted SDL events, step by step and frame by frame,
// drawing through a recorder with a fixed-metric font.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Gui_Recorder.h"
#include "Test_Events.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Glm_Message_Box.h"
#include "gui/Glm_Widget_Input.h"
#include "gui/Glm_Widget_Learn.h"

namespace {

// Builds a key press that carries the typed character in keysym.unicode and a modifier mask; the
// cases below pass unicode 0 for keys that type nothing, such as the arrows, Home and End.
SDL_Event typed(int32_t sym, uint16_t unicode, int32_t mod = 0)
{
    SDL_Event e = key_down(sym);
    e.key.keysym.unicode = unicode;
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    return e;
}

// A widget menu system in a 640 x 480 window, drawing into a recorder.
struct Widgets {
    // Sets the window frame to 640 x 480 and points the system at the recorder before any step or
    // frame, so everything drawn afterwards lands in draw.
    Widgets()
    {
        system.set_frame(0, 0, 640, 480, "test");
        system.gfx = &draw;
    }
    // Runs n updates; the fade of a box and the deferred callbacks in the tests below move on once
    // per update, so counts of steps are counts of these calls.
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            system.update();
    }
    // Clears the recorder first, so find_print and prints see only this frame; alpha 1.0 draws at
    // full opacity.
    void frame()
    {
        draw.clear();
        system.draw(font, 1.0f);
    }
    // Hands the event to the system; true when it was consumed.
    bool send(SDL_Event e)
    {
        // Consumption shows as handle_event setting the event's type to 0, as the counting widget
        // below does; taking the event by value leaves the caller's copy untouched.
        system.handle_event(e);
        return e.type == 0;
    }
    // Moves onto the item and clicks it.
    void click(const Glm_Item_Base& item)
    {
        // Aims at the item's centre from its laid-out x, y, w and h; sends only motion and a
        // press, so a test that wants the release sends it itself.
        const uint16_t x = static_cast<uint16_t>(item.x + item.w / 2), y = static_cast<uint16_t>(item.y + item.h / 2);
        send(mouse_motion(x, y));
        send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
    }
    // Steps until the newest box has grown open, drawing each frame (drawing lays it out).
    void open_box()
    {
        // Sixty steps, each followed by a frame; the tests rely on the box being open and its
        // buttons placed after this.
        for (int i = 0; i < 60; ++i) {
            steps(1);
            frame();
        }
    }

    Glm_Menu_System system;
    Recording_Draw draw;
    // Fixed-metric font: the input test below counts 8 pixels per character.
    Fixed_Font font;
};

} // namespace

TEST(Glm_Widgets, BaseHasVirtualDestructor)
{
    // The menu system deletes its boxes through the base pointer.
    EXPECT_TRUE(std::has_virtual_destructor_v<Glm_Widget>);
}

// One editing scenario: the text that start begins with, keys fed in order, then the expected
// text, cursor index and visibility, and the texts handed to on_enter.
struct Entry_Case {
    const char* name;
    std::string start;
    std::vector<SDL_Event> keys;
    std::string text;
    int cursor;
    bool visible;
    std::vector<std::string> entered;
};

TEST(Glm_Widget_Input, KeysEditTheText)
{
    // Worked case "home end": start leaves the cursor after "abc" at 3, Home moves it to 0, x
    // gives "xabc" with cursor 1, End moves it to 4 and y gives "xabcy" with cursor 5. Unicode
    // values up to 0xFF insert one byte; control characters and values above 0xFF insert nothing.
    const Entry_Case cases[] = {
        {"typing", "", {typed(SDLK_a, 'a'), typed(SDLK_b, 'b')}, "ab", 2, true, {}},
        {"left then insert", "ac", {typed(SDLK_LEFT, 0), typed(SDLK_b, 'b')}, "abc", 2, true, {}},
        {"home end", "abc", {typed(SDLK_HOME, 0), typed(SDLK_x, 'x'), typed(SDLK_END, 0), typed(SDLK_y, 'y')}, "xabcy", 5,
         true, {}},
        {"backspace at 0", "ab", {typed(SDLK_HOME, 0), typed(SDLK_BACKSPACE, 8)}, "ab", 0, true, {}},
        {"backspace", "ab", {typed(SDLK_BACKSPACE, 8)}, "a", 1, true, {}},
        {"delete at end", "ab", {typed(SDLK_DELETE, 127)}, "ab", 2, true, {}},
        {"delete", "ab", {typed(SDLK_HOME, 0), typed(SDLK_DELETE, 127)}, "b", 0, true, {}},
        {"right stops at end", "a", {typed(SDLK_RIGHT, 0), typed(SDLK_RIGHT, 0)}, "a", 1, true, {}},
        {"left stops at 0", "a", {typed(SDLK_LEFT, 0), typed(SDLK_LEFT, 0)}, "a", 0, true, {}},
        {"latin-1 byte", "", {typed(SDLK_WORLD_92, 0xFC)}, "\xFC", 1, true, {}},
        {"control char inserts nothing", "", {typed(SDLK_j, 10)}, "", 0, true, {}},
        {"beyond latin-1 inserts nothing", "", {typed(SDLK_a, 0x20AC)}, "", 0, true, {}},
        {"return hands the text on", "hi", {typed(SDLK_RETURN, 13)}, "hi", 2, false, {"hi"}},
        {"escape hides silently", "hi", {typed(SDLK_ESCAPE, 27)}, "hi", 2, false, {}},
        {"hidden takes nothing", "", {typed(SDLK_ESCAPE, 27), typed(SDLK_a, 'a')}, "", 0, false, {}},
    };
    for (const Entry_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh widget per case, so no text, cursor or visibility carries over from the case
        // before.
        Glm_Widget_Input input;
        std::vector<std::string> entered;
        input.on_enter = [&](const std::string& t) { entered.push_back(t); };
        // start puts the cursor at the end of the text, as the backspace case shows: "ab" loses
        // its b.
        input.start(c.start);
        for (SDL_Event e : c.keys)
            input.handle_event(e);
        EXPECT_EQ(input.text, c.text);
        EXPECT_EQ(input.cursor, c.cursor);
        EXPECT_EQ(input.visible != 0, c.visible);
        EXPECT_EQ(entered, c.entered);
    }
}

TEST(Glm_Widget_Input, ConsumesKeysButNotPaste)
{
    Glm_Widget_Input input;
    int pastes = 0;
    input.clipboard = [&] {
        ++pastes;
        return std::string("xy");
    };
    input.start("ab");
    SDL_Event key = typed(SDLK_a, 'a');
    input.handle_event(key);
    EXPECT_EQ(key.type, 0) << "a key press is consumed";
    SDL_Event release = key_up(SDLK_a);
    input.handle_event(release);
    EXPECT_EQ(release.type, 0) << "a key release is consumed while visible";
    SDL_Event control_char = typed(SDLK_j, 10);
    input.handle_event(control_char);
    EXPECT_EQ(control_char.type, 0);

    // Trace: typing a after "ab" gave "aba" with cursor 3; with the cursor moved to 1, Ctrl+V
    // inserts "xy" to give "axyba" and cursor 3, then Shift+Insert inserts again at 3 for
    // "axyxyba" and cursor 5.
    input.cursor = 1;
    SDL_Event paste = typed(SDLK_v, 'v', KMOD_LCTRL);
    input.handle_event(paste);
    EXPECT_EQ(paste.type, SDL_KEYDOWN) << "Ctrl+V is left for others";
    EXPECT_EQ(input.text, "axyba");
    EXPECT_EQ(input.cursor, 3);
    SDL_Event shift_insert = typed(SDLK_INSERT, 0, KMOD_RSHIFT);
    input.handle_event(shift_insert);
    EXPECT_EQ(input.text, "axyxyba");
    EXPECT_EQ(input.cursor, 5);
    SDL_Event other_ctrl = typed(SDLK_c, 'c', KMOD_RCTRL);
    input.handle_event(other_ctrl);
    EXPECT_EQ(input.text, "axyxyba");
    // Only Ctrl+V and Shift+Insert ask the clipboard; Ctrl+C changes nothing and makes no call.
    EXPECT_EQ(pastes, 2);
}

TEST(Glm_Widget_Input, DrawsTextAndCursorAtTheCursor)
{
    Glm_Widget_Input input;
    Recording_Draw draw;
    Fixed_Font font;
    input.gfx = &draw;
    input.x = 100;
    input.y = 50;
    input.start("abcd");
    SDL_Event left = typed(SDLK_LEFT, 0);
    // Left moves the cursor from 4 to 3, so the one recorded shape, the cursor, starts three
    // 8-pixel characters right of x = 100.
    input.handle_event(left);
    input.draw(font, 1.0f);
    ASSERT_NE(draw.find_print("abcd"), nullptr);
    EXPECT_EQ(draw.find_print("abcd")->x, 100);
    ASSERT_EQ(draw.shapes.size(), 1u);
    EXPECT_FLOAT_EQ(draw.shapes[0].points[0][0], 100.0f + 3 * 8);
    EXPECT_FLOAT_EQ(input.w, 4 * 8 + 5.0f); // pad = ceil(0.3 x 16)
    draw.clear();
    // At alpha 0.04 the widget prints nothing at all.
    input.draw(font, 0.04f);
    EXPECT_TRUE(draw.prints.empty()) << "nothing below alpha 0.05";
}

TEST(Glm_Widgets, RoundedRectGeometry)
{
    // Each rounded corner is drawn with n segments, giving 4(n + 1) points, which equals 8 + 4(n -
    // 1); the first point is where the top edge starts one radius in, at (15, 20).
    for (int n : {1, 2, 10}) {
        SCOPED_TRACE(n);
        Recording_Draw draw;
        draw.begin(Gui_Primitive::polygon);
        emit_rounded_rect(draw, 10, 20, 110, 80, 5, n);
        const auto& p = draw.shapes[0].points;
        ASSERT_EQ(p.size(), static_cast<size_t>(8 + 4 * (n - 1)));
        EXPECT_FLOAT_EQ(p[0][0], 15.0f);
        EXPECT_FLOAT_EQ(p[0][1], 20.0f);
        // Symmetric about the centre (60, 50): point k and point k + half are opposite.
        const size_t half = p.size() / 2;
        for (size_t k = 0; k < half; ++k) {
            EXPECT_NEAR(p[k][0] + p[k + half][0], 120.0f, 1e-3f);
            EXPECT_NEAR(p[k][1] + p[k + half][1], 100.0f, 1e-3f);
        }
    }
    // The tab's outline has 26 points and ends on the point where it began.
    Recording_Draw tab;
    emit_rounded_tab(tab, 0, 0, 50, 20, 4);
    const auto& t = tab.shapes[0].points;
    ASSERT_EQ(t.size(), 8u + 2u * 9u);
    EXPECT_EQ(t.front(), t.back());
}

TEST(Glm_Menu_System, ModalBoxTakesEveryEventUntilItHasFaded)
{
    Widgets w;
    // Counts every event it sees and consumes it, so send reports true while this widget alone
    // receives events.
    struct Counting_Widget : Glm_Widget {
        void handle_event(SDL_Event& e) override
        {
            ++seen;
            e.type = 0;
        }
        int seen = 0;
    } behind;
    w.system.top = &behind;
    EXPECT_TRUE(w.send(mouse_motion(5, 5)));
    EXPECT_EQ(behind.seen, 1);

    int calls = 0;
    w.system.ask_text("name?", [&](const std::string&) { ++calls; });
    w.open_box();
    // With the box up, neither a click nor a function key reaches the widget behind, yet both are
    // consumed.
    EXPECT_TRUE(w.send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5)));
    EXPECT_TRUE(w.send(key_down(SDLK_F1)));
    EXPECT_EQ(behind.seen, 1) << "nothing reaches the widget behind a box";

    EXPECT_TRUE(w.send(typed(SDLK_ESCAPE, 27)));
    int steps = 0;
    // Counts updates until the faded box is removed, capped at 100 so a box that never closes
    // fails the check instead of looping for ever.
    while (w.system.has_boxes() && steps < 100) {
        w.steps(1);
        ++steps;
    }
    // Alpha falls by a factor of 0.9 a step: from 1 to 0.05 takes 29 steps.
    EXPECT_NEAR(steps, 29, 1);
    EXPECT_EQ(calls, 0) << "Escape closes without the callback";
    // Once the box is gone, events reach top again.
    w.send(mouse_motion(5, 5));
    EXPECT_EQ(behind.seen, 2);
}

TEST(Glm_Menu_System, TopMayBeAbsent)
{
    Widgets w;
    // With no top widget and no box, nothing consumes the key, and an update and a frame still
    // run.
    EXPECT_FALSE(w.send(key_down(SDLK_a)));
    w.steps(1);
    w.frame();
}

TEST(Glm_Menu_System, AskTextCallsBackOnceAfterReturnOrOk)
{
    // The same question answered two ways: Return typed into the input, and a click on button1.
    for (const bool by_click : {false, true}) {
        SCOPED_TRACE(by_click ? "ok clicked" : "Return");
        Widgets w;
        std::vector<std::string> got;
        w.system.ask_text("your name", [&](const std::string& t) { got.push_back(t); });
        w.open_box();
        // The only box is the front widget; the cast holds because ask_text opened a message box.
        auto& box = static_cast<Glm_Message_Box&>(*w.system.widgets.front());
        w.send(typed(SDLK_b, 'b'));
        w.send(typed(SDLK_o, 'o'));
        if (by_click) {
            w.click(box.button1);
        } else {
            w.send(typed(SDLK_RETURN, 13));
        }
        EXPECT_TRUE(got.empty()) << "the callback runs from the next update";
        w.steps(1);
        EXPECT_EQ(got, std::vector<std::string>{"bo"});
        // Forty more updates fade and remove the box without a second call.
        w.steps(40);
        EXPECT_EQ(got.size(), 1u);
        EXPECT_FALSE(w.system.has_boxes());
    }
}

TEST(Glm_Menu_System, CancelNeverCallsBack)
{
    Widgets w;
    int calls = 0;
    w.system.ask_text("your name", [&](const std::string&) { ++calls; });
    w.open_box();
    // Clicking button2, the cancel button, closes the box with no callback.
    w.click(static_cast<Glm_Message_Box&>(*w.system.widgets.front()).button2);
    w.steps(40);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(w.system.has_boxes());
}

TEST(Glm_Menu_System, ShowMessageAcceptsWithReturnOnly)
{
    struct Key_Case {
        int32_t sym;
        int calls;
    };
    // Return accepts with one call; Escape closes with none.
    for (const Key_Case& c : {Key_Case{SDLK_RETURN, 1}, Key_Case{SDLK_ESCAPE, 0}}) {
        SCOPED_TRACE(c.sym);
        Widgets w;
        int calls = 0;
        w.system.show_message("update?\nnow", "yes", "no", [&] { ++calls; });
        w.open_box();
        // Two lines, one radius from the left, the first below the top.
        auto& box = static_cast<Glm_Message_Box&>(*w.system.widgets.front());
        // The first message line starts one radius in from the box's left edge; the line after the
        // newline is printed at the smaller y.
        const Recorded_Print* first = w.draw.find_print("update?");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->x, static_cast<int>(box.x + box.radius));
        EXPECT_LT(w.draw.find_print("now")->y, first->y);
        w.send(key_down(c.sym));
        w.steps(40);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(Glm_Menu_System, AMessageWiderThanTheWindowIsWrappedInsideIt)
{
    Widgets w;
    // Narrows the window to 240 pixels so the second message line cannot fit on one line.
    w.system.set_frame(0, 0, 240, 480, "narrow");
    const std::string wide = "a message of many words that is much wider than the narrow window";
    w.system.show_message("  kept as it is\n" + wide, "yes", "no", nullptr);
    w.open_box();
    auto& box = static_cast<Glm_Message_Box&>(*w.system.widgets.front());
    EXPECT_GE(box.x, 0.0f);
    EXPECT_LE(box.x + box.w, 240.0f);
    ASSERT_GT(box.lines.size(), 2u);
    EXPECT_EQ(box.lines.front(), "  kept as it is") << "a line that fits stays as it is";
    std::string joined;
    for (size_t k = 1; k < box.lines.size(); ++k) {
        EXPECT_LE(w.font.text_width(box.lines[k]), box.w - 2.0f * box.radius) << box.lines[k];
        // The lines after the first, rejoined with single spaces, must give the long line back, so
        // wrapping breaks only at spaces and loses no word.
        joined += (k > 1 ? " " : "") + box.lines[k];
    }
    EXPECT_EQ(joined, wide);
    // Every recorded print, buttons included, must lie within 0 to 240.
    for (const Recorded_Print& p : w.draw.prints) {
        EXPECT_GE(p.x, 0) << p.text;
        EXPECT_LE(p.x + w.font.text_width(p.text), 240) << p.text;
    }
}

TEST(Glm_Menu_System, BoxGrowsOpenThenShowsButtons)
{
    Widgets w;
    w.system.show_message("hello", "yes", "no", nullptr);
    // After one step the box is still growing, so its buttons are not drawn yet.
    w.steps(1);
    w.frame();
    EXPECT_EQ(w.draw.find_print("yes"), nullptr) << "buttons wait for the box to open";
    w.open_box();
    EXPECT_NE(w.draw.find_print("yes"), nullptr);
    EXPECT_NE(w.draw.find_print("no"), nullptr);
    auto& box = *w.system.widgets.front();
    EXPECT_TRUE(box.is_open());
    // Centred in the window.
    EXPECT_NEAR(box.x + box.w / 2, 320.0f, 0.5f);
    EXPECT_NEAR(box.y + box.h / 2, 240.0f, 0.5f);
}

// One capture scenario: events sent after the box opens, the event type reported by each callback
// call (0 when the box reports with nothing captured, no entry when it closes without calling),
// and whether the box is still visible after one update.
struct Learn_Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<uint8_t> callback_types; // the captured type per callback
    bool open;
};

TEST(Glm_Widget_Learn, CapturesTheNextInput)
{
    // Axes count only beyond a dead zone: 7999 and -7999 are ignored while -8001 is captured.
    // Escape first drops a capture and keeps the box open; a second Escape closes it without a
    // call, and a key release never captures.
    const Learn_Case cases[] = {
        {"return with nothing captured", {key_down(SDLK_RETURN)}, {0}, false},
        {"key then return", {key_down(SDLK_a), key_down(SDLK_RETURN)}, {SDL_KEYDOWN}, false},
        {"escape clears, second escape closes", {key_down(SDLK_a), key_down(SDLK_ESCAPE)}, {}, true},
        {"escape twice", {key_down(SDLK_a), key_down(SDLK_ESCAPE), key_down(SDLK_ESCAPE)}, {}, false},
        {"escape clears, then return", {key_down(SDLK_a), key_down(SDLK_ESCAPE), key_down(SDLK_RETURN)}, {0}, false},
        {"small axis ignored", {joy_axis(1, 7999), key_down(SDLK_RETURN)}, {0}, false},
        {"small negative axis ignored", {joy_axis(1, -7999), key_down(SDLK_RETURN)}, {0}, false},
        {"axis beyond 8000", {joy_axis(1, -8001), key_down(SDLK_RETURN)}, {SDL_JOYAXISMOTION}, false},
        {"joystick button", {joy_button(SDL_JOYBUTTONDOWN, 3), key_down(SDLK_RETURN)}, {SDL_JOYBUTTONDOWN}, false},
        {"mouse button", {mouse_button(SDL_MOUSEBUTTONDOWN, 3, 1, 1), key_down(SDLK_RETURN)}, {SDL_MOUSEBUTTONDOWN},
         false},
        {"release captures nothing", {key_up(SDLK_a), key_down(SDLK_RETURN)}, {0}, false},
    };
    for (const Learn_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Widgets w;
        std::vector<uint8_t> types;
        std::vector<uint8_t> valid;
        w.system.ask_binding("press a key", [&](const InputEvent& e) {
            types.push_back(e.type);
            valid.push_back(e.valid);
        });
        w.open_box();
        // Every event, Escape and Return included, is consumed by the box.
        for (const SDL_Event& e : c.events)
            EXPECT_TRUE(w.send(e));
        w.steps(1);
        EXPECT_EQ(types, c.callback_types);
        // Even a report with nothing captured is marked valid.
        for (uint8_t v : valid)
            EXPECT_EQ(v, 1);
        auto& box = static_cast<Glm_Widget_Learn&>(*w.system.widgets.front());
        EXPECT_EQ(box.visible != 0, c.open);
    }
}

TEST(Glm_Widget_Learn, OkClickAcceptsWithoutCapturingTheClick)
{
    Widgets w;
    std::vector<InputEvent> got;
    w.system.ask_binding("press a key", [&](const InputEvent& e) { got.push_back(e); });
    w.open_box();
    // The key press is captured and named; the later click on ok accepts it instead of becoming
    // the capture itself.
    w.send(key_down(SDLK_q));
    auto& box = static_cast<Glm_Widget_Learn&>(*w.system.widgets.front());
    EXPECT_NE(box.captured_name, "");
    w.frame();
    EXPECT_NE(w.draw.find_print(box.captured_name), nullptr) << "the captured name is shown";
    w.click(box.ok_button);
    w.steps(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, SDL_KEYDOWN);
    EXPECT_EQ(got[0].key.sym, SDLK_q);
    w.steps(40);
    EXPECT_EQ(got.size(), 1u);
}

TEST(Glm_Widget_Learn, OnlyOneButtonStaysHovered)
{
    Widgets w;
    w.system.ask_binding("press a key", nullptr);
    w.open_box();
    auto& box = static_cast<Glm_Widget_Learn&>(*w.system.widgets.front());
    w.send(mouse_motion(static_cast<uint16_t>(box.ok_button.x + 2), static_cast<uint16_t>(box.ok_button.y + 2)));
    EXPECT_TRUE(box.ok_button.hovered);
    // Moving onto cancel clears ok's hover, unlike the plain item below, whose hover outlives the
    // pointer.
    w.send(mouse_motion(static_cast<uint16_t>(box.cancel_button.x + 2), static_cast<uint16_t>(box.cancel_button.y + 2)));
    EXPECT_TRUE(box.cancel_button.hovered);
    EXPECT_FALSE(box.ok_button.hovered);
    // Return is the box's own key: it accepts even over the cancel button.
    w.send(key_down(SDLK_RETURN));
    EXPECT_FALSE(box.visible);
}

TEST(Glm_Item_Base, HoverStaysSoReturnPressesIt)
{
    Glm_Item_Base item;
    Recording_Draw draw;
    item.gfx = &draw;
    item.x = 10;
    item.y = 10;
    item.w = 50;
    item.h = 20;
    int clicks = 0;
    item.on_click = [&] { ++clicks; };
    SDL_Event far = mouse_motion(200, 200);
    item.handle_event(far);
    EXPECT_FALSE(item.hovered);
    SDL_Event over = mouse_motion(20, 20);
    item.handle_event(over);
    EXPECT_TRUE(item.hovered);
    item.handle_event(far);
    EXPECT_TRUE(item.hovered) << "leaving does not clear hovered";
    // Return presses the hovered item: the event is consumed, the colour changes at once, and
    // on_click has run once after two updates.
    SDL_Event enter = key_down(SDLK_RETURN);
    item.handle_event(enter);
    EXPECT_EQ(enter.type, 0);
    EXPECT_FLOAT_EQ(item.colour.g, 0.4f) << "a red flash";
    item.update();
    item.update();
    EXPECT_EQ(clicks, 1);
}

TEST(Glm_Menu_System, ClickWhoseReleaseComesInTheSameStepCounts)
{
    // A touchpad tap: press and release reach the box before the next update.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        Widgets w;
        int calls = 0;
        w.system.ask_text("name?", [&](const std::string&) { ++calls; });
        w.open_box();
        auto& box = static_cast<Glm_Message_Box&>(*w.system.widgets.front());
        const Glm_Item_Base& button = ok ? box.button1 : box.button2;
        w.click(button);
        // The release falls on the same button within the same step as the press; one update later
        // the box is hidden, ok has called back once and cancel never.
        const uint16_t x = static_cast<uint16_t>(button.x + 2), y = static_cast<uint16_t>(button.y + 2);
        w.send(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
        w.steps(1);
        EXPECT_FALSE(box.visible);
        EXPECT_EQ(calls, ok ? 1 : 0);
        w.steps(40);
        EXPECT_EQ(calls, ok ? 1 : 0);
    }
}
