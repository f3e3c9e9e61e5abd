// The menus and widgets on a real window (the X server that test.sh starts, Mesa's software
// renderer): a panel, a tooltip and an open modal box read back where they should be, with the
// grab-mouse flag on and off; and paste from a real X11 CLIPBOARD owner.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <memory>
#include <cstring>
#include <string>
#include <thread>

#include "app/Main_Loop.h"
#include "app/WORLD.h"
#include "base/Program_Context.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Console.h"
#include "gui/Glm_Message_Box.h"
#include "gui/Glm_Widget_Input.h"
#include "gui/Menu_Items.h"
#include "platform/Clipboard.h"
#include "render/World_Textures.h"
#include "gui/Menu_Frame.h"
#include "render/glFont.h"
#include "base/Log.h"
#include <GL/gl.h>
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Menu_Fixture.h"
#include "tests/Hover_Watch.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"
#include "tests/Window_Test.h"

namespace {

// A panel with one button that has a tooltip.
struct Panel_Menu : imgui::Menu_vertical_base {
    void run(imgui::Gui& gui, float alpha, int x, int y, SDL_Event& event) override
    {
        bool drag = false;
        imgui::menu_panel(gui, alpha, x, y, 150, 100, "panel", drag, event);
        imgui::Menu_Frame frame(gui, *this, event, alpha);
        int column = 60;
        frame.column(x + 10, y - 30, 0, 0, column);
        frame.button("button", "a tooltip\nof two lines");
    }
};

class Gui_Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
    }
    Temp_Dir dir_;
};

// Share of the rectangle's pixels that pass the test.
template <class Test>
double share(const Frame& f, int x0, int y0, int x1, int y1, Test test)
{
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!f.contains(x, y))
                continue;
            ++all;
            const uint8_t* p = f.at(x, y);
            hits += test(p[0], p[1], p[2]) ? 1 : 0;
        }
    return all ? static_cast<double>(hits) / all : 0.0;
}

} // namespace

TEST_F(Gui_Display, PanelTooltipAndModalBoxAreDrawnWithGrabMouseOnAndOff)
{
    for (const uint8_t grab : {0, 1}) {
        SCOPED_TRACE(grab ? "grab mouse on" : "grab mouse off");
        profiles_and_settings().current_profile().grab_mouse = grab;
        profiles_and_settings().menu_x = 20;
        profiles_and_settings().menu_y = 130;
        auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 480, 360, false, 0, "");
        ASSERT_TRUE(world->has_surface());
        // Laid out for this window: the menus show at their own scale, as the checks place them.
        world->gui.set_layout_size(480, 360);
        world->camera.reset();
        world->draw();
        const Frame before = read_back_frame(480, 360);

        Panel_Menu menu;
        world->gui.push(&menu);
        for (int i = 0; i < 20; ++i)
            world->gui.update();
        // Over the button: it is at (31, 100) .. (91, 116) once the Gui is fully shown.
        SDL_Event over = mouse_motion(50, static_cast<uint16_t>(360 - 1 - 108));
        world->handle_event(over);
        world->draw();
        world->menu_system.ask_text("name?", nullptr);
        for (int i = 0; i < 80; ++i) {
            world->gui.update();
            world->menu_system.update();
            world->draw(); // the box lays itself out while it is drawn
        }
        world->draw();
        const Frame after = read_back_frame(480, 360);
        save_png(after, std::string("gui_display_grab") + std::to_string(grab) + ".png");

        // The panel darkens the scene towards deep blue left of the button.
        const uint8_t* panel_was = before.at(140, 60);
        const uint8_t* panel_is = after.at(140, 60);
        EXPECT_LT(panel_is[0], panel_was[0] * 0.8) << int(panel_is[0]) << " " << int(panel_was[0]);
        EXPECT_GT(panel_is[2], panel_is[0] + 30);

        // The tooltip lies right of the button, level with it: pale yellow with black text.
        const double yellow =
            share(after, 130, 96, 185, 114, [](int r, int g, int b) { return r > 200 && g > 200 && b < 150; });
        EXPECT_GT(yellow, 0.3);

        // The modal box is centred: its dark green frame shows at its left side.
        ASSERT_TRUE(world->menu_system.has_boxes());
        const Glm_Widget_Box& box = *world->menu_system.widgets.front();
        EXPECT_NEAR(box.x + box.w / 2, 240.0f, 1.0f);
        EXPECT_NEAR(box.y + box.h / 2, 180.0f, 1.0f);
        const double green = share(after, static_cast<int>(box.x + 3), static_cast<int>(box.y + box.h / 2 - 5),
                                   static_cast<int>(box.x + 8), static_cast<int>(box.y + box.h / 2 + 5),
                                   [](int r, int g, int b) { return g > 80 && g < 130 && r < 30 && b < 30; });
        EXPECT_GT(green, 0.9);
        set_menu_stack(world->gui, {});
        world.reset();
        EXPECT_EQ(glm_console().font, nullptr) << "the console does not keep the closed window's font";
    }
}

