// The menus in windows of other sizes than their layout's, headless: the anchor keeps its distance
// from the window's top as the height changes (and from one run's window to the next); in a
// smaller window a menu is drawn scaled about its anchor, and the pointer reaches, drags and
// shows tooltips where the player sees the items; a box centres itself in the resized window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Menu_Fixture.h"
#include "Test_Events.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Glm_Message_Box.h"
#include "gui/Gui.h"
#include "gui/Menu_Frame.h"

namespace {

// A panel with three buttons one under the other, as the program's menus lay theirs out.
struct Panel_Menu : imgui::Menu_vertical_base {
    void run(imgui::Gui& gui, float, int x, int y, SDL_Event& event) override
    {
        imgui::Menu_Frame frame(gui, *this, event, 1.0f);
        frame.panel(x, y, 300, 200, "panel");
        frame.navigate();
        frame.column(x + 32, y - 80, 48, item_height, content_width);
        for (int i = 0; i < 3; ++i)
            if (frame.button("item" + std::to_string(i), "tip" + std::to_string(i)))
                chosen.push_back(i);
    }
    std::vector<int> chosen;
};

// A window of the given size with the program's layout size, the menus placed at `anchor_y`.
struct Fit : Menu_Fixture {
    Fit(int width, int height, int anchor_y = -1) : Menu_Fixture(width, height)
    {
        Profiles_And_Settings& settings = profiles_and_settings();
        settings.set_defaults();
        settings.menu_y = anchor_y;
        gui.set_layout_size(imgui::Gui::layout_width, imgui::Gui::layout_height);
        gui.push(&menu);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            draw.clear();
            gui.run();
            gui.update();
        }
    }
    void resize(int width, int height)
    {
        gui.window_width = width;
        gui.window_height = height;
        frames(1);
    }
    // SDL's y (downwards) of a window position with y upwards.
    uint16_t sdl_y(int y_up) const { return static_cast<uint16_t>(gui.window_height - 1 - y_up); }

    Panel_Menu menu;
};

} // namespace

