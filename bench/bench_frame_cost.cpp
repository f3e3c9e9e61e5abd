// The processor time of one frame against the renderer's floor, at 1088 x 836 and 800 x 600.
//
// The floor is the least a frame can cost on this renderer: clear, one window-sized textured
// quad, swap. The game frame is the WORLD's frame of the demonstration game behind the main
// menu (default settings, a fixed seed, 60 seconds of play) and its swap. Both run in the same
// window, one after the other in each iteration, so that a busy machine slows both alike; the
// figures are processor seconds of the whole process (the software renderer draws in threads of
// its own), not wall time. The passes (sky, pieces and previews, well and guides, effects, text,
// panel, menus) are measured as differences: the frame is drawn again and again in the same
// iteration, each time with one pass more, from only the clear and the swap (clear_swap_ms) to
// the whole frame. one_pixel_ms is the frame with a scissor box of one pixel: the cost that
// does not grow with the pixels shaded. Counters are milliseconds per frame (the call counts:
// calls per frame); `ratio` is frame / floor. Run it under an X server with
// LIBGL_ALWAYS_SOFTWARE=1; on a busy machine
// LP_NUM_THREADS=0 (the renderer in the calling thread) gives steadier figures, without the
// waking of the renderer's threads that each frame otherwise pays.
//
// The main thread's own share (main_ms, and <pass>_main_ms per pass) is its processor time
// alone: what the program sends, without the renderer's threads. The calls per frame of the
// whole frame are counted by wrappers of the OpenGL entry points linked into this benchmark
// (bench/Gl_Call_Count.h): display lists called, glBegin/glEnd blocks, vertices sent one call
// at a time, and the array draws with their vertices.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <time.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "app/Main_Loop.h"
#include "bench/Bench_Display.h"
#include "bench/Gl_Call_Count.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "game/Logic_Step.h"
#include "gui/Glm_Console.h"
#include "gui/Stats_Panel.h"
#include "render/Billboard_Drawing.h"
#include "render/Heads_Up_Text.h"
#include "render/Playfield_Drawing.h"
#include "render/World_Gl_State.h"
#include "render/World_Textures.h"

namespace {

constexpr int demo_steps = 3000; // 60 seconds of the demonstration game

double cpu_ms(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}

// CPU time of all the program's threads (the driver draws on its own), and of the main thread.
double process_cpu_ms() { return cpu_ms(CLOCK_PROCESS_CPUTIME_ID); }
double thread_cpu_ms() { return cpu_ms(CLOCK_THREAD_CPUTIME_ID); }

struct Demo_Scene {
    uint32_t now = 1000;
    std::unique_ptr<WORLD> world;
    GLuint floor_texture = 0;
};

// The world at the size with its demonstration game 60 seconds in, or null when no window opens.
std::unique_ptr<Demo_Scene> make_scene(benchmark::State& state, int width, int height)
{
    if (!prepare_world_bench(state))
        return nullptr;
    auto scene = std::make_unique<Demo_Scene>();
    scene->world = std::make_unique<WORLD>(exe_path(), 0, 0, width, height, false, 0, "", 17);
    WORLD& world = *scene->world;
    world.clock = [s = scene.get()] { return s->now; };
    world.draw(); // sets OpenGL up, loads textures and fonts
    world.swap_buffers();
    start_game(world, true);
    for (int step = 0; step < demo_steps; ++step) {
        scene->now += logic_step_ms;
        physics_tick(world);
    }
    // A 256 x 256 picture for the floor's quad, stretched over the window.
    std::vector<uint8_t> pixels(256 * 256 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 7) ^ (i >> 9));
    glGenTextures(1, &scene->floor_texture);
    glBindTexture(GL_TEXTURE_2D, scene->floor_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return scene;
}

// The floor frame: clear, one textured quad over the whole window, swap. The world's OpenGL
// state is kept around it.
void draw_floor_frame(Demo_Scene& scene)
{
    WORLD& world = *scene.world;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, scene.floor_texture);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    world.swap_buffers();
}

