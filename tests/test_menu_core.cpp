// The immediate-mode menu core driven frame by frame and step by step: the event queue, the
// fades, the items with their sounds and tooltips, keyboard navigation, the selector, the panel
// and anchor drags, the scroll bar, item ids and counts from the calls a menu's frame makes, the
// stack's activity, and the menus' place after the window shrinks and grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Menu_Fixture.h"
#include "Test_Events.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Glm_Message_Box.h"
#include "gui/Gui.h"
#include "gui/Menu_Input.h"
#include "gui/Menu_Frame.h"
#include "gui/Menu_Items.h"
#include "input/Binding_Set.h"
#include "input/InputEvent.h"

namespace {

// The window height every y conversion here uses: SDL counts rows downwards from the top, the
// menus upwards from the bottom, so row 400 upwards is SDL row 480 - 1 - 400 = 79.
constexpr int window_h = 480;

// Three buttons one under the other at the anchor, 30 pixels apart, with key navigation.
struct Button_Menu : imgui::Menu_vertical_base {
    // One frame of the menu. It records the anchor it was handed, lets the frame take Up and Down
    // before any item runs, lays out the column, then runs one button per item and appends the
    // index of any button that returns true. The event type left after all items is recorded last,
    // so a 0 there means some step used the event up or none came.
    void run(imgui::Gui& gui, float, int x, int y, SDL_Event& event) override
    {
        // The anchors recorded here are what the slide-in and window-size tests compare, one entry
        // per frame the menu ran.
        ran_at.push_back({x, y});
        imgui::Menu_Frame frame(gui, *this, event, 1.0f);
        frame.navigate();
        // Passed by reference to the column. The tooltip tests assume items 100 pixels wide from
        // anchor x + 1.
        int column = 100;
        // Rows 30 pixels apart: item i is drawn 30 * i below the anchor's y, which is the layout
        // item_y assumes.
        frame.column(x, y, 30, 0, column);
        for (int i = 0; i < count; ++i)
            if (frame.button("item" + std::to_string(i), "tip" + std::to_string(i)))
                chosen.push_back(i);
        // Read with back() after a frame. 0 means no event reached the end of the items.
        events.push_back(event.type);
    }
    // Changing it before a frame changes how many buttons the frame makes, and with it the item
    // count that navigation wraps on.
    int count = 3; // the items, "item0" to "item<count - 1>"
    // Indices in the order the buttons reported a choice, so the cases can compare whole
    // sequences.
    std::vector<int> chosen;
    std::vector<uint8_t> events;
    std::vector<std::pair<int, int>> ran_at;
};

// A 640 by 480 window with default settings, the anchor stored at (100, 400) and one Button_Menu
// on the stack.
struct Menus : Menu_Fixture {
    Menus() : Menu_Fixture(640, window_h)
    {
        Profiles_And_Settings& settings = profiles_and_settings();
        // Defaults first, then the anchor. item_y and the tooltip geometry both depend on menu_x
        // 100 and menu_y 400.
        settings.set_defaults();
        settings.menu_x = 100;
        settings.menu_y = 400;
        gui.push(&menu);
    }
    void frames(int n)
    {
        // The draw recorder is cleared before each run, so after frames(n) it holds only the last
        // frame's shapes and prints. The print counts and find_print checks rely on that.
        for (int i = 0; i < n; ++i) {
            draw.clear();
            gui.run();
        }
    }
    // Frames with a logic step after each (fades, tooltips).
    void frames_and_steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            frames(1);
            gui.update();
        }
    }
    // A whole key press, down then up. Two frame-and-step pairs follow because the Gui takes one
    // queued event per frame, so both halves have been handled when key returns.
    void key(int32_t sym)
    {
        forward(key_down(sym));
        forward(key_up(sym));
        frames_and_steps(2);
    }
    // A window position with y upwards as SDL gives it (y downwards).
    static uint16_t sdl_y(int y_up) { return static_cast<uint16_t>(window_h - 1 - y_up); }
    // The middle of button i of the menu, y upwards (the anchor is at (101, 400) at full alpha).
    static int item_y(int i) { return 400 - 30 * i + 8; }

    Button_Menu menu;
};

} // namespace

// Two releases queued before any frame are handled one per frame, oldest first. Navigation acts on
// the release, so Down moves hot from 0 to 1 and Up brings it back.
TEST(Gui, EventsQueueOnePerFrameOldestFirst)
{
    Menus m;
    m.forward(key_up(SDLK_DOWN));
    m.forward(key_up(SDLK_UP));
    ASSERT_EQ(m.gui.queued().size(), 2u);
    m.frames(1);
    // Only the Down release has been handled after one frame, so hot is 1.
    EXPECT_EQ(m.menu.hot, 1) << "down came first";
    m.frames(1);
    EXPECT_EQ(m.menu.hot, 0);
    // One recorded sound per highlight move, two moves in all.
    EXPECT_EQ(m.sounds.played, (std::vector<int>{41, 41}));
    m.frames(1);
    // The third frame finds the queue empty and runs with event type 0.
    EXPECT_EQ(m.menu.events.back(), 0) << "no event left";
}

// Four events are queued: three mouse events, then a resize.
TEST(Gui, MouseYTurnsUpwardsForMouseEventsOnly)
{
    Menus m;
    m.forward(mouse_motion(10, 100));
    m.forward(mouse_button(SDL_MOUSEBUTTONDOWN, 1, 10, 100));
    m.forward(mouse_button(SDL_MOUSEBUTTONUP, 1, 10, 100));
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 800;
    resize.resize.h = 100;
    m.forward(resize);
    ASSERT_EQ(m.gui.queued().size(), 4u);
    // queued() lists the newest event first: index 3 is the motion forwarded first and index 0 the
    // resize. Each mouse y of 100 becomes 480 - 100 - 1 = 379.
    EXPECT_EQ(m.gui.queued()[3].motion.y, window_h - 100 - 1);
    EXPECT_EQ(m.gui.queued()[2].button.y, window_h - 100 - 1);
    EXPECT_EQ(m.gui.queued()[1].button.y, window_h - 100 - 1);
    // The resize keeps its height as given: only mouse positions are turned.
    EXPECT_EQ(m.gui.queued()[0].resize.h, 100);
}

