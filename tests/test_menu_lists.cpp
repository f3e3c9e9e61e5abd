// The menus' lists and tooltips as a player meets them with the pointer and the keys mixed: a
// list closes when its row is left, browsing an open list changes nothing until Return, Escape
// leaves the choice; what is saved is read back from the settings file. The tooltips of every
// menu reachable from the profile menu cover nothing of it; an empty profile slot highlighted
// stays out of the way; a question box takes a click from a pointer resting on its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "Flow_Fixture.h"
#include "Gui_Recorder.h"
#include "Menu_Script.h"
#include "Test_Events.h"
#include "base/Random.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Config_player_menu.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Glm_Message_Box.h"
#include "gui/HIGHSCORE.h"
#include "gui/Menu_update_check.h"
#include "online/Highscore_List.h"
#include "tests/Test_Files.h"

namespace {

// The settings block as the settings file gives it back after a save.
std::unique_ptr<Profiles_And_Settings> saved_and_read_back(const Profiles_And_Settings& settings)
{
    Temp_Dir dir;
    const std::string file = dir.file("quillmarn.dat");
    EXPECT_TRUE(settings.save(file));
    auto back = std::make_unique<Profiles_And_Settings>();
    EXPECT_TRUE(back->load(file));
    return back;
}

// SDL's video on its dummy driver for the key names of the controls menu, closed again after.
struct Dummy_Video {
    Dummy_Video()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_SetVideoMode(64, 64, 0, 0) != nullptr;
    }
    ~Dummy_Video()
    {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
    bool ok = false;
};

// The start-game menu of a named profile's first game profile, one player.
void open_start_game_menu(Flow& f)
{
    choose_new_profile(f);
    f.keys({SDLK_RETURN, SDLK_RETURN});
    f.steps(20);
}

bool play(Flow& f, const std::vector<Menu_Step>& steps)
{
    return play_menu_steps(
        steps, f.draw, f.gui.height(), [&](const SDL_Event& e) { f.window_event(e); }, [&](int n) { f.steps(n); });
}

} // namespace

// Each case: what a player does on the start-game menu, and the goal and key layout the settings
// file holds afterwards (-1: as before).
TEST(Menu_Lists, StartGameMenuSavesOnlyWhatThePlayerChose)
{
    const Option_Tables& tables = option_tables();
    struct Case {
        const char* name;
        std::vector<Menu_Step> steps;
        int goal;
        int layout;
    };
    const Case cases[] = {
        {"hover a selector, move on by pointer, then keys",
         {point_at("Goal: "), point_at("Start Game"), press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_DOWN)}, -1, -1},
        {"hover a layout row, move on by pointer, then Up",
         {point_at("Input Player 0: "), point_at("Highscore List"), press(SDLK_UP), press(SDLK_UP)}, -1, -1},
        {"open by Return, browse, Escape",
         {press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_RETURN), press(SDLK_DOWN),
          press(SDLK_DOWN), press(SDLK_ESCAPE)},
         -1, -1},
        {"open by hover, point at an option, Return",
         {point_at("Goal: "), point_at(tables.goal_names[2]), press(SDLK_RETURN)}, 2, -1},
        {"open by hover, point at an option, browse by keys, Return",
         {point_at("Input Player 0: "), point_at(tables.layout_names[3]), press(SDLK_UP), press(SDLK_RETURN)}, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        open_start_game_menu(f);
        ASSERT_EQ(f.top(), &f.flow.start_game_menu);
        const int goal = f.profile().current_game_profile().goal;
        const int layout = f.profile().current_binding_set_index;
        ASSERT_NE(goal, 2);
        ASSERT_NE(layout, 2);
        ASSERT_TRUE(play(f, c.steps));
        EXPECT_EQ(f.top(), &f.flow.start_game_menu) << "the menu stays";
        const auto back = saved_and_read_back(f.settings);
        const Player_Profile& saved = back->profiles[f.settings.current_profile_index];
        EXPECT_EQ(saved.current_game_profile().goal, c.goal < 0 ? goal : c.goal);
        EXPECT_EQ(saved.current_binding_set_index, c.layout < 0 ? layout : c.layout);
    }
}

