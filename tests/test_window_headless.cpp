// The same game in the window and headless: a bot's game played through the WORLD under the X
// server that test.sh starts, one frame drawn after every logic step, ends with the same score
// record, replay file, cell-log file and cell log as the game run by the headless runner, and
// passes through the same states step by step. Drawing a frame changes nothing in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Program_Context.h"
#include "app/Main_Loop.h"
#include "settings/Profiles_And_Settings.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "game/Game_Files.h"
#include "game/Headless_Runner.h"
#include "game/Logic_Step.h"
#include "game/Replay.h"
#include "input/Default_Bindings.h"
#include "tests/Display_Check.h"
#include "tests/Scripted_Player.h"
#include "tests/Test_Files.h"

namespace {

constexpr int32_t game_seed = 2009;
constexpr uint32_t bot_seed = 7;
constexpr uint32_t max_steps = 20000;

// A short game: a small well fills soon, so that every step can be drawn.
Game_Profile rules_of_test()
{
    Game_Profile rules;
    rules.set_defaults(0);
    rules.width = 6;
    rules.height = 12;
    return rules;
}

void put_vec(std::ostringstream& out, const Vec3& v)
{
    out << ' ' << v.x << ' ' << v.y << ' ' << v.z;
}

// What the game holds after a step, beyond what its files record: the players' pieces as they
// are drawn, the preview glide, the effects and particles as they age, and the grid.
std::string state_of(const Game_Driver& driver)
{
    const Playfield& f = driver.field;
    std::ostringstream out;
    out << std::hexfloat;
    for (const Piece& p : f.player_pieces) {
        out << "piece " << p.cube_count << ' ' << p.color << ' ' << p.scale;
        put_vec(out, p.position);
        put_vec(out, p.display_position);
        put_vec(out, p.display_angles);
        for (uint32_t i = 0; i < p.cube_count; ++i)
            out << ' ' << p.cubes[i].scale;
        out << '\n';
    }
    for (const Piece_Queue& q : f.piece_queues) {
        out << "queue " << q.queue.size();
        put_vec(out, q.preview_position);
        put_vec(out, q.preview_motion);
        out << '\n';
    }
    out << "particles " << f.effects.billboards.size();
    for (const Billboard_Particle& b : f.effects.billboards)
        out << ' ' << b.color[3];
    out << "\neffects " << f.effects.effects.size();
    for (const auto& e : f.effects.effects) {
        out << ' ' << e->blocks.size() << ' ' << e->start_delay;
        for (const BLOCK_Object& b : e->blocks)
            out << ' ' << b.cube.scale;
    }
    out << "\ngrid";
    for (const Well_Cell& c : f.grid.cells)
        out << ' ' << (c.cube ? 1 : 0) + 2 * c.solid + 4 * c.visit_mark;
    out << '\n';
    return out.str();
}

std::vector<uint8_t> file_or_empty(const Memory_Files& files, const char* name)
{
    const auto it = files.files.find(name);
    return it == files.files.end() ? std::vector<uint8_t>() : it->second;
}

// The first step whose states differ (the count when one list is a prefix of the other).
size_t first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

TEST(Window_And_Headless, AGameDrawnInTheWindowRunsAsTheSameGameHeadless)
{
    if (!display_for_test())
        return;

    // Headless.
    Scripted_Keys headless_keys;
    Drop_Bot headless_bot(bot_seed);
    Headless_Game game;
    game.seed = game_seed;
    game.rules = rules_of_test();
    default_bindings(game.bindings, 0);
    game.letter_font = &program_letter_font();
    game.input = &headless_keys;
    game.max_steps = max_steps;
    game.live_input = [&headless_bot](Game_Driver& d, std::vector<SDL_Event>& out) { headless_bot.keys(d, out); };
    std::vector<std::string> headless_states;
    game.after_step = [&headless_states](Game_Driver& d) { headless_states.push_back(state_of(d)); };
    const Headless_Result headless = run_headless_game(game);
    ASSERT_TRUE(headless.finished);
    ASSERT_FALSE(headless.replay_file.empty());
    ASSERT_FALSE(headless.cell_log_file.empty());

    // The window: the settings as the runner makes them, the program's own data (textures,
    // fonts, the letter font), the clock at 0 when the game starts and 20 ms on per step.
    static const bool archive_open = executable_archive().open(QM_EXECUTABLE);
    ASSERT_TRUE(archive_open);
    Temp_Dir dir;
    exe_path() = dir.file("quillmarn");
    Profiles_And_Settings& settings = profiles_and_settings();
    settings.set_defaults();
    settings.current_profile_index = 0;
    for (Player_Profile& p : settings.profiles) {
        p.binding_sets[0] = game.bindings;
        p.current_binding_set_index = 0;
        p.second_binding_set_index = 0;
    }
    Player_Profile& profile = settings.profiles[0];
    profile.game_profiles[0] = game.rules;
    profile.current_game_profile_index = 0;
    profile.player_count = 1;
    // Everything that draws from the game's state: previews, landing preview, particles.
    profile.draw_previews = 1;
    profile.draw_second_preview = 1;
    profile.ghost_piece = 1;
    profile.draw_billboards = 1;

    uint32_t now = 0;
    prefer_x11_video();
    ASSERT_TRUE(start_sdl_video()) << SDL_GetError();
    auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 320, 240, false, 0, "");
    ASSERT_TRUE(world->has_surface());
    world->clock = [&now] { return now; };
    world->draw(); // OpenGL set up, fonts and textures loaded