// The window's boxes and the Gui get an event through one path: the mouse y turned upwards
// once, the boxes first (an open box keeps every event), the Gui what is left while it shows.
TEST(Menu_Input, BoxesFirstThenTheShownGuiWithTheMouseYTurnedOnce)
{
    // A message-box system and a Gui side by side, both fed through forward_event_to_menus the way
    // the window feeds them.
    Menu_Fixture m(640, window_h);
    Glm_Menu_System boxes;
    boxes.set_frame(0, 0, 640, window_h, "test");
    boxes.gfx = &m.draw;
    // The lambda gets the event by value and returns it, so each check sees what the path left in
    // the caller's event.
    auto send = [&](SDL_Event e) {
        forward_event_to_menus(e, window_h, &boxes, &m.gui);
        return e;
    };

    // The caller's press keeps y 100, while the Gui's queued copy holds 379.
    const SDL_Event press = send(mouse_button(SDL_MOUSEBUTTONDOWN, 1, 10, 100));
    EXPECT_EQ(press.button.y, 100) << "the event's own y is back for the window's other handlers";
    ASSERT_EQ(m.gui.queued().size(), 1u);
    EXPECT_EQ(m.gui.queued()[0].button.y, window_h - 1 - 100);

    int calls = 0;
    // Opening a text box makes it the front widget, and from then on it keeps every event.
    boxes.ask_text("name?", [&](const std::string&) { ++calls; });
    // Sixty update and draw rounds give the box its drawn place, so button1's position below is
    // where the click has to land.
    for (int i = 0; i < 60; ++i) {
        boxes.update();
        boxes.draw(m.font, 1.0f);
    }
    const Glm_Item_Base& ok = static_cast<const Glm_Message_Box&>(*boxes.widgets.front()).button1;
    // The middle of "ok" as the box draws it, in SDL's y (downwards).
    const uint16_t x = static_cast<uint16_t>(ok.x + ok.w / 2);
    // The button's middle is in upward coordinates. It is turned back into SDL's downward y
    // because send turns it once more.
    const uint16_t y = static_cast<uint16_t>(window_h - 1 - static_cast<int>(ok.y + ok.h / 2));
    // The pointer moves over the button before the press so the box sees it there.
    send(mouse_motion(x, y));
    const SDL_Event click = send(mouse_button(SDL_MOUSEBUTTONDOWN, 1, x, y));
    EXPECT_EQ(click.type, 0) << "the open box kept the click";
    EXPECT_EQ(click.button.y, y);
    // The kept click takes effect on the box's next update, which runs the callback once.
    boxes.update();
    EXPECT_EQ(calls, 1) << "the box took the click where it draws its button";
    EXPECT_EQ(m.gui.queued().size(), 1u) << "nothing passed the open box";

    // Updates until the box has closed. The limit of 60 keeps a box that never closes from looping
    // forever, and the ASSERT below then fails.
    for (int i = 0; i < 60 && boxes.has_boxes(); ++i)
        boxes.update();
    ASSERT_FALSE(boxes.has_boxes());
    // With no box open, the key reaches the Gui's queue again, making two entries.
    send(key_up(SDLK_DOWN));
    EXPECT_EQ(m.gui.queued().size(), 2u);
    // Hiding the Gui makes the path drop events for it.
    m.gui.hide();
    send(key_up(SDLK_DOWN));
    EXPECT_EQ(m.gui.queued().size(), 2u) << "a hidden Gui takes nothing";
}

// A thousand motions with the same buttons, queued between two frames, merge into one entry so the
// Gui does not fall behind.
TEST(Gui, MotionBurstDoesNotBuildUpLag)
{
    Menus m;
    // A second of a 1000 Hz mouse between two frames.
    for (int i = 0; i < 1000; ++i)
        m.forward(mouse_motion(static_cast<uint16_t>(i % 600), Menus::sdl_y(10), 0, 1, -1));
    ASSERT_EQ(m.gui.queued().size(), 1u);
    EXPECT_EQ(m.gui.queued()[0].motion.x, 999 % 600);
    EXPECT_EQ(m.gui.queued()[0].motion.xrel, 1000) << "the motion adds up";
    // The relative motion is summed as given, not turned like the position: 1000 times -1 is
    // -1000.
    EXPECT_EQ(m.gui.queued()[0].motion.yrel, -1000);
    // A change of buttons or another event in between keeps them apart.
    m.forward(mouse_motion(5, 5, SDL_BUTTON_LMASK));
    m.forward(key_down(SDLK_a));
    m.forward(mouse_motion(6, 6, SDL_BUTTON_LMASK));
    EXPECT_EQ(m.gui.queued().size(), 4u);
    // One event per frame, so four frames empty the queue.
    m.frames(4);
    EXPECT_TRUE(m.gui.queued().empty()) << "four frames catch up";
}

