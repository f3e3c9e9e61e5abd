// The controls menu in the real window: the world opens a virtual joystick (read by SDL's own
// joystick driver) when it is built, the menu lists it, a binding captured from it through the
// window's event handling lands in the shown set, and the stick then moves a player's piece.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/WORLD.h"
#include "app/World_Setup_Link.h"
#include "base/Program_Context.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Logic_Step.h"
#include "gui/Config_player_menu.h"
#include "gui/Menu_sport.h"
#include "gui/New_game_menu.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Menu_Fixture.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"
#include "tests/Virtual_Joystick.h"
#include "tests/Window_Test.h"

namespace {

class Controls_Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
    }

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

    // Saves the frame and checks that the menus darken the scene near their anchor (the panels'
    // deep blue or the items' tabs change it).
    static void menu_is_shown(const Frame& scene, const std::string& png)
    {
        const Frame shown = read_back_frame(640, 480);
        save_png(shown, png);
        int changed = 0;
        for (int y = 250; y < 400; y += 5)
            for (int x = 60; x < 200; x += 5)
                for (int c = 0; c < 3; ++c)
                    changed += std::abs(shown.at(x, y)[c] - scene.at(x, y)[c]) > 30 ? 1 : 0;
        EXPECT_GT(changed, 100) << png;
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
    world->clock = [this] { return now_; };
    EXPECT_EQ(world->joysticks.size(), 1u) << "opened when the world was built";
    World_Setup_Link link(*world);
    EXPECT_NE(link.joysticks_html().find("<ul>\nJoystick no. 0<li>"), std::string::npos);
    EXPECT_EQ(world->joysticks.size(), 1u);

    imgui::Config_player_menu menu(profiles_and_settings(), world->menu_system, world->joysticks);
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
    set_menu_stack(world->gui, {});
    world->gui.hide();
    start_game(*world, false);
    for (int i = 0; i < 40; ++i) {
        now_ += logic_step_ms;
        world->game.game_step(now_);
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

TEST_F(Controls_Display, PlanetMenuAndQuestionnairePageAreDrawn)
{
    profiles_and_settings().menu_x = 40;
    profiles_and_settings().menu_y = 400;
    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 640, 480, false, 0, "");
    ASSERT_TRUE(world->has_surface());
    world->camera.reset();
    frames(*world, 5);
    const Frame scene = read_back_frame(640, 480);

    imgui::Select_environment_menu planets(profiles_and_settings());
    imgui::New_game_menu new_game(profiles_and_settings(), planets);
    imgui::push_new_game_menu(world->gui, new_game);
    frames(*world, 30);
    menu_is_shown(scene, "new_game_menu.png");
    new_game.hot = 0;
    key(*world, SDLK_RETURN);
    ASSERT_EQ(world->gui.top(), &planets);
    frames(*world, 30);
    menu_is_shown(scene, "planet_menu.png");

    imgui::Menu_sport_fragebogen1 questionnaire;
    imgui::Menu_sport_start study(questionnaire);
    set_menu_stack(world->gui, {&study});
    frames(*world, 30);
    menu_is_shown(scene, "study_start_menu.png");
    {
        Scoped_Cwd cwd(dir_.path());
        write_bytes(dir_.file(imgui::questionnaire_file),
                    read_bytes(std::string(QM_SOURCE_DIR) + "/" + imgui::questionnaire_file));
        study.hot = 0;
        key(*world, SDLK_RETURN);
    }
    ASSERT_EQ(world->gui.top(), &questionnaire);
    ASSERT_EQ(questionnaire.questions.size(), 5u);
    frames(*world, 40);
    menu_is_shown(scene, "questionnaire_page.png");
    set_menu_stack(world->gui, {});
    world.reset();
}
