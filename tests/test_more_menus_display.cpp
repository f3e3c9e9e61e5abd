// The controls menu in the real window: the world opens a virtual joystick (read by SDL's own
// joystick driver) when it is built, the menu lists it, a binding captured from it through the
// window's event handling lands in the shown set, and the stick then moves a player's piece.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <SDL.h>

#include "app/Setup_Link.h"
#include "app/WORLD.h"
#include "app/base/Program_Context.h"
#include "app/settings/Profiles_And_Settings.h"
#include "game/Logic_Step.h"
#include "gui/Config_player_menu.h"
#include "platform/Clock.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"
#include "tests/Virtual_Joystick.h"

namespace {

class Controls_Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        profiles_and_settings().set_defaults();
        exe_path() = dir_.file("quillmarn");
        prefer_x11_video();
        ASSERT_TRUE(start_sdl_video()) << SDL_GetError();
        platform::set_clock_ms_source([this] { return now_; });
    }
    void TearDown() override { platform::set_clock_ms_source({}); }

    // Draws frames with a logic step each for the menus and the capture boxes.
    void frames(WORLD& world, int n)
    {
        for (int i = 0; i < n; ++i) {
            world.gui.update();
            world.menu_system.update();
            world.draw();
        }
    }
    // Lets SDL read what the stick wrote, and hands every pending event to the window.
    static void pump(WORLD& world)
    {
        SDL_Delay(30);
        world.poll_events();
    }
    void key(WORLD& world, SDLKey sym)
    {
        SDL_Event down = key_down(sym), up = key_up(sym);
        world.handle_event(down);
        world.draw();
        world.handle_event(up);
        world.draw();
    }

    Temp_Dir dir_;
    uint32_t now_ = 1000;
};

} // namespace

TEST_F(Controls_Display, VirtualJoystickIsOpenedListedCapturedAndMovesThePiece)
{
    Virtual_Joystick stick;
    ASSERT_TRUE(stick.ready());
    Player_Profile& profile = profiles_and_settings().current_profile();
    profile.current_binding_set_index = 0; // Beginner: move left is the left arrow key
    profile.current_game_profile().environment = 0; // floating: the piece stays where it is put
    profiles_and_settings().menu_x = 20;
    profiles_and_settings().menu_y = 440;
    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 800, 480, false, 0, "");
    ASSERT_TRUE(world->has_surface());
    EXPECT_EQ(world->joysticks.size(), 1u) << "opened when the world was built";
    Setup_Link link(*world);
    EXPECT_NE(link.joysticks_html().find("<ul>\nJoystick no. 0<li>"), std::string::npos);
    EXPECT_EQ(world->joysticks.size(), 1u);

    imgui::Config_player_menu menu(world->menu_system, world->joysticks);
    world->gui.push(&menu);
    frames(*world, 30);
    EXPECT_EQ(menu.device_text.rfind("* Keyboard\n* Joysticks: 1\n\nJoystick Infos:\n", 0), 0u) << menu.device_text;
    const Frame shown = read_back_frame(800, 480);
    save_png(shown, "controls_menu.png");
    // The panel's dark blue lies behind the binding rows.
    const uint8_t* panel = shown.at(300, 300);
    EXPECT_GT(panel[2], panel[0] + 20);

    // "move left" takes the stick pushed to the left.
    menu.hot = 2 + bind_move_left;
    key(*world, SDLK_RETURN);
    ASSERT_TRUE(world->menu_system.has_boxes());
    frames(*world, 40);
    save_png(read_back_frame(800, 480), "controls_menu_capture.png");
    stick.axis(0, -12000);
    stick.axis(0, 0);
    pump(*world);
    SDL_Event accept = key_down(SDLK_RETURN);
    world->handle_event(accept);
    frames(*world, 40);
    EXPECT_FALSE(world->menu_system.has_boxes());
    EXPECT_EQ(profile.binding_sets[0].bindings[bind_move_left].readable_name(), "J0, Axis 0 = -37");

    // A player's game: the stick's push moves the piece one cell to the left.
    world->gui.stack.clear();
    world->gui.visible = 0;
    start_game(*world, false);
    for (int i = 0; i < 40; ++i) {
        now_ += logic_step_ms;
        world->game.game_step();
    }
    const float x = world->game.field.player_pieces.at(0).position.x;
    stick.axis(0, -4000);
    stick.axis(0, -13000);
    stick.axis(0, -32767);
    stick.axis(0, 0);
    pump(*world);
    EXPECT_EQ(world->game.field.player_pieces.at(0).position.x, x - 1.0f);
    world.reset();
}
