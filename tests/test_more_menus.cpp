// The controls menu (binding sets, device list, capture into the chosen set), the joystick set-up
// with a virtual joystick read by SDL's own driver, the new-game and planet menus with the game
// that follows, the study questionnaire, and the wiimote driver on a system without HID devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "Log_Capture.h"
#include "Menu_Fixture.h"
#include "Test_Events.h"
#include "Test_Files.h"
#include "Virtual_Joystick.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Game_Input.h"
#include "game/Logic_Step.h"
#include "gui/Config_player_menu.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Gui.h"
#include "gui/Menu_sport.h"
#include "gui/New_game_menu.h"
#include "input/Joysticks.h"
#include "input/Wiimote.h"

namespace {

// A menu that only counts its runs: the start-game menu that the planets open.
struct Stand_In_Menu : imgui::Menu_vertical_base {
    void run(imgui::Gui&, float, int, int, SDL_Event&) override { ++runs; }
    int runs = 0;
};

// The Gui with a recording draw and sounds, fully faded in, its anchor at (100, 700) of a
// 1024 x 768 window; the capture boxes of the window beside it.
struct Menus : Menu_Fixture {
    Menus() : Menu_Fixture(1024, 768)
    {
        Profiles_And_Settings& settings = profiles_and_settings();
        settings.set_defaults();
        settings.menu_x = 100;
        settings.menu_y = 700;
        boxes.set_frame(0, 0, 1024, 768, "test");
        boxes.gfx = &draw;
    }
    // Queues the event and runs a frame (the event is the frame's), then a logic step.
    void send(const SDL_Event& e)
    {
        forward(e);
        frame();
    }
    void frame()
    {
        draw.clear();
        gui.run();
        gui.update();
    }
    // Steps the capture boxes (their callbacks run there) and lets them grow open.
    void step_boxes(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            boxes.update();
            boxes.draw(font, 1.0f);
        }
    }
    // Chooses the item with the select key, as a player on the keyboard does.
    void choose(imgui::Menu_base& menu, int id)
    {
        menu.hot = id;
        send(key_down(SDLK_RETURN));
        menu.hot = id;
        send(key_up(SDLK_RETURN));
    }
    Player_Profile& profile() { return profiles_and_settings().current_profile(); }

    Glm_Menu_System boxes;
};

// SDL with its dummy video driver (key names and the event queue live with the video part);
// SDL's video and joystick parts are closed again after each test.
class Sdl_Test : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 64, 0, 0), nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
};

class Controls : public Sdl_Test {
protected:
    Menus m;
    std::vector<SDL_Joystick*> joysticks;
    imgui::Config_player_menu menu{profiles_and_settings(), m.boxes, joysticks};
};

} // namespace

TEST_F(Controls, FirstShowListsTheDevicesWithoutAClick)
{
    imgui::push_controls_menu(m.gui, menu);
    m.frame();
    EXPECT_EQ(menu.device_text, "* Keyboard\n* Joysticks: 0");
    EXPECT_NE(m.draw.find_print("Configure Controls for " + field_text(m.profile().online.name)), nullptr);
}

TEST_F(Controls, RowLabelsFollowTheChosenSet)
{
    m.profile().current_binding_set_index = 0; // Beginner: the arrow keys
    m.gui.push(&menu);
    m.frame();
    EXPECT_NE(m.draw.find_print("move left = left"), nullptr);
    m.profile().current_binding_set_index = 3; // Joystick: axis 0 to the left
    m.frame();
    EXPECT_NE(m.draw.find_print("move left = J0, Axis 0 = -100"), nullptr);
    EXPECT_EQ(m.draw.find_print("move left = left"), nullptr);
    // The selector's right key steps through the sets (its hot value is its own).
    m.send(key_down(SDLK_RIGHT));
    EXPECT_EQ(m.profile().current_binding_set_index, 4);
}

