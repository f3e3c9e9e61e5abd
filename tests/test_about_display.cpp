// The about and update menu on a real window (the X server that test.sh starts, Mesa's software
// renderer) against the test score server: after "Check for Updates" the reply's text and its
// link buttons are drawn where the menu printed them, and clicking a link button hands exactly
// that link to open_url.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/WORLD.h"
#include "base/Program_Context.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Menu_update_check.h"
#include "platform/System.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Menu_Fixture.h"
#include "tests/Score_Server.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"
#include "tests/Window_Test.h"

namespace {

constexpr int window_w = 560, window_h = 420;

// Draws through OpenGL and remembers where each text went.
class Noting_Draw : public Gui_Draw {
public:
    struct Text {
        std::string text;
        int x, y, w, h;
    };
    void texturing(bool on) override { gl_gui_draw().texturing(on); }
    void color(float r, float g, float b, float a) override { gl_gui_draw().color(r, g, b, a); }
    void begin(Gui_Primitive primitive) override { gl_gui_draw().begin(primitive); }
    void vertex(float x, float y) override { gl_gui_draw().vertex(x, y); }
    void end() override { gl_gui_draw().end(); }
    void print(glFont& font, int x, int y, const std::string& text) override
    {
        texts.push_back({text, x, y, font.text_width(text), font.line_height()});
        gl_gui_draw().print(font, x, y, text);
    }
    void font_begin(glFont& font) override { gl_gui_draw().font_begin(font); }
    void font_end(glFont& font) override { gl_gui_draw().font_end(font); }
    void vector_text_mode(bool on) override { gl_gui_draw().vector_text_mode(on); }
    void textured_quad(uint32_t texture, float x0, float y0, float x1, float y1) override
    {
        gl_gui_draw().textured_quad(texture, x0, y0, x1, y1);
    }
    void upload_rgb(uint32_t& texture, const uint8_t* rgb, int width, int height) override
    {
        gl_gui_draw().upload_rgb(texture, rgb, width, height);
    }
    void push_scale(float x, float y, float scale) override { gl_gui_draw().push_scale(x, y, scale); }
    void pop_scale() override { gl_gui_draw().pop_scale(); }

    const Text* find(const std::string& text) const
    {
        for (const Text& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    std::vector<Text> texts;
};

// Share of the text's box whose pixels are far brighter or darker than the panel behind it.
double ink_share(const Frame& f, const Noting_Draw::Text& t, bool dark)
{
    int hits = 0, all = 0;
    for (int y = t.y; y < t.y + t.h; ++y)
        for (int x = t.x; x < t.x + t.w; ++x) {
            if (!f.contains(x, y))
                continue;
            ++all;
            const int b = f.brightness(x, y);
            hits += (dark ? b < 150 : b > 600) ? 1 : 0;
        }
    return all ? static_cast<double>(hits) / all : 0.0;
}

class About_Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
        profiles_and_settings().menu_x = 20;
        profiles_and_settings().menu_y = window_h - 40;
    }
    void TearDown() override { platform::set_open_url_handler({}); }
    Temp_Dir dir_;
};

} // namespace

TEST_F(About_Display, ReplyTextAndLinksAreDrawnAndALinkClickOpensIt)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    std::vector<std::string> opened;
    platform::set_open_url_handler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });

    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, window_w, window_h, false, 0, "");
    // Laid out for this window: the menus show at their own scale, as the checks place them.
    world->gui.set_layout_size(window_w, window_h);
    ASSERT_TRUE(world->has_surface());
    world->camera.reset();
    Noting_Draw draw;
    world->gui.use_draw(draw);
    imgui::Menu_update_check menu;
    menu.server = server.server();
    imgui::push_update_check_menu(world->gui, menu);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world->gui.update();
            draw.texts.clear();
            world->draw();
        }
    };
    frames(40);
    ASSERT_NE(draw.find("Check for Updates"), nullptr);
    EXPECT_EQ(draw.find("Download full Update"), nullptr) << "no links before a check";

    menu.hot = 1;
    frames(1);
    SDL_Event enter = key_down(SDLK_RETURN);
    world->handle_event(enter);
    frames(1);
    enter = key_up(SDLK_RETURN);
    world->handle_event(enter);
    frames(20);
    ASSERT_EQ(menu.about_text, "Version 20090401 is out.<br>It plays faster.");
    const Frame frame = read_back_frame(window_w, window_h);
    save_png(frame, "about_menu_after_update_check.png");

    // The reply's words in white on the panel, the link buttons' labels in black on white tabs.
    for (const char* word : {"Version", "20090401", "is", "out.", "It", "plays", "faster."}) {
        SCOPED_TRACE(word);
        const Noting_Draw::Text* t = draw.find(word);
        ASSERT_NE(t, nullptr);
        EXPECT_GT(ink_share(frame, *t, false), 0.08);
    }
    const Noting_Draw::Text* full = draw.find("Download full Update");
    const Noting_Draw::Text* patch = draw.find("Download Patch");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(patch, nullptr);
    EXPECT_GT(ink_share(frame, *full, true), 0.08);
    EXPECT_LT(patch->y, full->y) << "the patch below the full update";
    EXPECT_GT(full->y, draw.find("Open Homepage")->y);

    // A click on the label of the full update's button.
    const uint16_t cx = static_cast<uint16_t>(full->x + full->w / 2);
    const uint16_t cy = static_cast<uint16_t>(window_h - 1 - (full->y + full->h / 2));
    for (SDL_Event e : {mouse_motion(cx, cy), mouse_button(SDL_MOUSEBUTTONDOWN, 1, cx, cy),
                        mouse_button(SDL_MOUSEBUTTONUP, 1, cx, cy)}) {
        world->handle_event(e);
        frames(1);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{server.server().base + "/full.zip"}));
    set_menu_stack(world->gui, {});
    world->gui.use_draw(gl_gui_draw());
}