enum Pass { sky, pieces, well, effects, text, panel, menus, pass_count };
const char* const pass_names[pass_count] = {"sky_ms", "pieces_ms", "well_ms", "effects_ms",
                                            "text_ms", "panel_ms", "menus_ms"};

// The WORLD's frame in its order up to (not including) pass `upto`, then swapped: the frame
// without its last passes. A pass costs the difference between the frames up to it and up to
// the next; finishing each pass on its own instead would add the renderer's threads' waking.
void draw_frame_up_to(WORLD& world, int upto)
{
    Player_Profile& profile = profiles_and_settings().current_profile();
    Playfield& field = world.game.field;
    auto pass = [upto](Pass p) { return int(p) < upto; };
    begin_world_frame(pass(sky) && profile.skybox && world.skybox.covers_view());
    world.camera->apply();
    if (pass(sky) && profile.skybox)
        with_rotation_about_y(world.sky_angle, [&] { world.skybox.draw(); });
    glPushMatrix();
    glTranslatef(-0.5f * float(field.grid.width), -0.5f * float(field.grid.height), -0.5f * float(field.grid.depth));
    const uint32_t players = world.game.players();
    // In the playfield's order: the landed pieces come before the walls when they hide them.
    const bool landed_first = landed_pieces_hide_walls(field, profile, glIsEnabled(GL_CULL_FACE) == GL_TRUE);
    if (pass(pieces)) {
        draw_previews(field, profile, players, Name_Lines{&world.popups, world.width}, &world.block_lists);
        if (landed_first)
            draw_opaque_landed_pieces(field, profile, &world.block_lists);
    }
    if (pass(well)) {
        if (profile.draw_well_walls)
            draw_well_walls(field.grid.width, field.grid.height, field.grid.depth,
                            world_texture_names()[texture_wall]);
        draw_log_gauge(field.grid.width, field.settle_wait);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, world_texture_names()[texture_tile]);
        draw_well_grid(field, profile, players);
    }
    if (pass(pieces)) {
        if (!landed_first)
            draw_landed_pieces(field, profile, &world.block_lists);
        draw_player_pieces(field, profile, players, &world.block_lists);
    }
    if (pass(effects)) {
        draw_effect_list(field.effects, profile);
        if (profile.draw_billboards)
            draw_billboards(field.effects.billboards, world_texture_names()[texture_star]);
    }
    glPopMatrix();
    // Frames without the pieces do not count for the list cache: otherwise the two before the
    // pieces' pass drop every kept mesh, and the next passes pay for building them again.
    if (pass(pieces))
        world.block_lists.end_frame();

    begin_ortho_2d();
    if (pass(text)) {
        if (profile.performance_preset != 0) {
            draw_opengl_logo(world_texture_names()[texture_logo]);
            world.intro.draw(world.width, world.height);
            if (profile.show_console)
                glm_console().draw();
        }
        draw_heads_up_text(world.big_font, world.game, world.width, world.height, 1.0f - world.gui.alpha());
        world.popups.font->begin();
        world.popups.draw(world.width);
        world.popups.font->end();
    } else {
        world.popups.one_frame.clear(); // the piece names line that the previews asked for
    }
    with_saved_modelview([&] {
        world.menu_font.begin();
        if (pass(panel) && profile.performance_preset != 0) {
            Stats_Panel_View view{world.width, world.height, &world.menu_font, &world.big_font, &profile.colors,
                                  &world.stored_scores};
            view.alpha = 1.0f - world.gui.alpha();
            world.stats_panel.draw(field.stats, view);
        }
        if (pass(menus)) {
            world.gui.run();
            world.menu_system.draw(world.menu_font, 1.0f);
        }
        world.menu_font.end();
    });
    end_ortho_2d();
    world.swap_buffers();
    glFinish();
}