    Scripted_Keys window_keys;
    Drop_Bot window_bot(bot_seed);
    Memory_Files files;
    world->game.set_player_input(&window_keys);
    world->game.field.set_files(&files);
    world->game.next_seed = game_seed;
    start_game(*world, false);
    world->gui.hide();

    std::vector<std::string> window_states;
    size_t frames_that_changed_the_game = 0;
    std::vector<SDL_Event> keys;
    for (uint32_t step = 0; step < max_steps && world->game.result_pending; ++step) {
        now += logic_step_ms;
        keys.clear();
        window_bot.keys(world->game, keys);
        // Through the window's own event handler, as the main loop hands the events over.
        for (SDL_Event& e : keys)
            world->handle_event(e);
        physics_tick(*world);
        window_states.push_back(state_of(world->game));
        world->draw();
        if (state_of(world->game) != window_states.back())
            ++frames_that_changed_the_game;
    }
    const Game_Driver& played = world->game;
    // The game was long enough to show something: several pieces, and particles of drops.
    EXPECT_GT(headless.steps, 100u);
    const auto with_particles = std::count_if(window_states.begin(), window_states.end(), [](const std::string& s) {
        return s.find("particles 0\n") == std::string::npos;
    });
    EXPECT_GT(with_particles, 0);
    EXPECT_FALSE(played.result_pending) << "the game in the window did not end";
    EXPECT_EQ(frames_that_changed_the_game, 0u);

    EXPECT_EQ(window_states.size(), headless.steps);
    const size_t differ = first_difference(window_states, headless_states);
    EXPECT_EQ(differ, std::min(window_states.size(), headless_states.size()))
        << "first different step " << differ << "\nwindow:\n"
        << (differ < window_states.size() ? window_states[differ] : "") << "headless:\n"
        << (differ < headless_states.size() ? headless_states[differ] : "");

    EXPECT_EQ(bytes_of(played.field.stats.record), bytes_of(headless.record));
    EXPECT_EQ(file_or_empty(files, replay_file_name), headless.replay_file);
    EXPECT_EQ(file_or_empty(files, cell_log_file_name), headless.cell_log_file);
    EXPECT_EQ(cell_log_bytes(played.field.cell_cache), headless.cell_log);
    EXPECT_EQ(played.field.replay.tick_counter, headless.ticks);

    world.reset();
}