TEST_F(Controls, SetIndexOutsideTheSetsShowsTheLast)
{
    for (const int32_t index : {40, -3}) {
        SCOPED_TRACE(index);
        m.profile().current_binding_set_index = index;
        set_menu_stack(m.gui, {&menu});
        m.frame();
        const int32_t shown = index < 0 ? 0 : binding_set_count - 1;
        EXPECT_EQ(m.profile().current_binding_set_index, shown);
        EXPECT_NE(m.draw.find_print(std::string("profile:  ") + option_tables().layout_names[static_cast<size_t>(shown)]),
                  nullptr);
    }
}

TEST_F(Controls, ColumnsStartRightOfTheWidestLabelEverShown)
{
    m.profile().current_binding_set_index = 3;
    m.gui.push(&menu);
    m.frame();
    const std::array<int, 3> wide = menu.column_widths;
    const Binding_Set& set = m.profile().binding_sets[3];
    const auto label = [&set](int r) {
        return std::string(option_tables().game_key_names[static_cast<size_t>(r)]) + " = " +
               set.bindings[r].readable_name();
    };
    // Eight pixels a character, 16 a line: a column is as wide as its widest label plus two lines.
    int widest = 0;
    for (int r = 0; r < 8; ++r)
        widest = std::max(widest, static_cast<int>(label(r).size()) * 8 + 32);
    EXPECT_EQ(wide[0], widest);
    const Recorded_Print* first = m.draw.find_print(label(0));
    const Recorded_Print* second = m.draw.find_print(label(8));
    const Recorded_Print* third = m.draw.find_print(label(14));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(second->x - first->x, wide[0] + 32);
    EXPECT_EQ(third->x - second->x, wide[1] + 32);
    EXPECT_EQ(second->y, first->y) << "each column starts at the rows' top";
    // A set with shorter labels keeps the columns where they were.
    m.profile().current_binding_set_index = 12;
    m.frame();
    EXPECT_EQ(menu.column_widths, wide);
}

namespace {

struct Capture_Case {
    const char* name;
    int row;
    std::vector<SDL_Event> events; // sent to the open box
    bool changes;                  // the record becomes the captured input
    uint8_t type;                  // the captured record's type
};

SDL_Event hat(uint8_t value)
{
    SDL_Event e{};
    e.jhat.type = SDL_JOYHATMOTION;
    e.jhat.hat = 0;
    e.jhat.value = value;
    return e;
}

} // namespace

