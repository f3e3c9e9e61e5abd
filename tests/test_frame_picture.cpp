// The picture of whole frames stays what it was while the drawing is made cheaper: frames of
// fixed-seed games at fixed steps (the demonstration behind the menu, the demonstration during
// a clear's effects, a player's game, the 3D style's game) are read back and compared with
// reference frames under tests/frames/, drawn by the same scenes before the drawing changed.
// QM_WRITE_REFERENCE_FRAMES=1 writes the references anew (only when a change of the picture is
// meant). The frames read back are also saved beside the test for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "base/Data_Archive.h"
#include "app/Main_Loop.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "game/Logic_Step.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Test_Files.h"
#include "tests/Window_Test.h"

namespace {

constexpr int window_width = 640;
constexpr int window_height = 480;

// A pixel counts as changed when one of its channels moved by more than this. The software
// renderer is exact for the same input; the allowance covers a colour rounded once more or
// once less where the same geometry now reaches the renderer by another path.
constexpr int channel_tolerance = 2;

constexpr int frames_per_scene = 3;

struct Scene_Case {
    const char* name;
    bool demo;
    int32_t game_profile;
    int steps;                                   // logic steps after the start...
    std::function<bool(const Playfield&)> until; // ...or until this holds (then 5 more)
};

bool clear_shows(const Playfield& f)
{
    return !f.effects.effects.empty();
}

const Scene_Case scene_cases[] = {
    {"demo_behind_menu", true, 0, 3000, {}},
    {"demo_clear_effects", true, 0, 0, clear_shows},
    {"player_game", false, 0, 700, {}},
    {"player_game_3d", false, 8, 500, {}},
};

struct Difference {
    int changed = 0; // pixels with a channel beyond the tolerance
    int largest = 0; // the largest channel difference
};

Difference difference(const Frame& a, const Frame& b)
{
    Difference d;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int pixel = 0;
        for (size_t k = 0; k < 3; ++k)
            pixel = std::max(pixel, std::abs(int(a.rgb[i + k]) - int(b.rgb[i + k])));
        d.largest = std::max(d.largest, pixel);
        if (pixel > channel_tolerance)
            ++d.changed;
    }
    return d;
}

class Frame_Picture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(open_program_data());
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
    }

    // A new world with default settings (adjusted), the scene's game played to its step, one frame drawn.
    Frame draw_scene(const Scene_Case& c, const std::function<void(Player_Profile&)>& adjust = {})
    {
        profiles_and_settings().set_defaults();
        if (adjust)
            adjust(profiles_and_settings().current_profile());
        now_ = 1000;
        auto world = std::make_unique<WORLD>(exe_path(), 0, 0, window_width, window_height, false, 0, "", 17);
        EXPECT_TRUE(world->has_surface());
        world->clock = [this] { return now_; };
        world->draw(); // sets OpenGL up, loads fonts and textures
        profiles_and_settings().current_profile().current_game_profile_index = c.game_profile;
        world->game.next_seed = 321;
        start_game(*world, c.demo);
        if (!c.demo)
            world->gui.hide();
        int extra = c.until ? 5 : 0;
        for (int step = 0; step < 20000; ++step) {
            if (c.until ? (c.until(world->game.field) && extra-- == 0) : step >= c.steps)
                break;
            now_ += logic_step_ms;
            physics_tick(*world);
        }
        if (c.until) {
            EXPECT_TRUE(c.until(world->game.field)) << "the scene never came";
        }
        // Three frames of the same moment: meshes that repeat are kept from the second frame on
        // and replayed in the third.
        for (int i = 0; i < frames_per_scene; ++i)
            world->draw();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        Frame frame = read_back_frame(window_width, window_height);
        kept_meshes_ = world->block_lists.list_count();
        world.reset();
        return frame;
    }

    uint32_t now_ = 1000;
    size_t kept_meshes_ = 0; // display lists the world's last frame kept
    Temp_Dir dir_;
};

TEST_F(Frame_Picture, FramesOfFixedScenesMatchTheirReferences)
{
    if (!display_for_test())
        return;
    const bool write = std::getenv("QM_WRITE_REFERENCE_FRAMES") != nullptr;
    for (const Scene_Case& c : scene_cases) {
        SCOPED_TRACE(c.name);
        const Frame frame = draw_scene(c);
        save_png(frame, std::string("frame_picture_") + c.name + ".png");
        const std::string reference_path = std::string(QM_SOURCE_DIR) + "/tests/frames/" + c.name + ".png";
        if (write) {
            save_png(frame, reference_path);
            continue;
        }
        Frame reference;
        ASSERT_TRUE(load_png(reference_path, reference)) << reference_path;
        ASSERT_EQ(reference.width, frame.width);
        ASSERT_EQ(reference.height, frame.height);
        const Difference d = difference(reference, frame);
        EXPECT_EQ(d.changed, 0) << "largest channel difference " << d.largest;
        std::printf("%s: largest channel difference %d, %zu meshes replayed from lists\n", c.name, d.largest,
                    kept_meshes_);
        // The third frame replays the landed pieces from lists: they are compared above.
        EXPECT_GT(kept_meshes_, 0u);
    }
}

// The comparison itself finds a change: the same scene without the well's walls differs from
// its reference.
TEST_F(Frame_Picture, AChangedPictureIsFound)
{
    if (!display_for_test() || std::getenv("QM_WRITE_REFERENCE_FRAMES") != nullptr)
        return;
    const Scene_Case& c = scene_cases[2];
    Frame reference;
    ASSERT_TRUE(load_png(std::string(QM_SOURCE_DIR) + "/tests/frames/" + c.name + ".png", reference));
    const Frame changed = draw_scene(c, [](Player_Profile& p) { p.draw_well_walls = 0; });
    EXPECT_GT(difference(reference, changed).changed, 1000);
}

} // namespace