// Arguments: window width and height.
void BM_FrameAgainstFloor(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    std::unique_ptr<Demo_Scene> scene = make_scene(state, width, height);
    if (!scene)
        return;
    WORLD& world = *scene->world;
    double floor_ms = 0, frame_ms = 0, scissored = 0, main_ms = 0;
    std::array<double, pass_count + 1> prefixes{}, pixel_prefixes{}, main_prefixes{};
    // The calls of one frame, the third of three alike (the meshes that repeat are kept by then).
    Gl_Call_Count calls;
    for (int i = 0; i < 3; ++i) {
        calls = gl_call_count();
        world.draw();
        world.swap_buffers();
    }
    glFinish();
    calls = gl_call_count() - calls;
    for (auto _ : state) {
        double start = process_cpu_ms();
        draw_floor_frame(*scene);
        glFinish();
        double end = process_cpu_ms();
        floor_ms += end - start;

        // A frame first that is not measured: the prefix frames below drop kept meshes, which the
        // program's own frames, one after the other, keep.
        world.draw();
        world.swap_buffers();
        glFinish();

        start = process_cpu_ms();
        const double main_start = thread_cpu_ms();
        world.draw();
        world.swap_buffers();
        glFinish();
        end = process_cpu_ms();
        main_ms += thread_cpu_ms() - main_start;
        frame_ms += end - start;

        {
            // The same frame shading one pixel only: what is left is the work per vertex and
            // per state change, and the swap.
            start = process_cpu_ms();
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            world.draw();
            world.swap_buffers();
            glFinish();
            glDisable(GL_SCISSOR_TEST);
            scissored += process_cpu_ms() - start;
        }
        for (int upto = 0; upto <= pass_count; ++upto) {
            start = process_cpu_ms();
            const double main_start = thread_cpu_ms();
            draw_frame_up_to(world, upto);
            main_prefixes[size_t(upto)] += thread_cpu_ms() - main_start;
            prefixes[size_t(upto)] += process_cpu_ms() - start;
        }
        // The same prefixes shading one pixel: a pass's work that does not grow with the pixels.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        for (int upto = 0; upto <= pass_count; ++upto) {
            start = process_cpu_ms();
            draw_frame_up_to(world, upto);
            pixel_prefixes[size_t(upto)] += process_cpu_ms() - start;
        }
        glDisable(GL_SCISSOR_TEST);
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floor_ms / n;
    state.counters["frame_ms"] = frame_ms / n;
    state.counters["ratio"] = frame_ms / floor_ms;
    state.counters["one_pixel_ms"] = scissored / double(state.iterations());
    state.counters["main_ms"] = main_ms / n;
    state.counters["lists"] = double(calls.lists);
    state.counters["begin_end"] = double(calls.begin_blocks);
    state.counters["vertices"] = double(calls.vertices);
    state.counters["array_draws"] = double(calls.array_draws);
    state.counters["array_vertices"] = double(calls.array_vertices);
    for (int p = 0; p < pass_count; ++p) {
        state.counters[pass_names[p]] = (prefixes[size_t(p) + 1] - prefixes[size_t(p)]) / n;
        const std::string name = pass_names[p];
        state.counters[name.substr(0, name.size() - 3) + "_main_ms"] =
            (main_prefixes[size_t(p) + 1] - main_prefixes[size_t(p)]) / n;
        state.counters[std::string(pass_names[p]) + "_1px"] =
            (pixel_prefixes[size_t(p) + 1] - pixel_prefixes[size_t(p)]) / n;
    }
    state.counters["clear_swap_ms"] = prefixes[0] / n;
    glDeleteTextures(1, &scene->floor_texture);
    scene->world.reset();
}
BENCHMARK(BM_FrameAgainstFloor)
    ->Args({1088, 836})
    ->Args({800, 600})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