// The anchor counts upwards from the bottom; when the height changes it moves with the window's
// top, within the window: menus placed near the top stay there.
TEST(Menu_Fit, TheMenusKeepTheirDistanceFromTheWindowsTopWhenItsHeightChanges)
{
    struct Case {
        const char* what;
        int height, anchor_y, new_height, expected_y;
    };
    const Case cases[] = {
        {"the default place in a taller window", 836, -1, 1000, 960},
        {"dragged to the top of a small window, then larger", 480, 470, 836, 826},
        {"in the middle of a small window, then larger", 480, 100, 836, 456},
        {"the default place in a smaller window", 836, -1, 480, 440},
        {"low in a tall window shrinking: kept at the bottom edge", 836, 50, 480, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fit f(640, c.height, c.anchor_y);
        f.frames(1);
        f.resize(640, c.new_height);
        EXPECT_EQ(profiles_and_settings().menu_y, c.expected_y);
        EXPECT_EQ(f.gui.anchor_y(), c.expected_y);
    }

    // The next run's window (a new Gui) takes over the height the anchor was placed in.
    Fit before(640, 836);
    before.frames(1);
    Fit after(1260, 1000, profiles_and_settings().menu_y);
    after.gui.set_anchor_height(before.gui.anchor_height());
    after.frames(1);
    EXPECT_EQ(after.gui.anchor_y(), 1000 - 40) << "40 below the top, as in the last run's window";
}

// In the layout's size the menus are drawn as laid out; in a smaller window each is drawn
// smaller about its anchor, as much as the window is smaller than the layout from the default
// place, and the pointer chooses the item drawn under it.
TEST(Menu_Fit, APointerOnAScaledItemChoosesThatItem)
{
    for (const int width : {1088, 800, 640}) {
        const int height = width * 3 / 4;
        SCOPED_TRACE(width);
        Fit f(width, height);
        f.frames(1);
        const float scale = f.gui.menu_scale();
        EXPECT_FLOAT_EQ(scale, std::min(1.0f, std::min((width - 40) / 1048.0f, (height - 40) / 796.0f)));
        for (int i = 0; i < 3; ++i) {
            const Recorded_Print* label = f.draw.find_print("item" + std::to_string(i));
            ASSERT_NE(label, nullptr);
            EXPECT_FLOAT_EQ(label->scale, scale);
            const int x = label->x + static_cast<int>(8 * 5 * scale / 2), y = label->y + static_cast<int>(8 * scale);
            EXPECT_LT(label->x + 8 * 5 * scale, width);
            f.forward(mouse_motion(static_cast<uint16_t>(x), f.sdl_y(y)));
            f.forward(mouse_button(SDL_MOUSEBUTTONDOWN, 1, static_cast<uint16_t>(x), f.sdl_y(y)));
            f.forward(mouse_button(SDL_MOUSEBUTTONUP, 1, static_cast<uint16_t>(x), f.sdl_y(y)));
            f.frames(3);
            ASSERT_FALSE(f.menu.chosen.empty()) << "item" << i;
            EXPECT_EQ(f.menu.chosen.back(), i);
            f.menu.chosen.clear();
            // Its tooltip goes beside the item where the item is drawn in the window, not where
            // it lies in the menu's own pixels.
            const Gui_Tooltip& tip = f.gui.tooltip();
            EXPECT_EQ(tip.text, "tip" + std::to_string(i));
            ASSERT_TRUE(tip.beside);
            EXPECT_LE(tip.item.left, x);
            EXPECT_GE(tip.item.right, x);
            EXPECT_LE(tip.item.bottom, y);
            EXPECT_GE(tip.item.top, y);
            EXPECT_LE(tip.item.right, width);
        }
    }
}

// Dragging a scaled menu's title bar moves the menus as far as the pointer went.
TEST(Menu_Fit, ADraggedScaledMenuFollowsThePointer)
{
    Fit f(640, 480);
    f.frames(1);
    ASSERT_LT(f.gui.menu_scale(), 0.6f);
    const int x0 = f.gui.anchor_x(), y0 = f.gui.anchor_y();
    // The title bar is the second line above the anchor in the menu's pixels.
    const int grab_x = x0 + 60, grab_y = y0 + static_cast<int>(1.5f * 16 * f.gui.menu_scale()) - 2;
    for (int k = 1; k <= 10; ++k) {
        f.forward(mouse_motion(static_cast<uint16_t>(grab_x + 4 * k), f.sdl_y(grab_y + 2 * k), SDL_BUTTON_LMASK, 4, -2));
        f.frames(1);
    }
    EXPECT_NEAR(f.gui.anchor_x(), x0 + 40, 5);
    EXPECT_NEAR(f.gui.anchor_y(), y0 + 20, 5);
}

// A box asked for in a large window centres itself in the window again after it shrinks.
TEST(Menu_Fit, ANameBoxCentresItselfInTheResizedWindow)
{
    Fit f(1088, 836);
    Glm_Menu_System boxes;
    boxes.set_frame(0, 0, 1088, 836, "test");
    boxes.gfx = &f.draw;
    boxes.ask_text("Please enter your name:", nullptr);
    for (int i = 0; i < 40; ++i) {
        boxes.update();
        boxes.draw(f.font, 1.0f);
    }
    const Glm_Widget_Box& box = *boxes.widgets.front();
    EXPECT_NEAR(box.x + box.w / 2, 544.0f, 1.0f);
    boxes.w = 640;
    boxes.h = 480;
    boxes.draw(f.font, 1.0f);
    EXPECT_NEAR(box.x + box.w / 2, 320.0f, 1.0f);
    EXPECT_NEAR(box.y + box.h / 2, 240.0f, 1.0f);
    EXPECT_GE(box.x, 0.0f);
    EXPECT_LE(box.x + box.w, 640.0f);
}