TEST(Menu_Lists, ControlsMenuSavesOnlyTheLayoutThePlayerChose)
{
    const Option_Tables& tables = option_tables();
    struct Case {
        const char* name;
        std::vector<Menu_Step> steps;
        int layout; // -1: as before
    };
    const Case cases[] = {
        {"hover the layout row, move on by pointer, then Up",
         {point_at("profile:"), point_at("refresh Device List"), press(SDLK_UP), press(SDLK_UP)}, -1},
        {"open by Return, browse, Escape", {press(SDLK_RETURN), press(SDLK_DOWN), press(SDLK_DOWN), press(SDLK_ESCAPE)},
         -1},
        {"open by hover, point at an option, Return",
         {point_at("profile:"), point_at(tables.layout_names[3]), press(SDLK_RETURN)}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dummy_Video video;
        ASSERT_TRUE(video.ok) << SDL_GetError();
        Menu_Fixture m(1024, 768);
        Profiles_And_Settings& settings = profiles_and_settings();
        settings.set_defaults();
        settings.menu_x = 100;
        settings.menu_y = 700;
        Glm_Menu_System boxes;
        std::vector<SDL_Joystick*> joysticks;
        imgui::Config_player_menu menu(settings, boxes, joysticks);
        m.gui.push(&menu);
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                m.draw.clear();
                m.gui.run();
                m.gui.update();
            }
        };
        frames(30);
        const int layout = settings.current_profile().current_binding_set_index;
        ASSERT_NE(layout, 3);
        ASSERT_TRUE(play_menu_steps(c.steps, m.draw, 768, [&](const SDL_Event& e) { m.forward(e); }, frames));
        EXPECT_EQ(m.gui.top(), &menu) << "the menu stays";
        const auto back = saved_and_read_back(settings);
        EXPECT_EQ(back->current_profile().current_binding_set_index, c.layout < 0 ? layout : c.layout);
    }
}

// From a named profile the keys pass the empty slots on their way to "Setup" and "Quit": the
// named profile stays current (and is saved so); choosing an empty slot creates a profile there.
TEST(Menu_Lists, HighlightingAnEmptyProfileSlotLeavesTheCurrentProfile)
{
    Flow f;
    choose_new_profile(f);
    f.key(SDLK_ESCAPE); // back to the profile menu, "Ann" current
    ASSERT_EQ(f.top(), &f.flow.profile_menu);
    for (int down = 1; down <= 5; ++down) {
        SCOPED_TRACE(down);
        f.key(SDLK_DOWN);
        EXPECT_EQ(f.settings.current_profile_index, 0);
    }
    EXPECT_EQ(saved_and_read_back(f.settings)->current_profile_index, 0);
    f.flow.profile_menu.hot = 2;
    f.key(SDLK_RETURN);
    EXPECT_EQ(f.settings.current_profile_index, 2) << "chosen, the empty slot gets the new profile";
    EXPECT_EQ(f.host.prompts.size(), 2u);
}

// A question box that opens under the resting pointer takes its button's click at once.
TEST(Menu_Lists, ABoxButtonTakesAClickFromARestingPointer)
{
    struct Case {
        const char* name;
        bool first; // "yes", else "no"
        int calls;
    };
    for (const Case& c : {Case{"yes", true, 1}, Case{"no", false, 0}}) {
        SCOPED_TRACE(c.name);
        Glm_Menu_System system;
        Recording_Draw draw;
        Fixed_Font font;
        system.set_frame(0, 0, 640, 480, "test");
        system.gfx = &draw;
        int calls = 0;
        system.show_message("update?\nnow", "yes", "no", [&] { ++calls; });
        for (int i = 0; i < 60; ++i) {
            system.update();
            draw.clear();
            system.draw(font, 1.0f);
        }
        const auto& box = static_cast<Glm_Message_Box&>(*system.widgets.front());
        const Glm_Item_Base& button = c.first ? box.button1 : box.button2;
        const uint16_t x = static_cast<uint16_t>(button.x + button.w / 2);
        const uint16_t y = static_cast<uint16_t>(button.y + button.h / 2);
        for (const SDL_Event& e : {mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y),
                                   mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)}) {
            SDL_Event copy = e;
            system.handle_event(copy);
        }
        for (int i = 0; i < 40; ++i)
            system.update();
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(system.has_boxes()) << "the box closes";
    }
}

namespace {

struct Box {
    float left, bottom, right, top;
};

bool overlap(const Box& a, const Box& b)
{
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
}

// The menus that the profile menu leads to, each with what it needs.
struct All_Menus {
    All_Menus(int width, int height)
        : list(Flow::fresh_settings(), nullptr, jingle_random, dir.file("highscore.dat"), dir.file("highscore.html")),
          highscore(list, [] {}), controls(profiles_and_settings(), boxes, joysticks),
          f(profiles_and_settings(), width, height, Other_Menus{&controls, &about, &highscore})
    {
        f.settings.menu_y = height - 40;
        // The program's layout: a smaller window shows every menu scaled to fit it.
        f.gui.set_layout_size(imgui::Gui::layout_width, imgui::Gui::layout_height);
        Player_Profile& ann = f.settings.profiles[0];
        std::strcpy(ann.online.name, "Ann");
        std::strcpy(ann.online.greetings, "Hello from Ann,\nwho plays every night.");
        ann.online.creation_seconds = 1000;
    }