TEST(Gui, HiddenGuiDropsEventsAndFades)
{
    Menus m;
    m.forward(key_up(SDLK_DOWN));
    // Hiding drops what was queued, so the Down release never moves hot.
    m.gui.hide();
    m.frames(1);
    EXPECT_EQ(m.menu.hot, 0);
    EXPECT_TRUE(m.gui.queued().empty());
    int steps = 0;
    // From full alpha the hidden Gui reaches 0 in ten update steps. Showing it again takes
    // seventeen steps to get back to 1.
    while (m.gui.alpha() > 0.0f) {
        m.gui.update();
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    m.gui.show();
    steps = 0;
    while (m.gui.alpha() < 1.0f) {
        m.gui.update();
        ++steps;
    }
    EXPECT_EQ(steps, 17);
}

TEST(Gui, OnlyTheTopMenuSeesTheEventAndIsActive)
{
    Menus m;
    // A second menu of the same kind, pushed over the fixture's menu after one frame.
    Button_Menu second;
    m.frames(1);
    EXPECT_TRUE(m.menu.active);
    m.gui.push(&second);
    // The Down release goes only to the top menu: second's hot moves to 1, while the menu below
    // records event type 0 and keeps hot 0.
    m.forward(key_up(SDLK_DOWN));
    m.frames(1);
    EXPECT_FALSE(m.menu.active);
    EXPECT_TRUE(second.active);
    EXPECT_EQ(m.menu.events.back(), 0);
    EXPECT_EQ(second.hot, 1);
    EXPECT_EQ(m.menu.hot, 0);
    // Thirty logic steps fade the covered menu nearly to 0 and leave the top one at full alpha.
    for (int i = 0; i < 30; ++i)
        m.gui.update();
    EXPECT_LT(m.menu.alpha, 0.01f) << "the menu below fades out";
    EXPECT_GT(second.alpha, 0.99f);
}

TEST(Gui, MenusSlideInFromTheLowerLeft)
{
    Menus m;
    // At fade 0.5 the anchor is scaled towards the lower-left corner: (101, 400) times 0.5 is
    // (50.5, 200), which the menu gets as (51, 200).
    m.gui.set_fade(0.5f);
    m.frames(1);
    EXPECT_EQ(m.menu.ran_at.back(), (std::pair<int, int>{51, 200}));
    // A click lands on the item where it is drawn now.
    m.forward(mouse_motion(60, Menus::sdl_y(205)));
    m.frames(1);
    EXPECT_EQ(m.menu.hot, 0);
    EXPECT_TRUE(m.menu.item_state(0).hot);
}

TEST(Gui, AnchorIsPlacedOnTheFirstFrame)
{
    Menus m;
    // -1 in both stored coordinates means no anchor has been placed yet.
    profiles_and_settings().menu_x = -1;
    profiles_and_settings().menu_y = -1;
    m.frames(1);
    // The first frame places it 40 pixels in from the left and 40 down from the top: (40, 480 -
    // 40).
    EXPECT_EQ(profiles_and_settings().menu_x, 40);
    EXPECT_EQ(profiles_and_settings().menu_y, window_h - 40);
}

TEST(Gui, AnchorMarkerDragsWithinTenPixels)
{
    Menus m;
    // The held button at (111, 400) is 11 pixels right of the stored anchor (100, 400), just past
    // the reach.
    m.forward(mouse_motion(111, Menus::sdl_y(400), SDL_BUTTON_LMASK));
    m.frames(1);
    EXPECT_FALSE(m.gui.dragging_anchor()) << "11 pixels away";
    // (110, 395) is 10 right and 5 down, about 11.2 pixels in a straight line, and still starts
    // the drag. The reach is checked per axis, and the stored anchor jumps to the pointer.
    m.forward(mouse_motion(110, Menus::sdl_y(395), SDL_BUTTON_LMASK));
    m.frames(1);
    EXPECT_TRUE(m.gui.dragging_anchor());
    EXPECT_EQ(profiles_and_settings().menu_x, 110);
    EXPECT_EQ(profiles_and_settings().menu_y, 395);
    // Once started, the drag follows the pointer far from the marker.
    m.forward(mouse_motion(300, Menus::sdl_y(200), SDL_BUTTON_LMASK));
    m.frames(1);
    EXPECT_EQ(profiles_and_settings().menu_x, 300) << "a drag follows beyond the marker";
    // Only the release ends the drag.
    m.forward(mouse_button(SDL_MOUSEBUTTONUP, 1, 300, Menus::sdl_y(200)));
    m.frames(1);
    EXPECT_FALSE(m.gui.dragging_anchor());
}

// One scenario for the three-button menu: events forwarded one per frame, with the expected
// choices, recorded sounds and final hot item.
struct Button_Case {
    const char* name;
    std::vector<SDL_Event> events; // one per frame, y upwards already
    std::vector<int> chosen;
    std::vector<int> sounds;
    int hot;
};

TEST(Menu_Button, StatesFollowTheEvents)
{
    // The SDL y of item i's middle. For item 1, item_y is 400 - 30 + 8 = 378 upwards, which is SDL
    // row 480 - 1 - 378 = 101.
    auto at = [](int item) { return Menus::sdl_y(Menus::item_y(item)); };
    // As the cases state: a press on an item followed by a release chooses it even when the
    // release is outside, but a press whose pointer then moves to another item chooses nothing. A
    // held drag arriving on an item and released there chooses it. Return chooses on its release,
    // Up from item 0 wraps to the last item, and neither the right button nor a lone release
    // chooses anything.
    const Button_Case cases[] = {
        {"motion makes hot", {mouse_motion(150, at(1))}, {}, {39}, 1},
        {"same item twice sounds once", {mouse_motion(150, at(1)), mouse_motion(151, at(1))}, {}, {39}, 1},
        {"press inside, release outside",
         {mouse_motion(150, at(1)), mouse_button(SDL_MOUSEBUTTONDOWN, 1, 150, at(1)),
          mouse_button(SDL_MOUSEBUTTONUP, 1, 600, 10)},
         {1},
         {39, 40},
         1},
        {"press, move to another item, release",
         {mouse_button(SDL_MOUSEBUTTONDOWN, 1, 150, at(1)), mouse_motion(150, at(2)),
          mouse_button(SDL_MOUSEBUTTONUP, 1, 150, at(2))},
         {},
         {39, 39},
         2},
        {"right button does not press",
         {mouse_button(SDL_MOUSEBUTTONDOWN, 3, 150, at(0)), mouse_button(SDL_MOUSEBUTTONUP, 3, 150, at(0))},
         {},
         {},
         0},
        {"select key press then release", {key_down(SDLK_RETURN), key_up(SDLK_RETURN)}, {0}, {40}, 0},
        {"keys move, then select", {key_up(SDLK_DOWN), key_down(SDLK_RETURN), key_up(SDLK_RETURN)}, {1}, {41, 40}, 1},
        {"drag onto an item and release", {mouse_motion(150, at(2), SDL_BUTTON_LMASK), mouse_button(SDL_MOUSEBUTTONUP, 1, 150, at(2))},
         {2},
         {39, 40},
         2},
        {"up from the first item wraps to the last", {key_up(SDLK_UP), key_down(SDLK_RETURN), key_up(SDLK_RETURN)}, {2},
         {41, 40}, 2},
        {"release alone chooses nothing", {mouse_button(SDL_MOUSEBUTTONUP, 1, 150, at(0))}, {}, {}, 0},
    };
    for (const Button_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so no highlight, sound or choice carries over between cases.
        Menus m;
        for (const SDL_Event& e : c.events) {
            m.forward(e);
            // One frame per forwarded event, so every event is handled before the checks.
            m.frames(1);
        }
        EXPECT_EQ(m.menu.chosen, c.chosen);
        EXPECT_EQ(m.sounds.played, c.sounds);
        EXPECT_EQ(m.menu.hot, c.hot);
    }
}

TEST(Menu_Button, DrawsTheHotItemSlidOutWithItsTooltip)
{
    Menus m;
    // The pointer over item 1 makes it hot. The steps below run its slide-out, its brightness
    // change and the tooltip's delay and fade.
    m.forward(mouse_motion(150, Menus::sdl_y(Menus::item_y(1))));
    // Sixty frame-and-step pairs leave time for the tooltip's 25-step delay and its roughly
    // 31-step fade-in.
    for (int i = 0; i < 60; ++i) {
        m.frames(1);
        m.gui.update();
    }
    // The hot item is slid out 5 pixels at full brightness, while the other items stay at 0.7.
    EXPECT_NEAR(m.menu.item_state(1).offset, 5.0f, 0.01f);
    EXPECT_NEAR(m.menu.item_state(1).brightness, 1.0f, 0.01f);
    EXPECT_NEAR(m.menu.item_state(0).brightness, 0.7f, 0.01f);
    ASSERT_NE(m.draw.find_print("item1"), nullptr);
    EXPECT_EQ(m.draw.find_print("item1")->x, 101 + 6) << "the label starts 0.4 rows in";
    EXPECT_EQ(m.gui.tooltip().text, "tip1");
    EXPECT_NE(m.draw.find_print("tip1"), nullptr) << "the tooltip is drawn";
}

TEST(Gui_Tooltip, ShowsAfterHalfASecondAndFadesIn)
{
    // The tooltip on its own: every fade() call is one logic step.
    Gui_Tooltip tip;
    tip.set("hello", 10, 10);
    int steps = 0;
    // After set, alpha stays 0 through the delay, so alpha first becomes nonzero at about step 26.
    while (tip.alpha == 0.0f) {
        tip.fade();
        ++steps;
    }
    EXPECT_NEAR(steps, 26, 1) << "25 steps of delay";
    int more = 0;
    while (tip.alpha < 1.0f) {
        tip.fade();
        ++more;
    }
    EXPECT_NEAR(more, 31, 1);
    // The same text at a new place keeps the alpha already reached.
    tip.set("hello", 20, 20);
    EXPECT_EQ(tip.alpha, 1.0f) << "the same text does not restart";
    // New text restarts the tooltip: alpha back to 0 and the delay back to 0.5.
    tip.set("other", 20, 20);
    EXPECT_EQ(tip.alpha, 0.0f);
    EXPECT_FLOAT_EQ(tip.delay, 0.5f);
    // With empty text the tooltip fades out. One step from 0.5 lowers alpha by exactly 0.016.
    tip.set("", 0, 0);
    tip.alpha = 0.5f;
    tip.fade();
    EXPECT_FLOAT_EQ(tip.alpha, 0.5f - 0.016f);
}

// navigate_grid(6, 12) treats the items as two columns of six: 0 to 5 on the left, 6 to 11 on the
// right.
TEST(Navigation, GridClampsLeftAndRight)
{
    // An empty menu type. Only hot is set and read in this test.
    struct Grid_Menu : imgui::Menu_base {
    } grid;
    Menu_Fixture m;
    imgui::Gui& gui = m.gui;
    Recording_Sounds& sounds = m.sounds;
    profiles_and_settings().set_defaults();
    struct Case {
        int start;
        SDL_Event key;
        int hot;
    };
    // Right adds 6 and is capped at 11 (8 becomes 11), and Left subtracts 6 with a floor of 0 (3
    // becomes 0). Up from 0 gives -1 with no wrap. Only key releases move the highlight, and other
    // keys leave it alone.
    const Case cases[] = {
        {8, key_up(SDLK_RIGHT), 11}, {3, key_up(SDLK_RIGHT), 9}, {3, key_up(SDLK_LEFT), 0},
        {9, key_up(SDLK_LEFT), 3},   {0, key_up(SDLK_UP), -1},   {4, key_up(SDLK_DOWN), 5},
        {4, key_down(SDLK_DOWN), 4}, {4, key_up(SDLK_a), 4},
    };
    for (const Case& c : cases) {
        grid.hot = c.start;
        SDL_Event e = c.key;
        // A temporary frame per case. The event is passed by reference, so the check below sees
        // whether navigation used it up.
        imgui::Menu_Frame(gui, grid, e, 1.0f).navigate_grid(6, 12);
        EXPECT_EQ(grid.hot, c.hot) << c.start;
        // The event is used up exactly when the highlight moved.
        EXPECT_EQ(e.type == 0, c.hot != c.start);
    }
    // Six of the eight cases move the highlight, one sound each.
    EXPECT_EQ(sounds.played.size(), 6u);
}

TEST(Navigation, TheFrameMovesTheHighlightUnlessTheMenuTakesTheKeys)
{
    // How a menu of 12 buttons (a grid of two columns of 6 where it is one) takes Up and Down.
    enum class Keys { left_to_frame, grid, fore_and_back, left_alone };
    Menu_Fixture m;
    // Defaults first, since the bindings below are changed in the shared settings.
    profiles_and_settings().set_defaults();
    // The game's fore and back keys away from Up and Down.
    Binding_Set& keys = menu_binding_set(profiles_and_settings().current_profile());
    // With fore and back on W and S, the fore_and_back cases can tell them apart from the arrow
    // keys.
    keys.bindings[bind_move_fore] = InputEvent::from_key(SDLK_w);
    keys.bindings[bind_move_back] = InputEvent::from_key(SDLK_s);
    struct Case {
        Keys keys;
        int start;
        SDL_Event key;
        int hot;
    };
    // A menu that takes the keys is moved by its own rule alone: the grid's Down from 4 is 5, not 6.
    const Case cases[] = {
        {Keys::left_to_frame, 4, key_up(SDLK_DOWN), 5},   {Keys::left_to_frame, 4, key_up(SDLK_UP), 3},
        {Keys::left_to_frame, 0, key_up(SDLK_UP), 11},    {Keys::left_to_frame, 11, key_up(SDLK_DOWN), 0},
        {Keys::left_to_frame, 4, key_down(SDLK_DOWN), 4}, {Keys::left_to_frame, 4, key_up(SDLK_RIGHT), 4},
        {Keys::grid, 4, key_up(SDLK_DOWN), 5},            {Keys::grid, 4, key_up(SDLK_UP), 3},
        {Keys::grid, 3, key_up(SDLK_RIGHT), 9},           {Keys::fore_and_back, 4, key_up(SDLK_w), 3},
        {Keys::fore_and_back, 4, key_up(SDLK_s), 5},      {Keys::fore_and_back, 4, key_up(SDLK_DOWN), 4},
        {Keys::fore_and_back, 4, key_up(SDLK_UP), 4},
        {Keys::left_alone, 4, key_up(SDLK_DOWN), 4},      {Keys::left_alone, 4, key_up(SDLK_UP), 4},
    };
    for (const Case& c : cases) {
        // A fresh menu per case, so its item count and highlight start empty.
        struct Twelve : imgui::Menu_base {
        } menu;
        // Builds one frame of the chosen kind and returns the event type left after the navigation
        // call and the twelve buttons.
        auto frame_of = [&](SDL_Event event) {
            imgui::Menu_Frame frame(m.gui, menu, event, 1.0f);
            if (c.keys == Keys::grid)
                frame.navigate_grid(6, 12);
            else if (c.keys == Keys::fore_and_back)
                frame.navigate(bind_move_fore, bind_move_back);
            else if (c.keys == Keys::left_alone)
                frame.leave_up_down();
            int width = 0;
            frame.column(100, 400, 30, 0, width);
            for (int i = 0; i < 12; ++i)
                frame.button("item" + std::to_string(i));
            return event.type;
        };
        // A first frame with no event lets the buttons count themselves, since wrapping needs the
        // count of 12.
        frame_of(SDL_Event{}); // counts the items
        menu.hot = c.start;
        m.sounds.played.clear();
        // The real frame: hot is set after the counting frame, and the sound list is cleared so
        // only this key's sound is counted.
        const uint8_t left = frame_of(c.key);
        const char* const keys_names[] = {"left to the frame", "grid", "fore and back", "left alone"};
        const char* name = keys_names[static_cast<int>(c.keys)];
        EXPECT_EQ(menu.hot, c.hot) << name << ", from " << c.start;
        // One sound exactly when the highlight moved.
        EXPECT_EQ(m.sounds.played.size(), c.hot == c.start ? 0u : 1u) << name << ", from " << c.start;
        EXPECT_EQ(left == 0, c.hot != c.start) << "a key that moved the highlight is used up";
    }
    // The changed bindings live in the shared settings, so defaults are restored for the tests
    // that follow.
    profiles_and_settings().set_defaults();
}

namespace {

// One selector over five options. A hook runs before the items, an optional button can follow the
// selector, and the event type left at the end is recorded.
struct Selector_Menu : imgui::Menu_vertical_base {
    void run(imgui::Gui& gui, float, int x, int y, SDL_Event& event) override
    {
        imgui::Menu_Frame frame(gui, *this, event, 1.0f);
        // Menus derived from this one use the hook to navigate or to take keys before the selector
        // sees them.
        before_items(frame);
        int column = 0;
        frame.column(x, y, 0, 0, column);
        // Without help texts the selector gets a null list of tooltips.
        frame.selector("size", options, choice, tooltips.empty() ? nullptr : &tooltips);
        if (with_button)
            frame.button("other");
        left_event = event.type;
    }
    virtual void before_items(imgui::Menu_Frame&) {}
    bool with_button = false; // a button under the selector
    // The selector is the first item, so its state is item 0's.
    Menu_Widget_State& state() { return item_state(0); }
    const Menu_List_State& list() const { return *list_of(0); }
    // Five options, so choices run from 0 to 4.
    std::vector<std::string> options{"a", "b", "c", "d", "e"};
    std::vector<std::string> tooltips;
    int choice = 0;
    uint8_t left_event = 0;
};

} // namespace

// A stored choice outside 0..4 is clamped on the first frame (9 gives 4, -3 gives 0). Right and
// Left wrap and act on key presses. Two Rights from 2 reach 4.
TEST(Menu_Selector, ChoiceStaysWithinTheOptions)
{
    struct Case {
        int stored;
        std::vector<SDL_Event> keys;
        int choice;
    };
    const Case cases[] = {
        {9, {}, 4},
        {-3, {}, 0},
        {4, {key_down(SDLK_RIGHT)}, 0},
        {0, {key_down(SDLK_LEFT)}, 4},
        {2, {key_down(SDLK_RIGHT), key_down(SDLK_RIGHT)}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Menus m;
        Selector_Menu selector;
        // Replaces the fixture's menu on the stack with the selector alone.
        set_menu_stack(m.gui, {&selector});
        selector.choice = c.stored;
        m.frames(1);
        for (const SDL_Event& e : c.keys) {
            m.forward(e);
            m.frames(1);
        }
        EXPECT_EQ(selector.choice, c.choice);
        // One sound per key, and none for the clamping.
        EXPECT_EQ(m.sounds.played.size(), c.keys.size());
    }
}

TEST(Menu_Selector, ListOpensAndItsOptionsChoose)
{
    Menus m;
    Selector_Menu selector;
    set_menu_stack(m.gui, {&selector});
    // Return pressed on the highlighted selector opens its list.
    m.forward(key_down(SDLK_RETURN));
    m.frames(1);
    EXPECT_TRUE(selector.list().is_open);
    // The selector's row: 8 px a character, "size" + "a" + 2 lines = 72 wide; its list to the right.
    const int list_x = 101 + 72 + 20;
    // Option i's line runs down from 416 - 16 * i, so option 2 spans 368 to 384 and y 372 falls
    // inside it.
    const int option_c_y = 400 + 16 - 3 * 16 + 4; // inside the third option's line
    m.forward(mouse_motion(static_cast<uint16_t>(list_x + 2), Menus::sdl_y(option_c_y)));
    m.forward(mouse_button(SDL_MOUSEBUTTONDOWN, 1, static_cast<uint16_t>(list_x + 2), Menus::sdl_y(option_c_y)));
    m.forward(mouse_button(SDL_MOUSEBUTTONUP, 1, static_cast<uint16_t>(list_x + 2), Menus::sdl_y(option_c_y)));
    // Three frames handle the motion, the press and the release while the list is still opening,
    // so the click is ignored.
    m.frames(3);
    EXPECT_EQ(selector.choice, 0) << "the options wait until the list is 0.9 open";
    EXPECT_LT(selector.list().open, 0.9f);
    // Ten more frames bring the list to 0.9 open, after which a click counts.
    m.frames(10);
    EXPECT_GE(selector.list().open, 0.9f);
    m.forward(mouse_button(SDL_MOUSEBUTTONDOWN, 1, static_cast<uint16_t>(list_x + 2), Menus::sdl_y(option_c_y)));
    m.forward(mouse_button(SDL_MOUSEBUTTONUP, 1, static_cast<uint16_t>(list_x + 2), Menus::sdl_y(option_c_y)));
    m.frames(2);
    // The second click chooses option 2 and closes the list.
    EXPECT_EQ(selector.choice, 2);
    EXPECT_FALSE(selector.list().is_open);
}

TEST(Menu_Selector, ThePointerOverAnOpenOptionShowsItsHelpText)
{
    Menus m;
    Selector_Menu selector;
    selector.tooltips = {"help a", "help b", "help c", "help d", "help e"};
    set_menu_stack(m.gui, {&selector});
    m.forward(key_down(SDLK_RETURN));
    // Twelve frames handle Return and open the list past 0.9.
    m.frames(12);
    ASSERT_GE(selector.list().open, 0.9f);
    const int list_x = 101 + 72 + 20;
    for (int option : {2, 4}) {
        SCOPED_TRACE(option);
        // Option 2 at y 372 and option 4 at y 340 by the same line layout.
        const int y = 400 + 16 - (option + 1) * 16 + 4;
        m.forward(mouse_motion(static_cast<uint16_t>(list_x + 2), Menus::sdl_y(y)));
        m.frames(1);
        EXPECT_EQ(m.gui.tooltip().text, selector.tooltips[static_cast<size_t>(option)]);
    }
    EXPECT_EQ(selector.choice, 0) << "pointing chooses nothing";
}

TEST(Menu_Selector, EscapeClosesTheOpenListAndIsConsumed)
{
    Menus m;
    Selector_Menu selector;
    set_menu_stack(m.gui, {&selector});
    // Return opens the list. The first Escape closes it and is used up, so the second one is left
    // for the menu.
    m.forward(key_down(SDLK_RETURN));
    m.forward(key_down(SDLK_ESCAPE));
    m.forward(key_down(SDLK_ESCAPE));
    // Two frames handle Return and the first Escape.
    m.frames(2);
    EXPECT_FALSE(selector.list().is_open);
    EXPECT_EQ(selector.left_event, 0);
    // The third frame handles the second Escape, which no open list takes, so it reaches the end
    // of the items.
    m.frames(1);
    EXPECT_EQ(selector.left_event, SDL_KEYDOWN) << "with the list closed, Escape is the menu's";
}

namespace {

// A 200 by 100 panel titled "title". The drag flag is kept in the menu between frames and passed
// by reference.
struct Panel_Menu : imgui::Menu_vertical_base {
    void run(imgui::Gui& gui, float alpha, int x, int y, SDL_Event& event) override
    {
        imgui::menu_panel(gui, alpha, x, y, 200, 100, "title", drag, event);
    }
    bool drag = false;
};

} // namespace

TEST(Menu_Panel, TitleBarDragsTheAnchor)
{
    Menus m;
    Panel_Menu panel;
    set_menu_stack(m.gui, {&panel});
    // The title bar is the line above the panel's top line: y 416 .. 432 at anchor y 400.
    m.forward(mouse_motion(150, Menus::sdl_y(420), SDL_BUTTON_LMASK, 7, 5));
    m.frames(1);
    EXPECT_TRUE(panel.drag);
    EXPECT_EQ(profiles_and_settings().menu_x, 107);
    EXPECT_EQ(profiles_and_settings().menu_y, 395) << "moving down (yrel > 0) lowers the menu";
    // A started drag follows the relative motion anywhere in the window: 107 + 3 = 110.
    m.forward(mouse_motion(400, 20, SDL_BUTTON_LMASK, 3, 0));
    m.frames(1);
    EXPECT_EQ(profiles_and_settings().menu_x, 110) << "a started drag follows anywhere";
    m.forward(mouse_button(SDL_MOUSEBUTTONUP, 1, 400, 20));
    m.frames(1);
    EXPECT_FALSE(panel.drag);
    // Pressed below the title bar, nothing drags and the anchor stays at x 110.
    m.forward(mouse_motion(150, Menus::sdl_y(300), SDL_BUTTON_LMASK, 7, 5));
    m.frames(1);
    EXPECT_EQ(profiles_and_settings().menu_x, 110) << "below the title bar nothing drags";
}

TEST(Scroll_Box, ThumbSizeAndDrag)
{
    Menus m;
    int horizontal = 0, vertical = 0;
    // A 108-pixel box: a 100-pixel track.
    SDL_Event none{};
    // Called directly, without the Gui's queue, so the event's y is used as given. It shows 10 of
    // 40 rows.
    imgui::scroll_box(m.gui, 108, 20, none, 1.0f, 0, 0, horizontal, vertical, 10, 40);
    // The thumb is the second-to-last shape the call records. Its height is 100 * 10 / 40 = 25.
    const Recorded_Shape& thumb = m.draw.shapes[m.draw.shapes.size() - 2];
    EXPECT_FLOAT_EQ(thumb.points[2][1] - thumb.points[0][1], 25.0f) << "10 of 40 rows: a quarter of the track";

    // Press on the thumb (top at 104) and drag down by one track height.
    SDL_Event grab = mouse_motion(10, 100, SDL_BUTTON_LMASK, 0, 100);
    imgui::scroll_box(m.gui, 108, 20, grab, 1.0f, 0, 0, horizontal, vertical, 10, 40);
    EXPECT_EQ(grab.type, 0);
    // One track height is all 40 rows, but the position is capped at 40 - 10 = 30.
    EXPECT_EQ(vertical, 30) << "to the end: total - visible";
    SDL_Event release = mouse_button(SDL_MOUSEBUTTONUP, 1, 10, 10);
    imgui::scroll_box(m.gui, 108, 20, release, 1.0f, 0, 0, horizontal, vertical, 10, 40);
    // The release ends the drag kept in the Gui.
    EXPECT_EQ(m.gui.scroll_drag().dragging, 0);

    // An empty list: a full thumb, and nothing to scroll.
    horizontal = vertical = 0;
    m.draw.clear();
    SDL_Event drag = mouse_motion(10, 100, SDL_BUTTON_LMASK, 0, 50);
    // With 0 rows in total the same drag leaves the position at 0.
    imgui::scroll_box(m.gui, 108, 20, drag, 1.0f, 0, 0, horizontal, vertical, 10, 0);
    EXPECT_EQ(vertical, 0);
}

TEST(Field_Text, StopsAtTheZeroOrTheFieldEnd)
{
    const char terminated[8] = {'a', 'b', 0, 'x', 'x', 'x', 'x', 'x'};
    const char full[4] = {'w', 'x', 'y', 'z'};
    const uint8_t bytes[3] = {0xFC, 'r', 0};
    // The text ends at the first zero byte, and the bytes after it are ignored.
    EXPECT_EQ(field_text(terminated), "ab");
    EXPECT_EQ(field_text(full), "wxyz") << "an unterminated field ends with the field";
    // Bytes above 127 pass through unchanged.
    EXPECT_EQ(field_text(bytes), "\xFCr");
}

TEST(Gui, MarkerLinesFadeWithTheGui)
{
    // For each fade, the anchor marker's lines take the Gui's alpha as their color's alpha.
    for (const float alpha : {0.0f, 0.5f, 1.0f}) {
        Menus m;
        m.gui.set_fade(alpha);
        m.frames(1);
        // The marker's quad, then its two lines.
        ASSERT_GE(m.draw.shapes.size(), 2u);
        // The marker's quad is the first shape of the frame and its lines the second.
        const Recorded_Shape& lines = m.draw.shapes[1];
        EXPECT_EQ(lines.primitive, Gui_Primitive::lines);
        EXPECT_FLOAT_EQ(lines.color[3], alpha);
    }
}

TEST(Menu_Selector, UpOrDownPlaysOneSoundWhenTheMenuNavigatesFirst)
{
    // The menus navigate before they run their items, so the release is used up by then.
    struct Navigating_Selector : Selector_Menu {
        // Navigation runs before the selector, as the menus run it, so the Down release is used up
        // before the selector sees it.
        void before_items(imgui::Menu_Frame& frame) override { frame.navigate(); }
    } selector;
    selector.with_button = true;
    Menus m;
    set_menu_stack(m.gui, {&selector});
    // The first frame highlights the selector, item 0.
    m.frames(1);
    ASSERT_TRUE(selector.state().hot);
    m.forward(key_up(SDLK_DOWN));
    m.frames(1);
    // One sound only: the highlight moved to the button, and the selector played nothing for the
    // same key.
    EXPECT_EQ(m.sounds.played, std::vector<int>{41});
    EXPECT_EQ(selector.hot, 1);
    EXPECT_FALSE(selector.state().hot) << "hot moved away from the selector";
}

TEST(Gui, AMenuThatHasFadedOutUnderTheTopDrawsNothing)
{
    Menus m;
    // Same anchor and labels, so each menu that is drawn prints one "item0".
    Button_Menu second; // at the same anchor: both print "item0" while both are drawn
    // Thirty rounds bring the fixture's menu to full alpha first.
    for (int i = 0; i < 30; ++i) {
        m.gui.update();
        m.frames(1);
    }
    m.gui.push(&second);
    // Counts prints of one text in the last frame only, since frames clears the recorder.
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const Recorded_Print& p : m.draw.prints)
            n += p.text == text;
        return n;
    };
    m.frames(1);
    // Just after the push both menus draw.
    EXPECT_EQ(count("item0"), 2) << "the menu below shows while it fades";
    for (int i = 0; i < 30; ++i) {
        m.gui.update();
        m.frames(1);
    }
    ASSERT_LT(m.menu.alpha, 0.01f);
    EXPECT_EQ(count("item0"), 1) << "the faded menu's items are gone";
    // Popping makes the faded menu the top again. It runs and draws at once, though its alpha is
    // still near 0.
    m.gui.pop();
    m.frames(1);
    EXPECT_EQ(count("item0"), 1) << "the top menu runs whatever its fade";
    EXPECT_FALSE(m.menu.ran_at.empty());
}