TEST_F(Controls, CaptureLandsInTheRowOfTheShownSetOnly)
{
    const Capture_Case cases[] = {
        {"key", 9, {key_down(SDLK_a), key_down(SDLK_RETURN)}, true, SDL_KEYDOWN},
        {"mouse button", 0, {mouse_button(SDL_MOUSEBUTTONDOWN, 3), key_down(SDLK_RETURN)}, true, SDL_MOUSEBUTTONDOWN},
        {"wheel", 1, {mouse_button(SDL_MOUSEBUTTONDOWN, 5), key_down(SDLK_RETURN)}, true, SDL_MOUSEBUTTONDOWN},
        {"axis forwards", 2, {joy_axis(1, 4000), joy_axis(1, 9000), key_down(SDLK_RETURN)}, true, SDL_JOYAXISMOTION},
        {"axis backwards", 3, {joy_axis(1, -9000), key_down(SDLK_RETURN)}, true, SDL_JOYAXISMOTION},
        {"joystick button", 21, {joy_button(SDL_JOYBUTTONDOWN, 5), key_down(SDLK_RETURN)}, true, SDL_JOYBUTTONDOWN},
        // A hat never matches a binding, so it captures nothing.
        {"hat", 4, {hat(SDL_HAT_LEFT), key_down(SDLK_RETURN)}, false, 0},
        {"escape cancels", 5, {key_down(SDLK_a), key_down(SDLK_ESCAPE), key_down(SDLK_ESCAPE)}, false, 0},
        {"escape clears, then return", 6, {key_down(SDLK_a), key_down(SDLK_ESCAPE), key_down(SDLK_RETURN)}, false, 0},
        {"return at once", 7, {key_down(SDLK_RETURN)}, false, 0},
    };
    for (const Capture_Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.profile().set_defaults();
        m.profile().current_binding_set_index = 3;
        set_menu_stack(m.gui, {&menu});
        m.frame();
        const Player_Profile before = m.profile();
        m.choose(menu, 2 + c.row);
        ASSERT_TRUE(m.boxes.has_boxes());
        EXPECT_EQ(m.boxes.widgets.back()->visible, 1);
        // Another set chosen while the box is open does not move the capture there.
        m.profile().current_binding_set_index = 5;
        m.step_boxes(40);
        for (SDL_Event e : c.events)
            m.boxes.handle_event(e);
        m.step_boxes(40);
        EXPECT_FALSE(m.boxes.has_boxes());
        m.profile().current_binding_set_index = 3;

        const InputEvent& record = m.profile().binding_sets[3].bindings[c.row];
        if (c.changes) {
            EXPECT_EQ(record.type, c.type);
            EXPECT_EQ(record.latch, 0);
            EXPECT_EQ(record.valid, 1);
        }
        // Every other byte of the profile stays as it was.
        const auto* now = reinterpret_cast<const uint8_t*>(&m.profile());
        const auto* was = reinterpret_cast<const uint8_t*>(&before);
        const size_t at = reinterpret_cast<const uint8_t*>(&record) - now;
        for (size_t i = 0; i < sizeof(Player_Profile); ++i) {
            const bool in_record = i >= at && i < at + sizeof(InputEvent);
            if (!(in_record && c.changes) && now[i] != was[i]) {
                ADD_FAILURE() << "profile byte " << i << " changed";
                break;
            }
        }
        if (c.changes) {
            EXPECT_NE(std::memcmp(&record, &before.binding_sets[3].bindings[c.row], sizeof record), 0);
        }
    }
}

TEST_F(Controls, CapturedAxisDirectionsMatchTheirOwnSideOnly)
{
    m.profile().current_binding_set_index = 0;
    m.gui.push(&menu);
    m.frame();
    for (const int16_t value : {int16_t(-9000), int16_t(9000)}) {
        const int row = value < 0 ? bind_move_left : bind_move_right;
        m.choose(menu, 2 + row);
        m.step_boxes(40);
        SDL_Event axis = joy_axis(0, value), accept = key_down(SDLK_RETURN);
        m.boxes.handle_event(axis);
        m.boxes.handle_event(accept);
        m.step_boxes(40);
    }
    Binding_Set& set = m.profile().binding_sets[0];
    EXPECT_EQ(set.bindings[bind_move_left].readable_name(), "J0, Axis 0 = -28");
    EXPECT_EQ(set.bindings[bind_move_right].readable_name(), "J0, Axis 0 = 27");
    EXPECT_TRUE(set.bindings[bind_move_left].matches(InputEvent::from_sdl_event(joy_axis(0, -12000))));
    EXPECT_FALSE(set.bindings[bind_move_right].matches(InputEvent::from_sdl_event(joy_axis(0, -12000))));
}

TEST_F(Controls, EscapeLeavesAndBackPops)
{
    Stand_In_Menu below;
    m.gui.push(&below);
    m.gui.push(&menu);
    m.frame();
    m.send(key_down(SDLK_ESCAPE));
    EXPECT_EQ(m.gui.stack().size(), 1u);
    EXPECT_EQ(m.sounds.played.back(), 2);
    EXPECT_EQ(menu.active, 0);
    m.gui.push(&menu);
    m.frame();
    m.choose(menu, 24);
    EXPECT_EQ(m.gui.stack().size(), 1u);
    // Keyboard up from the selector's place wraps to "Back".
    m.gui.push(&menu);
    menu.hot = 0;
    m.send(key_up(SDLK_UP));
    EXPECT_EQ(menu.hot, 24);
}

