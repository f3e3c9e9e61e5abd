// The demonstration game in the real window (under the X server that test.sh starts): the
// WORLD's logic tick lets the computer player play and runs the effects and particles, and the
// frame draws the well, its pieces and the effect blocks. The frame is saved as a PNG beside the
// test for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/Main_Loop.h"
#include "app/Profiles_And_Settings.h"
#include "app/Program_Globals.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "platform/Clock.h"
#include "render/World_Gl_State.h"
#include "tests/Display_Check.h"
#include "tests/Test_Files.h"

namespace {

constexpr int window_width = 640;
constexpr int window_height = 480;

// The back buffer as RGB, bottom row first.
std::vector<uint8_t> read_frame()
{
    std::vector<uint8_t> rgb(size_t(window_width) * window_height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, window_width, window_height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

void save_png(const std::vector<uint8_t>& rgb, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, window_width, window_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = window_height - 1; y >= 0; --y)
        png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * window_width * 3]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Whether a block effect has blocks on show (its delay over).
bool effect_on_show(const Game_Effects& fx)
{
    for (const auto& e : fx.effects)
        if (e->start_delay <= 0.0f && !e->blocks.empty())
            return true;
    return false;
}

} // namespace

TEST(Demo_View, TheComputerPlayersGameShowsItsEffects)
{
    if (!display_for_test())
        return;
    uint32_t now = 1000;
    platform::set_clock_ms_source([&now] { return now; });
    Temp_Dir dir;
    profiles_and_settings().set_defaults();
    exe_path() = dir.file("quillmarn");
    prefer_x11_video();
    ASSERT_TRUE(start_sdl_video()) << SDL_GetError();
    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, window_width, window_height, false, 0, "");
    ASSERT_TRUE(world->has_surface());
    world->camera.reset(); // the default view
    world->draw();         // the first frame sets OpenGL up
    start_game(*world, true);
    ASSERT_EQ(world->game.demonstration, 1);

    // Play until the blocks of a clear are on show (the course of the demonstration game: its
    // seed and the clock of the steps).
    const Game_Effects& fx = world->game.field.effects;
    int steps = 0;
    const Playfield& field = world->game.field;
    while (steps < 60000 && !(effect_on_show(fx) && !field.topped_out)) {
        now += 20;
        physics_tick(*world);
        ++steps;
    }
    ASSERT_TRUE(effect_on_show(fx)) << "no clear within " << steps << " steps";
    // A few steps on, the cleared cubes have left the well and the blocks move.
    for (int i = 0; i < 8; ++i) {
        now += 20;
        physics_tick(*world);
    }
    ASSERT_TRUE(effect_on_show(fx));
    EXPECT_GT(world->game.field.stats.record.lines, 0);

    // The frame, and the same frame without the block effects.
    world->draw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> frame = read_frame();
    save_png(frame, "demo_effects.png");
    std::vector<std::shared_ptr<SPECIAL_EFFECT_BASE>> running;
    running.swap(world->game.field.effects.effects);
    world->draw();
    const std::vector<uint8_t> without = read_frame();
    running.swap(world->game.field.effects.effects);

    // Each effect on show is drawn where its first block is: the middle of the block's front
    // face changes colour.
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Well_Grid& g = field.grid;
    apply_default_view(view_distance_factor(g.width, g.height));
    glTranslatef(-0.5f * float(g.width), -0.5f * float(g.height), -0.5f * float(g.depth));
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    int seen = 0;
    for (const auto& e : fx.effects) {
        // The tumbling blocks turn away from the face middle; the others stay square to the view.
        if (e->start_delay > 0.0f || e->blocks.empty() || dynamic_cast<const SPECIAL_EFFECT3*>(e.get()))
            continue;
        const BLOCK_Object& b = e->blocks[0];
        GLdouble wx, wy, wz;
        gluProject(b.position.x + 0.5, b.position.y + 0.5, b.position.z + 1.0, modelview, projection, viewport, &wx,
                   &wy, &wz);
        const int x = int(std::lround(wx)), y = int(std::lround(wy));
        if (x < 0 || y < 0 || x >= window_width || y >= window_height)
            continue;
        const size_t at = (size_t(y) * window_width + size_t(x)) * 3;
        int change = 0;
        for (int c = 0; c < 3; ++c)
            change += std::abs(int(frame[at + c]) - int(without[at + c]));
        EXPECT_GT(change, 30) << "block of colour " << b.cube.color;
        ++seen;
    }
    EXPECT_GT(seen, 0);

    world.reset();
    platform::set_clock_ms_source({});
}
