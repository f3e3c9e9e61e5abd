// Frames per second of the game view at 1024 x 768: a 10 x 20 well with landed pieces, a
// falling piece, walls, grid and textures, drawn and finished (glFinish) per frame. Run it under
// an X server (Mesa's software renderer with LIBGL_ALWAYS_SOFTWARE=1).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Data_Archive.h"
#include "app/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "render/Playfield_Drawing.h"
#include "render/Sdl_Gl_Window.h"
#include "render/World_Gl_State.h"
#include "render/World_Textures.h"

namespace {

void fill_well(Playfield& field)
{
    // Half the well's height of rows, one piece of four cubes after another, colours 1 to 7.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x + 1 < field.grid.width; x += 2) {
            Piece_Base piece;
            for (int i = 0; i < 4; ++i) {
                Cube cube;
                cube.x = float(x + i % 2);
                cube.y = float(i / 2);
                cube.color = uint32_t(1 + (x / 2 + y) % 7);
                piece.add_cube(cube);
            }
            piece.update_bounds();
            piece.landed = 1;
            piece.display_position = piece.position = Vec3(0, float(y * 2) * 0.5f, 0);
            if ((y & 1) == 0)
                field.add_landed_piece(piece);
        }
}

void BM_GameViewFrame(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    profiles_and_settings().set_defaults();
    prefer_x11_video();
    if (!start_sdl_video()) {
        state.SkipWithError("no SDL video");
        return;
    }
    auto window = std::make_unique<Sdl_Gl_Window>(0, 0, 1024, 768, "bench", false, 0);
    Player_Profile& profile = profiles_and_settings().current_profile();
    setup_gl_state(profile, 1024, 768);
    {
        Data_Archive archive; // loose files of the data folder
        const std::string cwd = QM_SOURCE_DIR;
        if (chdir(cwd.c_str()) == 0)
            load_world_textures(archive, profile);
    }
    Game_Driver driver(profiles_and_settings(), nullptr, nullptr);
    fill_well(driver.field);
    const float factor = view_distance_factor(driver.field.grid.width, driver.field.grid.height);
    for (auto _ : state) {
        begin_world_frame();
        apply_default_view(factor);
        draw_playfields(driver, profile, false);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    delete_world_textures();
}
BENCHMARK(BM_GameViewFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace
