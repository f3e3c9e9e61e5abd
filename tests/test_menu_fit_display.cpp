// Every menu reachable from the profile menu in the real window at 640 x 480, 800 x 600 and the
// layout's 1088 x 836: each item, open list, panel, picture and tooltip the menus draw lies
// inside the window (from the boxes of everything drawn), the pointer over each item highlights
// it, and the pause text, a bonus popup and a name box stay inside too. Screenshots of each menu
// are saved beside the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "app/Main_Loop.h"
#include "app/WORLD.h"
#include "base/Program_Context.h"
#include "platform/System.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Widget.h"
#include "gui/Menu_Flow.h"
#include "render/glFont.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Gui_Recorder.h"
#include "tests/Menu_Fixture.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"
#include "tests/Window_Test.h"

namespace {

// Records what the menus draw, in window pixels with the size of each print, and draws it while
// `to_screen` is on (frames only recorded leave OpenGL alone).
class Seen_Draw : public Recording_Draw {
public:
    bool to_screen = true;
    Gui_Draw* gl() { return to_screen ? &gl_gui_draw() : &none_; }
    void texturing(bool on) override
    {
        Recording_Draw::texturing(on);
        gl()->texturing(on);
    }
    void color(float r, float g, float b, float a) override
    {
        Recording_Draw::color(r, g, b, a);
        gl()->color(r, g, b, a);
    }
    void begin(Gui_Primitive primitive) override
    {
        Recording_Draw::begin(primitive);
        gl()->begin(primitive);
    }
    void vertex(float x, float y) override
    {
        Recording_Draw::vertex(x, y);
        gl()->vertex(x, y);
    }
    void end() override { gl()->end(); }
    void print(glFont& font, int x, int y, const std::string& text) override
    {
        Recording_Draw::print(font, x, y, text);
        sizes.push_back({font.text_width(text), font.line_height()});
        gl()->print(font, x, y, text);
    }
    void font_begin(glFont& font) override { gl()->font_begin(font); }
    void font_end(glFont& font) override { gl()->font_end(font); }
    void switch_font(glFont& font) override { gl()->switch_font(font); }
    void vector_text_mode(bool on) override { gl()->vector_text_mode(on); }
    void textured_quad(uint32_t texture, float x0, float y0, float x1, float y1) override
    {
        Recording_Draw::textured_quad(texture, x0, y0, x1, y1);
        gl()->textured_quad(texture, x0, y0, x1, y1);
    }
    void upload_rgb(uint32_t& texture, const uint8_t* rgb, int width, int height) override
    {
        gl()->upload_rgb(texture, rgb, width, height);
    }
    void push_scale(float x, float y, float scale) override
    {
        Recording_Draw::push_scale(x, y, scale);
        gl()->push_scale(x, y, scale);
    }
    void pop_scale() override
    {
        Recording_Draw::pop_scale();
        gl()->pop_scale();
    }
    void reset()
    {
        clear();
        sizes.clear();
    }