namespace {

// A small X11 client that owns the CLIPBOARD selection and answers requests for it as UTF-8
// (or only as STRING) from its own thread.
class Clipboard_Owner {
public:
    Clipboard_Owner(std::string text, bool utf8) : text_(std::move(text)), utf8_(utf8)
    {
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        XSetSelectionOwner(display_, clipboard, window_, CurrentTime);
        XSync(display_, False);
        thread_ = std::thread([this] { serve(); });
    }
    ~Clipboard_Owner()
    {
        stop_ = true;
        thread_.join();
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    bool owns() const { return display_ && window_; }

private:
    void serve()
    {
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        while (!stop_) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = request.requestor;
                reply.selection = request.selection;
                reply.target = request.target;
                reply.time = request.time;
                reply.property = None;
                if ((request.target == utf8 && utf8_) || request.target == XA_STRING) {
                    XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text_.data()),
                                    static_cast<int>(text_.size()));
                    reply.property = request.property;
                }
                XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(display_);
            }
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, 20);
        }
    }

    std::string text_;
    bool utf8_;
    Display* display_ = nullptr;
    Window window_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

// The profile menu makes the highlighted profile current at once, while the demonstration plays
// the rules it started with. Profiles of other well sizes, hovered up and down through the
// window for 1,000 steps, with every frame drawn: the game and its drawing keep to the well they
// have (the sanitizer build checks every access), and each restart takes the then current
// profile's well.
TEST_F(Gui_Display, HoveringProfilesWithOtherWellSizesWhileTheDemonstrationRuns)
{
    Profiles_And_Settings& settings = profiles_and_settings();
    settings.profiles[1].current_game_profile_index = 3; // big mode, 5 wide
    settings.profiles[2].current_game_profile_index = 9; // word mode, 13 wide
    // Low wells fill up sooner, so that the demonstration restarts within the run.
    settings.profiles[0].game_profiles[0].height = 4;
    settings.profiles[1].game_profiles[3].height = 4;
    settings.profiles[2].game_profiles[9].height = 4;
    // Each slot holds a profile (an empty slot highlighted leaves the current one).
    for (int slot = 0; slot < 3; ++slot) {
        std::strcpy(settings.profiles[slot].online.name, ("P" + std::to_string(slot)).c_str());
        settings.profiles[slot].online.creation_seconds = 1000u + static_cast<uint32_t>(slot);
    }
    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 480, 360, false, 0, "");
    ASSERT_TRUE(world->has_surface());
    world->draw();
    start_game(*world, true);
    const SDLKey keys[] = {SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP};
    Hover_Watch watch(world->game, settings);
    for (int step = 0; step < 1000; ++step) {
        const SDLKey key = keys[(step / 5) % 4];
        SDL_Event e = step % 5 == 0 ? key_down(key) : step % 5 == 1 ? key_up(key) : SDL_Event{};
        if (e.type)
            world->handle_event(e);
        physics_tick(*world);
        world->draw();
        ASSERT_TRUE(watch.step()) << "step " << step;
    }
    EXPECT_GE(watch.restarts, 1) << "the demonstration ended and restarted under another profile";
    EXPECT_GE(watch.profile_changes, 100);
    EXPECT_TRUE(world->game.demonstration);
}

TEST_F(Gui_Display, PasteFromTheX11Clipboard)
{
    // One test, so that no other test owns the selection meanwhile.
    {
        SCOPED_TRACE("no owner");
        EXPECT_EQ(platform::clipboard_text(1024), "");
    }
    {
        SCOPED_TRACE("utf-8 owner");
        Clipboard_Owner owner("gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC\x01\n\tok", true);
        ASSERT_TRUE(owner.owns());
        EXPECT_EQ(platform::clipboard_text(1024), "gr\xFC\xDF" "e ok") << "the euro sign and control bytes go";
        Glm_Widget_Input input;
        input.start("[]");
        input.cursor = 1;
        input.paste_clipboard();
        EXPECT_EQ(input.text, "[gr\xFC\xDF" "e ok]");
        EXPECT_EQ(input.cursor, 9);
    }
    {
        SCOPED_TRACE("a large clipboard is capped");
        Clipboard_Owner owner(std::string(5000, 'x'), true);
        Glm_Widget_Input input;
        input.start("");
        input.paste_clipboard();
        EXPECT_EQ(input.text.size(), 1024u);
    }
    {
        SCOPED_TRACE("an owner with only Latin-1 STRING");
        Clipboard_Owner owner("caf\xE9", false);
        EXPECT_EQ(platform::clipboard_text(1024), "caf\xE9");
    }
}