TEST_F(Controls, EscapeWithTheLayoutListOpenClosesTheListOnly)
{
    Stand_In_Menu below;
    m.gui.push(&below);
    m.gui.push(&menu);
    m.frame();
    m.send(key_down(SDLK_RETURN)); // the selector's list opens (it is the menu's own hot item)
    m.send(key_down(SDLK_ESCAPE));
    EXPECT_EQ(m.gui.top(), &menu) << "the list closed, the menu stays";
    m.send(key_down(SDLK_ESCAPE));
    EXPECT_EQ(m.gui.top(), &below);
}

TEST(Store_Binding, AnEmptyCaptureKeepsTheBinding)
{
    InputEvent record = InputEvent::from_key(SDLK_LEFT);
    imgui::store_binding(record, InputEvent::unbound());
    EXPECT_EQ(record.key.sym, SDLK_LEFT);
    const InputEvent captured = InputEvent::from_sdl_event(joy_button(SDL_JOYBUTTONDOWN, 2));
    imgui::store_binding(record, captured);
    EXPECT_EQ(std::memcmp(&record, &captured, sizeof record), 0);
}

// The joystick set-up against SDL's own Linux driver, with and without a (virtual) joystick.
class Joystick_Setup : public Sdl_Test {
protected:
    // Every event SDL has for us now.
    std::vector<SDL_Event> pending()
    {
        SDL_Delay(20);
        std::vector<SDL_Event> events;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            events.push_back(e);
        return events;
    }

    std::vector<SDL_Joystick*> joysticks;
};

TEST_F(Joystick_Setup, NoJoystickGivesAnEmptyText)
{
    EXPECT_EQ(init_joysticks(joysticks, false), "");
    EXPECT_EQ(init_joysticks(joysticks, true), "");
    EXPECT_TRUE(joysticks.empty());
}

TEST_F(Joystick_Setup, EventsWaitingInTheQueueStay)
{
    // The window is closed (and a key pressed) while the world opens the joysticks.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    init_joysticks(joysticks, true);
    const std::vector<SDL_Event> events = pending();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, SDL_QUIT);
    EXPECT_EQ(events[1].type, SDL_KEYDOWN);
    EXPECT_EQ(events[1].key.keysym.sym, SDLK_a);
    // Joystick events still flow.
    EXPECT_EQ(SDL_JoystickEventState(SDL_QUERY), SDL_ENABLE);
}

TEST_F(Joystick_Setup, VirtualJoystickIsListedAndOpenedOnce)
{
    Virtual_Joystick stick;
    ASSERT_TRUE(stick.ready());
    const std::string plain = init_joysticks(joysticks, false);
    EXPECT_EQ(plain, "\nJoystick no. 0\nname   : " + stick.path() +
                         "\naxes   : 2\nbuttons: 2\nhats   : 0\nballs  : 0");
    ASSERT_EQ(joysticks.size(), 1u);
    EXPECT_EQ(SDL_JoystickOpened(0), 1);
    // Again, as the HTML fragment: still one handle; the device's name is text, not markup.
    const std::string html = init_joysticks(joysticks, true);
    EXPECT_EQ(joysticks.size(), 1u);
    EXPECT_EQ(html.rfind("<ul>\nJoystick no. 0<li>\nname   : ", 0), 0u) << html;
    EXPECT_NE(html.find("joystick&lt;0&gt;&amp;<li>\naxes   : 2<li>"), std::string::npos) << html;
    EXPECT_EQ(html.substr(html.size() - 20), "<li>\nballs  : 0</ul>");

    // Its motions arrive as SDL joystick events.
    stick.axis(1, -20000);
    stick.button(0, true);
    const std::vector<SDL_Event> events = pending();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, SDL_JOYAXISMOTION);
    EXPECT_EQ(events[0].jaxis.value, -20000);
    EXPECT_EQ(events[1].type, SDL_JOYBUTTONDOWN);
}

