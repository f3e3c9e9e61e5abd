// Frames per second of the game view at 1024 x 768 with a real game state: the WORLD's frame
// (playfield, previews, heads-up text, popups, logo, statistics panel) and the playfield alone,
// each drawn and finished (glFinish) per frame; then the frame without the slow extras (preset
// 0: no panel, logo or intro), the panel alone, the frame with the blur texture (capturing, and
// laying a pulse over it) and the frame while recording, uncompressed and as Motion JPEG. The
// game is a player's game of the first game profile from a fixed seed, played by the scripted
// bot through the world's logic ticks until 40 pieces have come, with the program's own data
// (textures, fonts, letter font). Block effects of clears are emptied before measuring: they
// last a moment after a clear. Run it under an X server (Mesa's software renderer with
// LIBGL_ALWAYS_SOFTWARE=1).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Data_Archive.h"
#include "app/Main_Loop.h"
#include "bench/Bench_Display.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "gui/Stats_Panel.h"
#include "render/Playfield_Drawing.h"
#include "setup/Message_Box.h"
#include "tests/Scripted_Player.h"
#include "game/Logic_Step.h"
#include "tests/Test_Files.h"

namespace {

constexpr int pieces_before_measuring = 40;

struct Game_Scene {
    uint32_t now = 1000;
    Scripted_Keys keys;
    std::unique_ptr<WORLD> world;
};

// The world with its game in play, or null (with the reason) when no window opens.
std::unique_ptr<Game_Scene> make_scene(benchmark::State& state)
{
    if (!prepare_world_bench(state))
        return nullptr;
    auto scene = std::make_unique<Game_Scene>();
    scene->world = std::make_unique<WORLD>(exe_path(), 0, 0, 1024, 768, false, 0, "");
    WORLD& world = *scene->world;
    world.clock = [s = scene.get()] { return s->now; };
    world.draw(); // sets OpenGL up, loads textures and fonts
    world.game.next_seed = 321;
    start_game(world, false);
    world.gui.hide();
    world.game.set_player_input(&scene->keys);
    Drop_Bot bot(7);
    std::vector<SDL_Event> pressed;
    for (int step = 0; step < 100000 && world.game.field.stats.record.level < pieces_before_measuring &&
                       !world.game.field.topped_out;
         ++step) {
        pressed.clear();
        bot.keys(world.game, pressed);
        for (const SDL_Event& e : pressed)
            world.game.record_and_dispatch_event(e);
        scene->now += logic_step_ms;
        physics_tick(world);
    }
    world.game.field.effects.effects.clear();
    return scene;
}

void finish(benchmark::State& state, std::unique_ptr<Game_Scene> scene)
{
    const Playfield& field = scene->world->game.field;
    size_t cubes = 0;
    for (const Piece_Base& piece : field.landed_pieces)
        cubes += piece.cube_count;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["landed_cubes"] = double(cubes);
    state.counters["billboards"] = double(field.effects.billboards.size());
    scene->world.reset();
}

void BM_GameViewFrame(benchmark::State& state)
{
    std::unique_ptr<Game_Scene> scene = make_scene(state);
    if (!scene)
        return;
    for (auto _ : state) {
        scene->world->draw();
        glFinish();
    }
    finish(state, std::move(scene));
}
BENCHMARK(BM_GameViewFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_PlayfieldOnly(benchmark::State& state)
{
    std::unique_ptr<Game_Scene> scene = make_scene(state);
    if (!scene)
        return;
    WORLD& world = *scene->world;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        world.camera->apply();
        draw_playfields(world.game, profiles_and_settings().current_profile(), false);
        glFinish();
    }
    finish(state, std::move(scene));
}
BENCHMARK(BM_PlayfieldOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

void BM_GameViewFramePresetZero(benchmark::State& state)
{
    std::unique_ptr<Game_Scene> scene = make_scene(state);
    if (!scene)
        return;
    profiles_and_settings().current_profile().performance_preset = 0;
    for (auto _ : state) {
        scene->world->draw();
        glFinish();
    }
    finish(state, std::move(scene));
}
BENCHMARK(BM_GameViewFramePresetZero)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_StatsPanelOnly(benchmark::State& state)
{
    std::unique_ptr<Game_Scene> scene = make_scene(state);
    if (!scene)
        return;
    WORLD& world = *scene->world;
    Stats_Panel_View panel{world.width, world.height, &world.menu_font, &world.big_font,
                           &profiles_and_settings().current_profile().colors, &world.stored_scores};
    for (auto _ : state) {
        begin_ortho_2d();
        world.menu_font.begin();
        world.stats_panel.draw(world.game.field.stats, panel);
        world.menu_font.end();
        end_ortho_2d();
        glFinish();
    }
    finish(state, std::move(scene));
}
BENCHMARK(BM_StatsPanelOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Argument 0: the blur texture captures every frame (no pulse, as in every game); 1: a zoom
// pulse is laid over each frame too.
void BM_GameViewFrameWithBlur(benchmark::State& state)
{
    std::unique_ptr<Game_Scene> scene = make_scene(state);
    if (!scene)
        return;
    WORLD& world = *scene->world;
    profiles_and_settings().current_profile().motion_blur = 1;
    world.blur.resize(world.width, world.height);
    if (state.range(0) == 1) {
        Blur_Pulse zoom;
        zoom.kind = 1;
        zoom.speed = 1.0f;
        zoom.alpha = 0.5f;
        world.blur.pulses.push_back(zoom);
    }
    for (auto _ : state) {
        world.draw();
        glFinish();
    }
    profiles_and_settings().current_profile().motion_blur = 0;
    finish(state, std::move(scene));
}
BENCHMARK(BM_GameViewFrameWithBlur)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Argument: the codec box's answer, 1 uncompressed, 2 Motion JPEG. Each frame is read back and
// written to a file in a temporary folder.
void BM_GameViewFrameRecording(benchmark::State& state)
{
    std::unique_ptr<Game_Scene> scene = make_scene(state);
    if (!scene)
        return;
    WORLD& world = *scene->world;
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    const int answer = static_cast<int>(state.range(0));
    set_choice_handler([answer](const std::string&, const std::string&, const std::string&, const std::string&) {
        return answer;
    });
    SDL_Event record{};
    record.type = SDL_KEYDOWN;
    record.key.type = SDL_KEYDOWN;
    record.key.keysym.sym = static_cast<SDLKey>(
        profiles_and_settings().current_profile().current_binding_set().bindings[bind_record_video].key.sym);
    world.handle_event(record);
    if (!world.recorder) {
        state.SkipWithError("the recording did not start");
        return;
    }
    for (auto _ : state) {
        world.draw();
        glFinish();
    }
    state.counters["frames_written"] = double(world.recorder ? world.recorder->frame_index : -1);
    world.handle_event(record);
    set_choice_handler({});
    finish(state, std::move(scene));
}
BENCHMARK(BM_GameViewFrameRecording)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