    // Once the tooltip has faded in: where it is drawn; it lies inside the window and over no
    // text of the menus but its own. False when no tooltip shows.
    bool tooltip_covers_nothing(const std::string& where)
    {
        SCOPED_TRACE(where);
        f.steps(60);
        const Recorded_Shape* shape = nullptr;
        for (const Recorded_Shape& s : f.draw.shapes)
            if (s.primitive == Gui_Primitive::quads && s.color[0] == 1.0f && s.color[1] == 1.0f && s.color[2] == 0.3f)
                shape = &s;
        if (!shape)
            return false;
        Box tip{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& p : shape->points) {
            tip.left = std::min(tip.left, p[0]), tip.right = std::max(tip.right, p[0]);
            tip.bottom = std::min(tip.bottom, p[1]), tip.top = std::max(tip.top, p[1]);
        }
        EXPECT_GE(tip.left, 0.0f);
        EXPECT_LE(tip.right, static_cast<float>(f.gui.width()));
        EXPECT_GE(tip.bottom, 0.0f);
        EXPECT_LE(tip.top, static_cast<float>(f.gui.height()));
        const std::vector<std::string>& own = f.gui.tooltip().lines;
        for (const Recorded_Print& p : f.draw.prints) {
            if (p.text.empty() || std::find(own.begin(), own.end(), p.text) != own.end())
                continue;
            const float w = 8.0f * static_cast<float>(p.text.size()) * p.scale, h = 16.0f * p.scale;
            const Box text{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.x) + w,
                           static_cast<float>(p.y) + h};
            EXPECT_FALSE(overlap(tip, text)) << "the tooltip \"" << own.front() << "\" covers \"" << p.text << "\"";
        }
        return true;
    }

    Temp_Dir dir;
    Random_Generator jingle_random;
    Highscore_List list;
    imgui::HIGHSCORE highscore;
    Glm_Menu_System boxes;
    std::vector<SDL_Joystick*> joysticks;
    imgui::Config_player_menu controls;
    imgui::Menu_update_check about;
    Flow f;
};

// Every menu reachable from the profile menu, with an item's tooltip showing and the lists open,
// in a window of the given size.
void tour_menus(int width, int height)
{
    Dummy_Video video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    All_Menus all(width, height);
    Flow& f = all.f;
    EXPECT_TRUE(all.tooltip_covers_nothing("profile menu, the profile's greetings beside its details"));
    f.key(SDLK_RETURN);
    ASSERT_EQ(f.top(), &f.flow.start_menu);
    f.keys({SDLK_DOWN, SDLK_DOWN});
    EXPECT_TRUE(all.tooltip_covers_nothing("start menu, \"Repeat last\""));
    f.keys({SDLK_UP, SDLK_UP, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.game_profile_menu);
    EXPECT_TRUE(all.tooltip_covers_nothing("game-profile menu, first column"));
    f.key(SDLK_RIGHT);
    EXPECT_TRUE(all.tooltip_covers_nothing("game-profile menu, second column"));
    f.key(SDLK_LEFT);
    f.key(SDLK_RETURN);
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    f.keys({SDLK_DOWN, SDLK_RETURN});
    EXPECT_TRUE(all.tooltip_covers_nothing("start-game menu, the goal list open"));
    f.keys({SDLK_ESCAPE, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN});
    EXPECT_TRUE(all.tooltip_covers_nothing("start-game menu, the layout list open"));
    f.keys({SDLK_ESCAPE, SDLK_DOWN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &all.highscore);
    f.key(SDLK_RIGHT);
    EXPECT_TRUE(all.tooltip_covers_nothing("highscore list, \"upload\""));
    f.keys({SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE});
    ASSERT_EQ(f.top(), &f.flow.start_menu);
    f.keys({SDLK_DOWN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.player_menu);
    all.tooltip_covers_nothing("player-count menu");
    f.keys({SDLK_ESCAPE, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &all.controls);
    f.key(SDLK_RETURN);
    EXPECT_TRUE(all.tooltip_covers_nothing("controls menu, the layout list open"));
    f.keys({SDLK_ESCAPE, SDLK_DOWN, SDLK_DOWN});
    EXPECT_TRUE(all.tooltip_covers_nothing("controls menu, a binding row"));
    f.key(SDLK_ESCAPE);
    ASSERT_EQ(f.top(), &f.flow.start_menu);
    f.keys({SDLK_DOWN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &all.about);
    all.tooltip_covers_nothing("about menu");
}

} // namespace

TEST(Menu_Lists, NoTooltipCoversTheTopMenuAt1088x836) { tour_menus(1088, 836); }
TEST(Menu_Lists, NoTooltipCoversTheTopMenuAt800x600) { tour_menus(800, 600); }
TEST(Menu_Lists, NoTooltipCoversTheTopMenuAt640x480) { tour_menus(640, 480); }