TEST(Clipboard, Utf8TurnsIntoLatin1)
{
    struct Case {
        const char* in;
        size_t cap;
        const char* out;
    };
    const Case cases[] = {
        {"plain", 100, "plain"},
        {"\xC3\xA9t\xC3\xA9", 100, "\xE9t\xE9"},
        {"a\xE2\x82\xAC" "b", 100, "ab"},
        {"a\xF0\x9F\x98\x80" "b", 100, "ab"},
        {"a\xC3", 100, "a"},            // cut inside a character
        {"a\x80\xBF" "b", 100, "ab"},   // stray continuation bytes
        {"a\xC2\x85" "b\x7F", 100, "ab"}, // C1 control and DEL
        {"abcdef", 3, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(platform::utf8_to_latin1(c.in, c.cap), c.out);
    }
}

// The start-game menu's how-to-play picture, drawn before the text that follows it in the same
// frame (the highscore screen while the start-game menu fades, a message box, a tooltip): the
// text is the font's letters, the same pixels as the text drawn alone.
TEST_F(Gui_Display, TextAfterAPictureIsTheFontsLettersNotThePicture)
{
    ASSERT_NO_FATAL_FAILURE(open_program_data());
    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 480, 360, false, 0, "");
    ASSERT_TRUE(world->has_surface());
    world->draw();
    const uint32_t picture = world_texture_names()[texture_how_to_play];
    ASSERT_NE(picture, 0u) << "the how-to-play picture is loaded";
    Gui_Draw& gfx = gl_gui_draw();
    auto text_frame = [&](bool picture_first) {
        glClear(GL_COLOR_BUFFER_BIT);
        begin_ortho_2d();
        world->menu_font.begin();
        if (picture_first) {
            gfx.color(1.0f, 1.0f, 1.0f, 1.0f);
            gfx.textured_quad(picture, 200.0f, 20.0f, 456.0f, 148.0f);
        }
        gfx.texturing(true);
        gfx.color(1.0f, 1.0f, 1.0f, 1.0f);
        gfx.print(world->menu_font, 40, 200, "HIGHSCORES 12345");
        world->menu_font.end();
        end_ortho_2d();
        return read_back_frame(480, 360);
    };
    const Frame alone = text_frame(false);
    const Frame after = text_frame(true);
    save_png(after, "gui_display_text_after_picture.png");
    int letters = 0, differ = 0;
    for (int y = 190; y < 230; ++y)
        for (int x = 30; x < 200; ++x) {
            letters += alone.brightness(x, y) > 600;
            differ += alone.brightness(x, y) != after.brightness(x, y);
        }
    EXPECT_GT(letters, 100) << "the text alone shows its letters";
    EXPECT_EQ(differ, 0) << "the text after the picture is the same";
    world.reset();
}

// The log reaches the console: with "show console" on, a failure's line shows in red.
TEST_F(Gui_Display, TheConsoleShowsTheLogWithFailuresInRed)
{
    profiles_and_settings().current_profile().show_console = 1;
    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 480, 360, false, 0, "");
    ASSERT_TRUE(world->has_surface());
    world->camera.reset();
    world->draw();
    glm_console().listen_to_log();
    log_error("\nsomething went wrong here");
    log_info("\nand this went well");
    world->draw();
    Glm_Console::stop_listening();
    const Frame frame = read_back_frame(480, 360);
    save_png(frame, "gui_display_console.png");
    // The console's lines from 30 pixels up and right, the newest on top (rows upwards here).
    const double red = share(frame, 30, 30, 170, 70, [](int r, int g, int b) { return r > 180 && g < 60 && b < 60; });
    const double white = share(frame, 30, 30, 170, 70, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    EXPECT_GT(red, 0.01) << "the failure's letters";
    EXPECT_GT(white, 0.01) << "the progress line's letters";
    ASSERT_FALSE(glm_console().lines.empty());
    world.reset();
}

// With two players on their own sets, the second player's keys (W, A, S, D) are the first
// one's camera keys: in their game those keys move the piece and not the camera too.
TEST_F(Gui_Display, KeysOfAPlayersPieceDoNotAlsoMoveTheCamera)
{
    struct Case {
        const char* name;
        int32_t players;
        bool wasd_move_the_camera;
    };
    const Case cases[] = {{"one player", 1, true}, {"two players", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player_Profile& profile = profiles_and_settings().current_profile();
        profile.player_count = c.players;
        profile.current_binding_set_index = c.players == 1 ? 1 : 4;
        profiles_and_settings().profiles[1].current_binding_set_index = 5;
        auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 320, 240, false, 0, "");
        ASSERT_TRUE(world->has_surface());
        start_game(*world, false);
        ASSERT_TRUE(world->camera);
        int wasd = 0, kept = 0;
        for (const InputEvent& b : world->camera->bindings) {
            const int32_t sym = b.type == input_key_down ? b.key.sym : 0;
            wasd += sym == SDLK_w || sym == SDLK_a || sym == SDLK_s || sym == SDLK_d;
            kept += sym == SDLK_PAGEUP || sym == SDLK_PAGEDOWN || sym == SDLK_HOME || sym == SDLK_END;
        }
        EXPECT_EQ(wasd, c.wasd_move_the_camera ? 4 : 0);
        EXPECT_EQ(kept, 4) << "keys no player moves with stay the camera's";
        world.reset();
    }
}