TEST_F(Joystick_Setup, ControlsMenuListsTheJoystickAndItsCaptureMovesAPiece)
{
    Virtual_Joystick stick;
    ASSERT_TRUE(stick.ready());
    Menus m;
    imgui::Config_player_menu menu(profiles_and_settings(), m.boxes, joysticks);
    m.profile().current_binding_set_index = 0; // Beginner: move left is the left arrow key
    m.gui.push(&menu);
    m.frame();
    EXPECT_EQ(menu.device_text.rfind("* Keyboard\n* Joysticks: 1\n\nJoystick Infos:\n\nJoystick no. 0\nname   : ", 0),
              0u)
        << menu.device_text;
    ASSERT_EQ(joysticks.size(), 1u);

    // "move left" takes the stick pushed to the left, as SDL reports it: small motions pass by.
    m.choose(menu, 2 + bind_move_left);
    m.step_boxes(40);
    stick.axis(0, -3000);
    stick.axis(0, -12000);
    stick.axis(0, 0);
    for (SDL_Event e : pending())
        m.boxes.handle_event(e);
    SDL_Event accept = key_down(SDLK_RETURN);
    m.boxes.handle_event(accept);
    m.step_boxes(40);
    EXPECT_EQ(m.profile().binding_sets[0].bindings[bind_move_left].readable_name(), "J0, Axis 0 = -37");

    // A player's game with the edited set: each push of the stick moves the piece one cell left.
    uint32_t now = 1000;
    m.profile().current_game_profile().environment = 0; // floating: the piece stays where it is put
    Game_Driver driver(profiles_and_settings(), nullptr, nullptr, 1u, now);
    driver.next_seed = 7;
    driver.start_game(0, now);
    for (int i = 0; i < 40; ++i) {
        now += logic_step_ms;
        driver.game_step(now);
    }
    const float x = driver.field.player_pieces.at(0).position.x;
    for (int push = 1; push <= 2; ++push) {
        for (const int16_t value : {int16_t(-4000), int16_t(-13000), int16_t(-32767), int16_t(-500)})
            stick.axis(0, value);
        for (const SDL_Event& e : pending())
            handle_player_game_event(driver, e, now);
        EXPECT_EQ(driver.field.player_pieces.at(0).position.x, x - static_cast<float>(push));
    }
}

// The new-game menu and the planet menu.
class New_Game : public testing::Test {
protected:
    void SetUp() override
    {
        planets.start_game_menu = &start_game;
        new_game.alpha = 1.0f; // shown at once (it draws nothing while faded out)
        new_game.restart_demo = [this] { ++demo_restarts; };
    }
    Menus m;
    Stand_In_Menu start_game;
    imgui::Select_environment_menu planets{profiles_and_settings()};
    imgui::New_game_menu new_game{profiles_and_settings(), planets};
    int demo_restarts = 0;
};

TEST_F(New_Game, EachPlanetSetsTheEnvironmentOfTheNextGame)
{
    struct Planet_Case {
        int id;
        const char* label;
        int32_t environment;
    };
    const Planet_Case cases[] = {{0, "Earth", 2}, {1, "Moon", 1}, {2, "Sun", 4}, {3, "Black Hole", 5}, {4, "ISS", 0}};
    uint32_t now = 1000;
    for (const Planet_Case& c : cases) {
        SCOPED_TRACE(c.label);
        m.profile().current_game_profile_index = 4;
        set_menu_stack(m.gui, {&new_game});
        m.frame();
        EXPECT_EQ(m.profile().current_game_profile_index, 0) << "the highlighted mode is classic";
        m.choose(new_game, 0);
        ASSERT_EQ(m.gui.top(), &planets);
        m.profile().current_game_profile().environment = 3;
        m.frame();
        EXPECT_NE(m.draw.find_print("Select a Planet  :"), nullptr);
        EXPECT_NE(m.draw.find_print(c.label), nullptr);
        m.choose(planets, c.id);
        EXPECT_EQ(m.gui.top(), &start_game);
        EXPECT_EQ(m.profile().game_profiles[0].environment, c.environment);

        // The next game plays under it.
        Game_Driver driver(profiles_and_settings(), nullptr, nullptr, 1u, now);
        driver.start_game(0, now);
        now += logic_step_ms;
        driver.game_step(now);
        EXPECT_EQ(driver.field.game_profile.environment, c.environment);
    }
}

