// Long demonstration games headless: the game's own step, counts and checks.
#include "tests/Demo_Soak.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "settings/Profiles_And_Settings.h"
#include "game/Computer_Player.h"
#include "game/Game_Driver.h"
#include "game/Game_Files.h"
#include "game/Logic_Step.h"

// Each count keeps its own maximum, so a quarter's peak can combine counts from different steps.
void Demo_Census::take_peak(const Demo_Census& o)
{
    landed_pieces = std::max(landed_pieces, o.landed_pieces);
    pending_pieces = std::max(pending_pieces, o.pending_pieces);
    effects = std::max(effects, o.effects);
    effect_blocks = std::max(effect_blocks, o.effect_blocks);
    particles = std::max(particles, o.particles);
}

namespace {

// What a demonstration asks of the window.
class Demo_Events : public Game_Events {
public:
    uint32_t demonstration_starts = 0;
    uint32_t other_starts = 0;
    uint32_t menus = 0;
    uint32_t highscores = 0;
    uint32_t success_sounds = 0;

    void play_sound(const Sound_Request& sound) override
    {
        if (sound.entry == sound_game_over_success)
            ++success_sounds;
    }
    // The flag decides which counter is incremented.
    void game_started(uint8_t demonstration) override { ++(demonstration ? demonstration_starts : other_starts); }
    void show_menus() override { ++menus; }
    void push_highscore(const Score_Record&) override { ++highscores; }
};

// effect_blocks is the total of the blocks over all effects. Particles are counted as billboards.
Demo_Census census_of(const Playfield& f)
{
    Demo_Census c;
    c.landed_pieces = f.landed_pieces.size();
    c.pending_pieces = f.pending_pieces.size();
    c.effects = f.effects.effects.size();
    for (const auto& e : f.effects.effects)
        c.effect_blocks += e->blocks.size();
    c.particles = f.effects.billboards.size();
    return c;
}

// Cells whose piece is not one of the game's pieces, or whose cube is not one of that piece's.
uint32_t cells_astray(const Playfield& f)
{
    // Cells are checked against the addresses of the elements currently held in landed_pieces and
    // player_pieces.
    std::unordered_set<const Piece_Base*> live;
    for (const Piece_Base& p : f.landed_pieces)
        live.insert(&p);
    for (const Piece& p : f.player_pieces)
        live.insert(&p);
    uint32_t astray = 0;
    for (const Well_Cell& cell : f.grid.cells) {
        if (!cell.piece && !cell.cube)
            continue;
        // A cell counts as astray when only one of piece and cube is set, or when its piece is not
        // live.
        if (!cell.piece || !cell.cube || !live.count(cell.piece)) {
            ++astray;
            continue;
        }
        const Cube* first = cell.piece->cubes;
        // The cube must lie inside its piece's array, in [cubes, cubes + cube_count).
        if (cell.cube < first || cell.cube >= first + cell.piece->cube_count)
            ++astray;
    }
    return astray;
}

// Cells are equal only when their cube pointer, piece pointer and solid flag all match.
bool same_cells(const std::vector<Well_Cell>& a, const std::vector<Well_Cell>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].cube != b[i].cube || a[i].piece != b[i].piece || a[i].solid != b[i].solid)
            return false;
    return true;
}

} // namespace

Demo_Soak_Result run_demo_soak(const Demo_Soak& soak)
{
    uint32_t now = 1000;

    auto settings = std::make_unique<Profiles_And_Settings>();
    Player_Profile& profile = settings->current_profile();
    profile.current_game_profile_index = soak.mode;
    profile.player_count = soak.players;
    if (soak.goal >= 0)
        profile.current_game_profile().goal = soak.goal;

    Demo_Events events;
    Memory_Files files;
    auto driver = std::make_unique<Game_Driver>(*settings, &events, &files, 1u, now);
    driver->field.letter_font = soak.letter_font;
    driver->next_seed = soak.seed;
    // Computer players mean a demonstration game (1). Otherwise it is a player's game (0) in which
    // no key is pressed.
    driver->start_game(soak.computer_players ? 1 : 0, now);

    Demo_Soak_Result r;
    uint32_t game_start_step = 0;
    for (uint32_t step = 0; step < soak.steps; ++step) {
        Playfield& f = driver->field;
        // The plan runs on a throwaway Computer_Player. Any change to the grid cells or to
        // hard_landings counts against it.
        if (soak.plan_check_interval && step % soak.plan_check_interval == 0) {
            for (Piece& piece : f.player_pieces) {
                const std::vector<Well_Cell> before = f.grid.cells;
                const int32_t landings = f.hard_landings;
                Computer_Player spare;
                computer_player_plan(piece, spare, f);
                ++r.plans_checked;
                if (!same_cells(before, f.grid.cells) || landings != f.hard_landings)
                    ++r.plans_that_changed_the_grid;
            }
        }

        // These values are read before the step, so a game that ends during the step is credited
        // with its own lines, top-out flag and landed pieces.
        const int32_t lines = f.stats.record.lines;
        const uint8_t topped_out = f.topped_out;
        const uint32_t starts = events.demonstration_starts;
        const size_t landed = f.landed_pieces.size();

        now += logic_step_ms;
        driver->game_step(now);
        ++r.steps;

        // A player's game ends the run as soon as its pending result has been handled.
        if (!soak.computer_players && !driver->result_pending) {
            ++r.games_ended;
            ++(topped_out ? r.topped_out : r.goals_met);
            break;
        }
        // A new demonstration start marks the end of the previous game.
        if (events.demonstration_starts != starts) {
            ++r.games_ended;
            r.lines += lines;
            ++(topped_out ? r.topped_out : r.goals_met);
            // Pieces still in the well just before the restart mean the game did not fully clear
            // its landed pieces before ending.
            if (landed != 0)
                ++r.early_restarts;
            // For example, a game that starts at step 0 and restarts during step 499 lasted 500
            // steps, and the next game begins at step 500.
            r.longest_game = std::max(r.longest_game, step + 1 - game_start_step);
            game_start_step = step + 1;
        }
        r.cells_astray += cells_astray(f);
        // With 10000 steps, steps 0–2499 fall in quarter 0 and step 2500 begins quarter 1.
        const size_t quarter = std::min<size_t>(3, static_cast<size_t>(step) * 4 / soak.steps);
        r.quarter_peaks[quarter].take_peak(census_of(f));
    }
    r.last = census_of(driver->field);
    // The game still running at the end adds its lines too.
    r.lines += driver->field.stats.record.lines;
    r.longest_game = std::max(r.longest_game, r.steps - game_start_step);
    r.success_sounds = events.success_sounds;
    r.menus_shown = events.menus;
    r.highscores_pushed = events.highscores;
    // This counts the entries stored under the cell log's name in the in-memory files.
    r.cell_logs_written = static_cast<uint32_t>(files.files.count(cell_log_file_name));
    r.non_demonstration_starts = events.other_starts;

    driver.reset();
    return r;
}