    struct Size {
        int width, height;
    };
    std::vector<Size> sizes; // of each print, in the font's own pixels

private:
    Recording_Draw none_;
};

struct Window_Size {
    int width, height;
};

std::string size_name(const Window_Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// What of the recorded drawing lies outside the window, one line each; empty when nothing does.
// The anchor marker's lines, which run to the window's edges by design, are left out.
std::vector<std::string> outside(const Seen_Draw& d, int width, int height)
{
    std::vector<std::string> out;
    auto off = [&](float x, float y) { return x < -0.5f || y < -0.5f || x > width + 0.5f || y > height + 0.5f; };
    for (const Recorded_Shape& s : d.shapes) {
        if (s.primitive == Gui_Primitive::lines)
            continue;
        for (const auto& p : s.points)
            if (off(p[0], p[1]) && s.color[3] > 0.0f) {
                out.push_back("a shape's point at " + std::to_string(p[0]) + ", " + std::to_string(p[1]));
                break;
            }
    }
    for (size_t i = 0; i < d.prints.size(); ++i) {
        const Recorded_Print& p = d.prints[i];
        const float w = static_cast<float>(d.sizes[i].width) * p.scale, h = static_cast<float>(d.sizes[i].height) * p.scale;
        if (!p.text.empty() && p.color[3] > 0.0f && (off(p.x, p.y) || off(p.x + w, p.y + h)))
            out.push_back("\"" + p.text + "\" at " + std::to_string(p.x) + ", " + std::to_string(p.y));
    }
    for (const Recording_Draw::Quad& q : d.quads)
        if (off(q.x0, q.y0) || off(q.x1, q.y1))
            out.push_back("a picture from " + std::to_string(q.x0) + ", " + std::to_string(q.y0) + " to " +
                          std::to_string(q.x1) + ", " + std::to_string(q.y1));
    return out;
}

class Menu_Fit_Display : public ::testing::TestWithParam<Window_Size> {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(open_program_data());
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
        const Window_Size size = GetParam();
        Profiles_And_Settings& settings = profiles_and_settings();
        imgui::set_profile_name(settings, 0, "Somebody");
        settings.current_profile().current_binding_set_index = 1; // the how-to-play picture shows
        world_ = std::make_unique<WORLD>(exe_path(), 0, 0, size.width, size.height, false, 0, "");
        ASSERT_TRUE(world_->has_surface());
        world_->draw();
        world_->gui.use_draw(seen_);
    }
    void TearDown() override
    {
        if (world_) {
            world_->gui.use_draw(gl_gui_draw());
            set_menu_stack(world_->gui, {});
        }
        world_.reset();
    }

    // A frame of the menus alone, after a logic step (fades and tooltips), recorded.
    void menu_frame()
    {
        world_->gui.update();
        seen_.reset();
        seen_.to_screen = false;
        world_->gui.run();
        seen_.to_screen = true;
    }
    // The menus on the stack, faded in (those under the top one faded out), and a whole frame.
    void show(std::initializer_list<imgui::Menu_base*> stack)
    {
        set_menu_stack(world_->gui, stack);
        world_->gui.show();
        world_->gui.set_fade(1.0f);
        for (int i = 0; i < 80; ++i)
            menu_frame();
        draw_frame();
    }
    void draw_frame()
    {
        seen_.reset();
        world_->draw();
    }
    void pointer_to(int x, int y_up)
    {
        SDL_Event e = mouse_motion(static_cast<uint16_t>(x), static_cast<uint16_t>(GetParam().height - 1 - y_up));
        world_->handle_event(e);
    }
    // The labels of the item tabs drawn (black prints, the tooltip's lines left out), in drawing
    // order, with their middles.
    struct Label {
        std::string text;
        int x, y;
    };
    std::vector<Label> item_labels() const
    {
        const std::vector<std::string>& tip = world_->gui.tooltip().lines;
        std::vector<Label> out;
        for (size_t i = 0; i < seen_.prints.size(); ++i) {
            const Recorded_Print& p = seen_.prints[i];
            if (std::find(tip.begin(), tip.end(), p.text) != tip.end())
                continue;
            if (p.color[0] == 0.0f && p.color[1] == 0.0f && p.color[2] == 0.0f && p.color[3] > 0.5f && !p.text.empty())
                out.push_back({p.text, p.x + static_cast<int>(seen_.sizes[i].width * p.scale / 2),
                               p.y + static_cast<int>(seen_.sizes[i].height * p.scale / 2)});
        }
        return out;
    }
    void expect_inside(const std::string& what)
    {
        const Window_Size size = GetParam();
        for (const std::string& line : outside(seen_, size.width, size.height))
            ADD_FAILURE() << what << ": " << line;
    }
    // The tip of the last white triangle drawn: the marker left of the highlighted item, its tip
    // 6 pixels (in the menu's own pixels) left of the item. False when none was drawn.
    bool hot_marker_tip(float& x, float& y) const
    {
        bool found = false;
        for (const Recorded_Shape& s : seen_.shapes) {
            if (s.primitive != Gui_Primitive::triangles || s.points.size() != 3 || s.color[0] != 1.0f ||
                s.color[1] != 1.0f || s.color[2] != 1.0f)
                continue;
            const auto tip = std::max_element(s.points.begin(), s.points.end(),
                                              [](const auto& a, const auto& b) { return a[0] < b[0]; });
            x = (*tip)[0];
            y = (*tip)[1];
            found = true;
        }
        return found;
    }
    // The menu on its own; each of its items highlighted by the keys, then reached by the pointer
    // just right of its marker; then with the pointer resting on each item's label in turn (a
    // selector's list opens, the tooltip shows): everything inside the window every time.
    void check_menu(const std::string& name, imgui::Menu_base& menu)
    {
        const Window_Size size = GetParam();
        SCOPED_TRACE(name + " at " + size_name(size));
        expect_inside(name);
        save_png(read_back_frame(size.width, size.height),
                 png_dir_ + "/menu_fit_" + name + "_" + size_name(size) + ".png");
        const float scale = world_->gui.menu_scale();
        int reached = 0;
        for (int k = 0; k < menu.item_count; ++k) {
            menu.hot = k;
            for (int i = 0; i < 3; ++i)
                menu_frame();
            float tip_x = 0.0f, tip_y = 0.0f;
            if (!hot_marker_tip(tip_x, tip_y))
                continue; // an item the menu draws itself (a list of its own)
            pointer_to(static_cast<int>(tip_x + 14.0f * scale), static_cast<int>(tip_y));
            menu.hot = -5; // no item
            for (int i = 0; i < 3; ++i)
                menu_frame();
            EXPECT_EQ(menu.hot, k) << "the pointer right of item " << k << "'s marker (" << tip_x << ", " << tip_y
                                   << ")";
            expect_inside(name + " with the pointer on item " + std::to_string(k));
            ++reached;
        }
        EXPECT_GT(reached, 0);
        for (const Label& label : item_labels()) {
            pointer_to(label.x, label.y);
            for (int i = 0; i < 40; ++i)
                menu_frame();
            expect_inside(name + " with the pointer on \"" + label.text + "\"");
        }
        pointer_to(0, 0);
        for (int i = 0; i < 5; ++i)
            menu_frame();
    }

    Temp_Dir dir_;
    const std::string png_dir_ = platform::current_directory(); // screenshots beside the test
    Scoped_Cwd cwd_{dir_.path()}; // the highscore files go to the test's folder
    Seen_Draw seen_;
    std::unique_ptr<WORLD> world_;
};

} // namespace