TEST_F(New_Game, GravityDiffersBetweenPlanets)
{
    uint32_t now = 1000;
    float gravity[2] = {};
    for (int k = 0; k < 2; ++k) {
        set_menu_stack(m.gui, {&planets});
        m.frame();
        m.choose(planets, k == 0 ? 1 : 2); // Moon, then Sun
        Game_Driver driver(profiles_and_settings(), nullptr, nullptr, 1u, now);
        driver.start_game(0, now);
        for (int i = 0; i < 3; ++i) {
            now += logic_step_ms;
            driver.game_step(now);
        }
        gravity[k] = driver.field.gravity;
    }
    EXPECT_LT(gravity[0], gravity[1]) << "the Moon pulls less than the Sun";
}

TEST_F(New_Game, NavigationEscapeAndBack)
{
    m.profile().current_game_profile_index = 0;
    set_menu_stack(m.gui, {&new_game});
    m.frame();
    EXPECT_EQ(demo_restarts, 0);
    m.profile().current_game_profile_index = 6;
    m.frame();
    m.frame();
    EXPECT_EQ(demo_restarts, 1) << "restarted once for the highlighted mode";
    // The game's fore and back keys walk the modes: with one mode hot stays 0.
    m.profile().binding_sets[m.profile().current_binding_set_index].bindings[bind_move_fore] =
        InputEvent::from_key(SDLK_w);
    m.send(key_up(SDLK_w));
    EXPECT_EQ(new_game.hot, 0);
    EXPECT_EQ(m.sounds.played.back(), 41);
    // Escape in the planet menu returns to the new-game menu; "Back" does the same.
    m.choose(new_game, 0);
    ASSERT_EQ(m.gui.top(), &planets);
    m.send(key_down(SDLK_ESCAPE));
    EXPECT_EQ(m.gui.top(), &new_game);
    EXPECT_EQ(m.sounds.played.back(), 2);
    m.choose(new_game, 0);
    const int32_t environment = m.profile().game_profiles[0].environment;
    m.choose(planets, 5);
    EXPECT_EQ(m.gui.top(), &new_game);
    EXPECT_EQ(m.profile().game_profiles[0].environment, environment);
    m.send(key_down(SDLK_ESCAPE));
    EXPECT_TRUE(m.gui.stack().empty());
}

// The study menus with questionnaire files written into a scratch working directory.
class Study : public testing::Test {
protected:
    Temp_Dir dir;
    Scoped_Cwd cwd{dir.path()};
    Menus m;
    imgui::Menu_sport_fragebogen1 questionnaire;
    imgui::Menu_sport_start start{questionnaire};

    void write(const std::string& xml) { write_text(dir.file(imgui::questionnaire_file), xml); }
    // Whether the last frame printed the text (a panel's title, say).
    bool shows(const std::string& text) const { return m.draw.find_print(text) != nullptr; }
};