TEST(Gui_Tooltip, BelongsToTheMenuThatShowedIt)
{
    struct Case {
        const char* name;
        // true: the menu is popped off the stack. false: another menu is pushed over it.
        bool pop; // the menu leaves the stack (else another menu comes on top of it)
    };
    const Case cases[] = {{"covered by another menu", false}, {"popped", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        // The menus below were on top before, their first items highlighted.
        Button_Menu below, other;
        // Each menu runs two frames on top so its item 0 is highlighted before the fixture's menu
        // goes over them.
        set_menu_stack(m.gui, {&other});
        m.frames(2);
        set_menu_stack(m.gui, {&below});
        m.frames(2);
        m.gui.push(&m.menu);
        // The pointer over item 1 of the top menu. Sixty rounds show its tooltip.
        m.forward(mouse_motion(150, Menus::sdl_y(Menus::item_y(1))));
        for (int i = 0; i < 60; ++i) {
            m.frames(1);
            m.gui.update();
        }
        ASSERT_EQ(m.gui.tooltip().text, "tip1");
        ASSERT_NE(m.draw.find_print("tip1"), nullptr);
        if (c.pop)
            m.gui.pop();
        else
            m.gui.push(&other);
        // "tip1" is checked on each of the sixty frames, so it may not show even for a single
        // frame after the menu leaves the top.
        for (int i = 0; i < 60; ++i) {
            m.frames(1);
            m.gui.update();
            ASSERT_EQ(m.draw.find_print("tip1"), nullptr) << "frame " << i;
        }
        // Both possible new tops have item 0 highlighted, so the tooltip becomes theirs.
        EXPECT_EQ(m.gui.tooltip().text, "tip0") << "the menu on top now shows its highlighted item's";
        EXPECT_NE(m.draw.find_print("tip0"), nullptr);
    }
}

TEST(Gui_Tooltip, StaysInsideTheWindow)
{
    struct Case {
        const char* name;
        int x, y; // where it is set, y upwards
    };
    // Set points at or past the edges: 630 near the right of 640, y 10 and y 0 at the bottom, and
    // y 700 above the 480-pixel top.
    const Case cases[] = {
        {"at the right edge", 630, 300}, {"at the bottom edge", 200, 10}, {"in the lower right corner", 639, 0},
        {"above the top", 100, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        // An empty stack, so only the tooltip draws.
        set_menu_stack(m.gui, {});
        m.gui.set_tooltip("a tooltip of some width\nover three\nlines", c.x, c.y);
        // Sixty rounds cover the delay and the fade-in.
        for (int i = 0; i < 60; ++i) {
            m.gui.update();
            m.frames(1);
        }
        const Recorded_Shape* box = nullptr;
        // The box is found by its pale-yellow color. The last quad of that color wins.
        for (const Recorded_Shape& s : m.draw.shapes)
            if (s.primitive == Gui_Primitive::quads && s.color[0] == 1.0f && s.color[1] == 1.0f &&
                s.color[2] == 0.3f)
                box = &s;
        ASSERT_NE(box, nullptr);
        for (const auto& p : box->points) {
            EXPECT_GE(p[0], 0.0f);
            EXPECT_LE(p[0], 640.0f);
            EXPECT_GE(p[1], 0.0f);
            EXPECT_LE(p[1], 480.0f);
        }
        for (const char* line : {"a tooltip of some width", "over three", "lines"}) {
            const Recorded_Print* p = m.draw.find_print(line);
            ASSERT_NE(p, nullptr) << line;
            EXPECT_GE(p->y, 0) << line;
            // Prints are 8 pixels a character, so each line's right end has to be within the
            // 640-pixel width.
            EXPECT_LE(p->x + 8 * static_cast<int>(std::string(line).size()), 640) << line;
        }
    }
}

namespace {

// The marks left of the list's entries: white triangles.
int list_markers(const Recording_Draw& draw)
{
    // Counts the white triangles of the last frame's shapes.
    int n = 0;
    for (const Recorded_Shape& s : draw.shapes)
        n += s.primitive == Gui_Primitive::triangles && s.color[0] == 1.0f && s.color[1] == 1.0f &&
             s.color[2] == 1.0f;
    return n;
}

} // namespace

TEST(Menu_Text_Item, OnlyTheChosenEntryAndTheOneUnderThePointerAreMarked)
{
    const int list_x = 101 + 72 + 20;
    // The SDL y inside option i's line: 416 - 16 * (i + 1) + 4 upwards, then turned.
    auto option_y = [](int option) { return Menus::sdl_y(400 + 16 - (option + 1) * 16 + 4); };
    struct Case {
        const char* name;
        std::vector<SDL_Event> events; // after the list has opened
        int choice;
        int markers; // the selector's own and the list's
    };
    // While the list is open, the keys and the pointer move its highlight without choosing,
    // leaving two marks. Return chooses the highlight, including one moved on by a key from where
    // the pointer put it, and a press on an entry chooses it even when the release comes
    // elsewhere.
    const Case cases[] = {
        {"the keys move the list's highlight on", {key_down(SDLK_RIGHT), key_down(SDLK_RIGHT)}, 0, 2},
        {"and back", {key_down(SDLK_RIGHT), key_down(SDLK_LEFT)}, 0, 2},
        {"the pointer over another entry takes the highlight",
         {mouse_motion(static_cast<uint16_t>(list_x + 2), option_y(3))}, 0, 2},
        {"the keys after the pointer, then Return",
         {mouse_motion(static_cast<uint16_t>(list_x + 2), option_y(3)), key_down(SDLK_RIGHT), key_down(SDLK_RETURN)},
         4, 0},
        {"pressed there, released elsewhere, still chosen",
         {mouse_button(SDL_MOUSEBUTTONDOWN, 1, static_cast<uint16_t>(list_x + 2), option_y(3)),
          mouse_button(SDL_MOUSEBUTTONUP, 1, 600, 10)},
         3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        Selector_Menu selector;
        set_menu_stack(m.gui, {&selector});
        m.forward(key_down(SDLK_RETURN));
        // Twelve frames handle Return and open the list past 0.9.
        m.frames(12);
        ASSERT_GE(selector.list().open, 0.9f);
        for (const SDL_Event& e : c.events) {
            m.forward(e);
            m.frames(1);
        }
        m.frames(3); // frames without events keep the marks
        EXPECT_EQ(selector.choice, c.choice);
        // Marks are only checked where the list stays open. Cases that choose set markers to 0 and
        // skip the check.
        if (c.markers > 0) {
            EXPECT_EQ(list_markers(m.draw), c.markers);
        }
    }
}

TEST(Menu_Selector, ItsTooltipIsTheHelpOfTheCurrentChoice)
{
    Menus m;
    Selector_Menu selector;
    selector.tooltips = {"help a", "help b", "help c", "help d", "help e"};
    set_menu_stack(m.gui, {&selector});
    // The selector is highlighted from the first frame, so its tooltip is the help of choice 0.
    m.frames(1);
    EXPECT_EQ(m.gui.tooltip().text, "help a") << "highlighted by the keys";
    m.forward(key_down(SDLK_RIGHT));
    m.frames(1);
    EXPECT_EQ(m.gui.tooltip().text, "help b");
    m.forward(key_down(SDLK_LEFT));
    // Two Lefts from 1 go through 0 and wrap to 4, "help e".
    m.forward(key_down(SDLK_LEFT));
    m.frames(2);
    EXPECT_EQ(m.gui.tooltip().text, "help e");
}

TEST(Menu_Selector, EscapeWithTheListOpenIsTheListsAloneWhenTheMenuTestsEscapeFirst)
{
    // The menu takes any Escape press in its hook before the items run and counts it.
    struct Escaping_Menu : Selector_Menu {
        void before_items(imgui::Menu_Frame& frame) override
        {
            // Escape is used up by setting the type to 0, the way items mark an event as taken.
            if (frame.event.type == SDL_KEYDOWN && frame.event.key.keysym.sym == SDLK_ESCAPE) {
                frame.event.type = 0;
                ++escapes;
            }
        }
        int escapes = 0;
    };
    Menus m;
    Escaping_Menu menu;
    set_menu_stack(m.gui, {&menu});
    m.forward(key_down(SDLK_RETURN));
    m.forward(key_down(SDLK_ESCAPE));
    // Two frames handle Return and Escape. With the list open, Escape only closes the list, so the
    // hook never counts it.
    m.frames(2);
    EXPECT_FALSE(menu.list().is_open);
    EXPECT_EQ(menu.escapes, 0);
    // With the list closed, the next Escape reaches the hook.
    m.forward(key_down(SDLK_ESCAPE));
    m.frames(1);
    EXPECT_EQ(menu.escapes, 1) << "with the list closed, Escape is the menu's";
}

namespace {

// The tooltip's box as drawn (pale yellow); null when none is drawn.
const Recorded_Shape* tooltip_box(const Recording_Draw& draw)
{
    // The last pale-yellow quad of the frame, the same color rule StaysInsideTheWindow uses.
    const Recorded_Shape* box = nullptr;
    for (const Recorded_Shape& s : draw.shapes)
        if (s.primitive == Gui_Primitive::quads && s.color[0] == 1.0f && s.color[1] == 1.0f && s.color[2] == 0.3f)
            box = &s;
    return box;
}

struct Box {
    float left, bottom, right, top;
};

Box bounds(const Recorded_Shape& shape)
{
    // Starts beyond any window coordinate so the first point sets all four sides. A shape with no
    // points returns this inverted box.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& p : shape.points) {
        b.left = std::min(b.left, p[0]);
        b.right = std::max(b.right, p[0]);
        b.bottom = std::min(b.bottom, p[1]);
        b.top = std::max(b.top, p[1]);
    }
    return b;
}

} // namespace

TEST(Menu_Frame, ItemIdsAndTheCountComeFromTheCallsMade)
{
    struct Case {
        int count;
        std::vector<int32_t> keys;
        int hot; // and chosen by Return after the keys
    };
    // The item count is taken from the buttons a frame makes. Up from item 0 wraps to count - 1,
    // and Down past the last wraps to 0. With one item, Down stays at 0.
    const Case cases[] = {
        {3, {SDLK_UP}, 2}, {4, {SDLK_UP}, 3}, {4, {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 3},
        {4, {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 0}, {1, {SDLK_DOWN}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Menus m;
        m.menu.count = c.count;
        // One frame and step first, so the count exists before any key.
        m.frames_and_steps(1);
        EXPECT_EQ(m.menu.item_count, c.count);
        for (int32_t key : c.keys)
            m.key(key);
        EXPECT_EQ(m.menu.hot, c.hot);
        // Return then chooses the item the keys left hot.
        m.key(SDLK_RETURN);
        EXPECT_EQ(m.menu.chosen, std::vector<int>{c.hot});
    }
}

TEST(Menu_Frame, PushingAMenuMakesTheOneBelowInactiveAndPoppingItselfInactive)
{
    Menus m;
    Button_Menu second;
    m.frames_and_steps(1);
    ASSERT_TRUE(m.menu.active);
    // Pushing changes activity at once, before any frame.
    m.gui.push(&second);
    EXPECT_FALSE(m.menu.active);
    EXPECT_TRUE(second.active);
    // Popping makes the popped menu inactive at once.
    m.gui.pop();
    EXPECT_FALSE(second.active);
    // The uncovered menu becomes active again only when it runs a frame.
    m.frames_and_steps(1);
    EXPECT_TRUE(m.menu.active) << "the menu on top again";
    // remove takes a menu off the stack wherever it is and makes it inactive.
    m.gui.remove(&m.menu);
    EXPECT_FALSE(m.menu.active);
}

// A keyboard-highlighted item's tooltip shows beside the item, inside the window, wherever the
// pointer was last.
TEST(Menu_Frame, TheTooltipOfAKeyboardHighlightedItemIsBesideIt)
{
    struct Case {
        const char* name;
        int anchor_x;
        bool right_of_item;
    };
    // With the anchor at 520, item 1 ends at 621, and the tooltip has to go left of it to fit in
    // 640 pixels.
    const Case cases[] = {{"room on the right", 100, true}, {"at the window's right edge", 520, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        profiles_and_settings().menu_x = c.anchor_x;
        // The pointer last moved far from the items, over none of them.
        m.forward(mouse_motion(20, 470));
        m.frames_and_steps(1);
        m.key(SDLK_DOWN);
        // Sixty rounds let the tooltip's delay and fade finish.
        m.frames_and_steps(60);
        ASSERT_EQ(m.gui.tooltip().text, "tip1");
        const Recorded_Shape* shape = tooltip_box(m.draw);
        ASSERT_NE(shape, nullptr);
        const Box tip = bounds(*shape);
        // Item 1: x from anchor + 1, 100 wide, y 370 to 386 (slid out 5 when highlighted).
        const float item_left = static_cast<float>(c.anchor_x + 1), item_right = item_left + 100.0f;
        if (c.right_of_item) {
            EXPECT_GE(tip.left, item_right);
            EXPECT_LE(tip.left, item_right + 30.0f);
        } else {
            EXPECT_LE(tip.right, item_left);
            EXPECT_GE(tip.right, item_left - 30.0f);
        }
        // The box's top stays between item 1's bottom at 370 and 400.
        EXPECT_GE(tip.top, 370.0f) << "level with the item";
        EXPECT_LE(tip.top, 400.0f);
        EXPECT_GE(tip.left, 0.0f);
        EXPECT_LE(tip.right, 640.0f);
        EXPECT_GE(tip.bottom, 0.0f);
        EXPECT_LE(tip.top, 480.0f);
    }
}

// A menu that moves (sliding in, dragged) takes the tooltip of its keyboard-highlighted item along.
TEST(Menu_Frame, TheTooltipBesideAnItemMovesWithTheMenu)
{
    Menus m;
    profiles_and_settings().menu_x = 100;
    m.forward(mouse_motion(20, 470));
    m.frames_and_steps(1);
    m.key(SDLK_DOWN);
    m.frames_and_steps(60);
    ASSERT_EQ(m.gui.tooltip().text, "tip1");
    // Moving the stored anchor while the tooltip shows. Two rounds later the box follows the
    // item's new right edge, 251 + 100 = 351.
    profiles_and_settings().menu_x = 250;
    m.frames_and_steps(2);
    const Recorded_Shape* shape = tooltip_box(m.draw);
    ASSERT_NE(shape, nullptr);
    const Box tip = bounds(*shape);
    const float item_right = 251.0f + 100.0f;
    EXPECT_GE(tip.left, item_right);
    EXPECT_LE(tip.left, item_right + 30.0f);
}

// After the window shrinks and grows again, the menus are back where the player put them; while
// it is small they keep their distance from its top, and show at the default x where the stored
// one lies outside it (the stored x is kept).
TEST(Menu_Frame, TheMenusComeBackWhereThePlayerLeftThemAfterTheWindowShrinksAndGrows)
{
    Menus m;
    // The anchor is laid out against 320 by 240, so the stored (500, 420) reaches the menu
    // unscaled as (501, 420).
    m.gui.set_layout_size(320, 240); // unscaled in the small window: the anchor as the menus get it
    profiles_and_settings().menu_x = 500;
    profiles_and_settings().menu_y = 420;
    m.frames_and_steps(1);
    EXPECT_EQ(m.menu.ran_at.back(), (std::pair<int, int>{501, 420}));
    // In the small window x 500 lies outside, so the default x 40 is shown as 41. y keeps its
    // 60-pixel distance from the top: 480 - 420 = 60, and 240 - 60 = 180.
    m.gui.window_width = 320;
    m.gui.window_height = 240;
    m.frames_and_steps(1);
    EXPECT_EQ(m.menu.ran_at.back(), (std::pair<int, int>{41, 180})) << "inside the small window, 60 below its top";
    m.gui.window_width = 640;
    m.gui.window_height = 480;
    m.frames_and_steps(1);
    // Growing back shows the stored anchor again. The stored values were never overwritten.
    EXPECT_EQ(m.menu.ran_at.back(), (std::pair<int, int>{501, 420}));
    EXPECT_EQ(profiles_and_settings().menu_x, 500);
    EXPECT_EQ(profiles_and_settings().menu_y, 420);
}

// A drag while the window is too small moves the menus from where they show.
TEST(Menu_Frame, ADragInTheSmallWindowStartsWhereTheMenusShow)
{
    Menus m;
    m.gui.set_layout_size(320, 240); // unscaled in the small window: the anchor as the menus get it
    profiles_and_settings().menu_x = 500;
    profiles_and_settings().menu_y = 420;
    m.gui.window_width = 320;
    m.gui.window_height = 240;
    m.frames_and_steps(1);
    // The drag starts from the shown x 40, not from the stored 500, so 40 + 7 = 47 is stored.
    m.gui.move_anchor(7, -5);
    EXPECT_EQ(profiles_and_settings().menu_x, 47);
    EXPECT_EQ(profiles_and_settings().menu_y, 195);
    m.frames_and_steps(1);
    // The new stored anchor lies inside the small window, so it is shown as stored, with x + 1.
    EXPECT_EQ(m.menu.ran_at.back(), (std::pair<int, int>{48, 195}));
}

// The set handed to the Gui each frame is the profile's current one, within the sets where a
// damaged index points before or past them.
TEST(Menu_Input, TheMenuKeysComeFromTheCurrentSetWithinTheSets)
{
    Player_Profile& profile = profiles_and_settings().profiles[0];
    const struct {
        int32_t index, set;
    } cases[] = {{2, 2}, {0, 0}, {binding_set_count - 1, binding_set_count - 1}, {40, binding_set_count - 1}, {-3, 0}};
    for (const auto& c : cases) {
        profile.current_binding_set_index = c.index;
        EXPECT_EQ(&menu_binding_set(profile), &profile.binding_sets[c.set]) << c.index;
    }
    // Leaves the index at 1 for the tests that follow, since the profile is shared.
    profile.current_binding_set_index = 1;
}

// An item keeps its state by its label: an item that comes before it (the paused game's items,
// a text that arrives on the first frame) leaves its open list and its choice where they were.
TEST(Menu_Frame, AnItemKeepsItsStateWhenItemsBeforeItComeAndGo)
{
    // A menu whose optional "extra" button comes before the selector, moving the selector from
    // item 0 to item 1.
    struct Shifting_Menu : imgui::Menu_vertical_base {
        void run(imgui::Gui& gui, float, int x, int y, SDL_Event& event) override
        {
            imgui::Menu_Frame frame(gui, *this, event, 1.0f);
            int column = 0;
            frame.column(x, y, 30, 0, column);
            if (extra)
                frame.button("extra");
            frame.selector("size", options, choice);
        }
        bool extra = false;
        std::vector<std::string> options{"a", "b", "c"};
        int choice = 0;
    };
    Menus m;
    Shifting_Menu menu;
    set_menu_stack(m.gui, {&menu});
    m.forward(key_down(SDLK_RETURN));
    // Return opens the selector's list, which is then item 0's.
    m.frames(12);
    ASSERT_TRUE(menu.list_of(0) && menu.list_of(0)->is_open);
    menu.extra = true;
    // The highlight is moved by hand to the selector's new place.
    menu.hot = 1; // the selector, highlighted still, is the second item now
    m.frames(2);
    ASSERT_TRUE(menu.list_of(1));
    // The open list is now item 1's. Its state followed the "size" label, not the position.
    EXPECT_TRUE(menu.list_of(1)->is_open) << "the list stays with its selector";
    EXPECT_FALSE(menu.item_state(0).hot);
    // Down pressed in the open list moves the list's highlight from the choice 0 to 1, and Return
    // chooses it.
    m.forward(key_down(SDLK_DOWN));
    m.forward(key_down(SDLK_RETURN));
    m.frames(3);
    EXPECT_EQ(menu.choice, 1) << "the list's highlight, moved on from the choice it opened with";
    EXPECT_FALSE(menu.list_of(1)->is_open);
}