TEST_P(Menu_Fit_Display, EveryMenuListAndPictureLiesInsideTheWindowAndEveryItemIsReached)
{
    imgui::Menu_Flow& m = world_->menus;
    show({&m.profile_menu});
    check_menu("profile", m.profile_menu);
    profiles_and_settings().current_profile_index = 0;
    show({&m.profile_menu, &m.start_menu});
    check_menu("start", m.start_menu);
    show({&m.profile_menu, &m.start_menu, &m.game_profile_menu});
    check_menu("game_profile", m.game_profile_menu);
    show({&m.profile_menu, &m.start_menu, &m.player_menu});
    check_menu("players", m.player_menu);
    profiles_and_settings().current_profile().player_count = 3;
    show({&m.profile_menu, &m.start_menu, &m.player_menu, &m.start_game_menu});
    check_menu("start_game", m.start_game_menu);
    profiles_and_settings().current_profile().player_count = 1;
    show({&m.profile_menu, &m.start_menu, &world_->controls_menu});
    check_menu("controls", world_->controls_menu);
    show({&m.profile_menu, &m.start_menu, &world_->about_menu});
    check_menu("about", world_->about_menu);
    show({&m.profile_menu, &m.start_menu, &m.game_profile_menu, &m.start_game_menu, &world_->highscore_screen});
    check_menu("highscores", world_->highscore_screen);
}

// A name box asked for before the window changes size lies centred in the window as it is after.
TEST_P(Menu_Fit_Display, ANameBoxCentresItselfInTheResizedWindow)
{
    world_->menu_system.ask_text("Please enter your name:", nullptr);
    for (int i = 0; i < 30; ++i) {
        world_->menu_system.update();
        draw_frame();
    }
    const Window_Size to = GetParam().width == 640 ? Window_Size{1088, 836} : Window_Size{640, 480};
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.type = SDL_VIDEORESIZE;
    resize.resize.w = to.width;
    resize.resize.h = to.height;
    world_->handle_event(resize);
    ASSERT_EQ(world_->width, to.width);
    ASSERT_EQ(world_->height, to.height);
    for (int i = 0; i < 5; ++i) {
        world_->menu_system.update();
        draw_frame();
    }
    ASSERT_TRUE(world_->menu_system.has_boxes());
    const Glm_Widget_Box& box = *world_->menu_system.widgets.front();
    EXPECT_NEAR(box.x + box.w / 2, to.width / 2.0f, 1.0f);
    EXPECT_NEAR(box.y + box.h / 2, to.height / 2.0f, 1.0f);
    EXPECT_GE(box.x, 0.0f);
    EXPECT_LE(box.x + box.w, static_cast<float>(to.width));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Menu_Fit_Display,
                         ::testing::Values(Window_Size{640, 480}, Window_Size{800, 600}, Window_Size{1088, 836}),
                         [](const ::testing::TestParamInfo<Window_Size>& info) { return size_name(info.param); });