TEST_F(Study, QuestionnaireFiles)
{
    struct File_Case {
        const char* name;
        const char* xml; // null: no file
        std::vector<std::string> questions;
        const char* log;
    };
    const File_Case cases[] = {
        {"five", "<Fragebogen><Frage text='a'/><Frage text='b'/><Frage text='c'/><Frage text='d'/><Frage text='e'/>"
                 "</Fragebogen>",
         {"a", "b", "c", "d", "e"}, ""},
        {"without text, other elements", "<Fragebogen><Frage text='a'/><Frage/><Note text='n'/><Frage text='b'/>"
                                        "</Fragebogen>",
         {"a", "b"}, ""},
        {"latin-1 bytes", "<?xml version='1.0' encoding='ISO-8859-1'?><Fragebogen><Frage text='Spa\xDF f\xFCr "
                          "alle?'/></Fragebogen>",
         {"Spa\xDF f\xFCr alle?"}, ""},
        {"other root", "<Other><Frage text='a'/></Other>", {}, "\nfragebogen_einfach.xml incorrect fragebogen xml data."},
        {"no question", "<Fragebogen><Note/></Fragebogen>", {}, "\nfragebogen_einfach.xml incorrect fragebogen xml data."},
        {"broken", "<Fragebogen><Frage text='a'>", {}, "\nError in fragebogen_einfach.xml: "},
        {"missing", nullptr, {}, "\n file not found: fragebogen_einfach.xml"},
    };
    for (const File_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier good load must not linger after a failed one.
        write("<Fragebogen><Frage text='old'/></Fragebogen>");
        imgui::load_questionnaire(questionnaire);
        ASSERT_EQ(questionnaire.questions.size(), 1u);
        std::remove(dir.file(imgui::questionnaire_file).c_str());
        if (c.xml)
            write(c.xml);
        questionnaire.page = 3;
        questionnaire.alpha = 1.0f;
        Log_Capture log;
        imgui::load_questionnaire(questionnaire);
        EXPECT_EQ(questionnaire.questions, c.questions);
        EXPECT_EQ(questionnaire.page, 0);
        EXPECT_EQ(questionnaire.alpha, 0.0f);
        EXPECT_EQ(log.err.rfind(c.log, 0), 0u) << log.err;
        EXPECT_EQ(log.err.empty(), std::string(c.log).empty());
    }
}

TEST_F(Study, PagesThroughTheShippedQuestionnaireToTheEvaluation)
{
    write_bytes(dir.file(imgui::questionnaire_file), read_bytes(std::string(QM_SOURCE_DIR) + "/fragebogen_einfach.xml"));
    set_menu_stack(m.gui, {&start});
    m.frame();
    EXPECT_TRUE(shows("START MENU"));
    m.choose(start, 0);
    ASSERT_EQ(m.gui.top(), &questionnaire);
    const size_t count = questionnaire.questions.size();
    ASSERT_EQ(count, 5u);
    bool umlaut = false;
    for (const std::string& q : questionnaire.questions) {
        EXPECT_EQ(q.find('\xC3'), std::string::npos) << "Latin-1, not UTF-8: " << q;
        umlaut = umlaut || q.find_first_of("\xE4\xF6\xFC\xDF") != std::string::npos;
    }
    EXPECT_TRUE(umlaut);
    for (size_t page = 0; page < count; ++page) {
        m.frame();
        EXPECT_TRUE(shows("Frage " + std::to_string(page + 1) + "/5"));
        EXPECT_NE(m.draw.find_print("trifft etwas zu"), nullptr);
        for (int i = 0; i < 10; ++i)
            m.frame();
        m.choose(questionnaire, static_cast<int>(page % 3)); // nein, trifft etwas zu, ja
        // Back to 0 with the answer, then one step of fading in: the next page slides in anew.
        EXPECT_FLOAT_EQ(questionnaire.alpha, 0.2f);
    }
    m.frame();
    EXPECT_TRUE(shows("Auswertung:"));
    const Recorded_Print* back = m.draw.find_print("zur\xFC"
                                                   "ck zum Start");
    ASSERT_NE(back, nullptr);
    m.choose(questionnaire, 0);
    EXPECT_EQ(m.gui.top(), &start);
}

TEST_F(Study, StartMenuItemsAndEscape)
{
    set_menu_stack(m.gui, {&start});
    m.frame();
    for (int id = 1; id <= 3; ++id) {
        m.choose(start, id);
        EXPECT_EQ(m.gui.top(), &start) << "item " << id << " does nothing";
    }
    // Without a file the questionnaire opens on its evaluation page.
    m.choose(start, 0);
    ASSERT_EQ(m.gui.top(), &questionnaire);
    m.frame();
    EXPECT_TRUE(shows("Auswertung:"));
    questionnaire.hot = 0;
    m.send(key_down(SDLK_ESCAPE));
    EXPECT_EQ(m.gui.top(), &start);
    EXPECT_EQ(m.sounds.played.back(), 2);
    start.hot = 2;
    m.send(key_down(SDLK_ESCAPE));
    EXPECT_TRUE(m.gui.stack().empty());
    EXPECT_EQ(start.hot, 0);
}

TEST(Wiimote, BuiltSearchedAndReleasedWithoutADevice)
{
    Log_Capture log;
    {
        Wiimote wiimote;
        EXPECT_EQ(log.out, "WiiYourself! : OS doesn't support HID writes.\n");
        log.out.clear();
        EXPECT_FALSE(wiimote.Connect(-1));
        EXPECT_EQ(log.out, "WiiYourself! : Connecting first available Wiimote:\n"
                           "WiiYourself! : .. connection failed.\n");
        log.out.clear();
        EXPECT_FALSE(wiimote.Connect(2, true));
        EXPECT_EQ(log.out, "WiiYourself! : Connecting Wiimote 2:\n"
                           "WiiYourself! : .. can't force HID writes (not supported)\n"
                           "WiiYourself! : .. connection failed.\n");
        EXPECT_FALSE(wiimote.IsConnected());
        EXPECT_EQ(wiimote.RefreshState(), 0u);
        log.out.clear();
        // The connect routine gives up after its attempts instead of searching forever.
        EXPECT_EQ(init_wiimote_thread_func(wiimote, 2), 1);
        EXPECT_NE(log.out.find("\nsearching wiimote..."), std::string::npos);
        EXPECT_EQ(log.out.find("\nsearching wiimote...", log.out.find("\nsearching") + 1), std::string::npos);
        EXPECT_EQ(log.err, "\nwiimote connection failed!");
        const std::string last = "\nnormally exiting init_wiimote_thread_func";
        EXPECT_EQ(log.out.rfind(last), log.out.size() - last.size());
        log.out.clear();
    }
    EXPECT_EQ(log.out, "") << "nothing was connected, so nothing is disconnected";
}

// Left and Right change the key layout only on the layout row; Return on a binding row starts
// its capture alone, with that row the one highlighted item.
TEST_F(Controls, OnlyTheLayoutRowChangesTheLayout)
{
    m.profile().current_binding_set_index = 0;
    m.gui.push(&menu);
    m.frame();
    menu.hot = 2 + bind_move_left; // "move left = left"
    m.frame();
    for (const int32_t key : {SDLK_RIGHT, SDLK_LEFT, SDLK_LEFT}) {
        m.send(key_down(key));
        m.send(key_up(key));
        EXPECT_EQ(m.profile().current_binding_set_index, 0) << "a binding row keeps the layout";
        EXPECT_NE(m.draw.find_print("move left = left"), nullptr);
    }

    m.send(key_down(SDLK_RETURN));
    m.send(key_up(SDLK_RETURN));
    EXPECT_TRUE(m.boxes.has_boxes()) << "the capture box opens";
    for (int i = 0; i < 20; ++i)
        m.frame();
    EXPECT_FALSE(menu.list_of(0)->is_open) << "the layout list stays closed";
    EXPECT_EQ(menu.open_list, "");
    int markers = 0; // the white triangles left of highlighted items
    for (const Recorded_Shape& s : m.draw.shapes)
        markers += s.primitive == Gui_Primitive::triangles && s.color[0] == 1.0f && s.color[1] == 1.0f &&
                   s.color[2] == 1.0f;
    EXPECT_EQ(markers, 1) << "one highlighted item";

    menu.hot = 0; // the layout row
    m.frame();
    m.send(key_down(SDLK_RIGHT));
    EXPECT_EQ(m.profile().current_binding_set_index, 1);
}
