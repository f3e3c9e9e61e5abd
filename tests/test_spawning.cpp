// Spawning: where a new piece enters, its timers and sounds, the sideways search, the end of the
// game when the well is full, the mouse style's random places and prefill.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Data_Archive.h"
#include "base/Random.h"
#include "tests/Set_Fixture.h"
#include "tests/Test_Files.h"

namespace {

struct Spawn_Fixture : Well_Fixture {
    Spawn_Fixture(int32_t width, int32_t height, int32_t depth = 1, int players = 1, int mode = 0)
        : Well_Fixture(width, height, depth)
    {
        init(players, mode);
    }
    // A well with landed pieces drawn as rows (one player).
    Spawn_Fixture(const std::vector<std::string>& rows, int mode) : Well_Fixture(rows) { init(1, mode); }

    void init(int players, int mode)
    {
        const Well_Grid& g = field.grid;
        field.game_profile.set_defaults(mode);
        field.game_profile.width = g.width;
        field.game_profile.height = g.height;
        field.game_profile.depth = g.depth;
        field.entry_delay_cap = 0.5f;
        field.lock_delay_cap = 0.5f;
        random.seed(4);
        field.reset_pieces_and_clears();
        for (int i = 0; i < players; ++i) {
            field.player_pieces.emplace_back();
            field.add_piece_queue(i, 0);
        }
    }

    Piece& slot(int player = 0) { return field.player_pieces[static_cast<size_t>(player)]; }

    // The next piece of player 0 is one cube.
    void next_is_one_cube()
    {
        Piece one;
        one.add_cube(Cube{});
        one.update_bounds();
        field.piece_queues[0].queue.push_back(one);
    }

    // Spawns, hard-drops and locks pieces until a spawn fails; the number of pieces placed.
    int fill_until_over(int limit)
    {
        for (int n = 0; n < limit; ++n) {
            if (!field.spawn_piece(0))
                return n;
            slot().hard_drop(field, false);
            slot().lock_timer = 0.0f;
        }
        return -1;
    }
};

bool inside(const Playfield& field, const Piece_Base& p)
{
    for (uint32_t i = 0; i < p.cube_count; ++i)
        if (!field.grid.contains(p.cube_cell(p.cubes[i])))
            return false;
    return true;
}

} // namespace

TEST(Spawning, ANewPieceEntersAboveTheWell)
{
    Spawn_Fixture f(10, 20);
    f.bindings.lock_delay = 0.4f;
    f.bindings.entry_delay = 0.3f;
    f.field.entry_delay_cap = 0.2f;
    f.field.play_preview_voices = 1;
    ASSERT_TRUE(f.field.spawn_piece(0));
    const Piece& p = f.slot();
    ASSERT_EQ(p.cube_count, 4u);
    // The lowest cube just above the top row, in column floor(width / 2) - 1.
    EXPECT_EQ(p.position, Vec3(4, 20 - p.box_min.y, 0));
    EXPECT_EQ(p.owner, 0u);
    EXPECT_FLOAT_EQ(p.lock_timer, 0.4f);  // min(cap 0.5, binding 0.4)
    EXPECT_FLOAT_EQ(p.entry_timer, 0.2f); // min(cap 0.2, binding 0.3)
    // The environment ran (Earth) and gravity was applied: the piece falls at the drop speed.
    EXPECT_FLOAT_EQ(f.field.gravity, 49.05f);
    EXPECT_EQ(p.velocity, Vec3(0, f.field.drop_speed, 0));
    EXPECT_LT(f.field.drop_speed, 0.0f);
    EXPECT_EQ(f.events.entries(), (std::vector<int32_t>{p.voice_sound}));
    // The empty slot it replaced went to the landed pieces (the game start removes it).
    ASSERT_EQ(f.field.landed_pieces.size(), 1u);
    EXPECT_EQ(f.field.landed_pieces.front().cube_count, 0u);
    EXPECT_EQ(f.field.piece_queues[0].name_text, p.name);
}

TEST(Spawning, TheLockedPieceJoinsTheLandedPieces)
{
    Spawn_Fixture f(10, 20);
    ASSERT_TRUE(f.field.spawn_piece(0));
    f.slot().hard_drop(f.field, false);
    const Vec3 rest = f.slot().position;
    ASSERT_TRUE(f.field.spawn_piece(0));
    ASSERT_EQ(f.field.landed_pieces.size(), 2u);
    const Piece_Base& locked = f.field.landed_pieces.back();
    EXPECT_EQ(locked.position, rest);
    // The grid points at the landed copy, not at the slot.
    const Well_Cell& cell = f.field.grid.cell(locked.cube_cell(locked.cubes[0]));
    EXPECT_EQ(cell.piece, &locked);
}

TEST(Spawning, EachPlayerHasItsColumn)
{
    struct Case {
        int players;
        std::vector<float> columns;
    };
    const Case cases[] = {{1, {4}}, {2, {2, 6}}, {3, {2, 4, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        Spawn_Fixture f(10, 20, 1, c.players);
        for (int i = 0; i < c.players; ++i) {
            f.field.piece_queues[static_cast<size_t>(i)].queue.clear();
            Piece one;
            one.add_cube(Cube{});
            one.update_bounds();
            f.field.piece_queues[static_cast<size_t>(i)].queue.push_back(one);
            ASSERT_TRUE(f.field.spawn_piece(i));
            EXPECT_EQ(f.slot(i).position.x, c.columns[static_cast<size_t>(i)]);
            EXPECT_EQ(f.slot(i).owner, static_cast<uint32_t>(i));
        }
    }
}

TEST(Spawning, SlidesSidewaysBeforeTheGameEnds)
{
    // The 3D style enters inside the grid: at the back layer, in the middle row.
    struct Case {
        const char* name;
        std::vector<float> blocked; // columns held at the spawn cell's row and layer
        bool fits;
        float x;
    };
    const Case cases[] = {
        {"free", {}, true, 1},
        {"start held: one left", {1}, true, 0},
        {"start and left held: one right", {0, 1}, true, 2},
        {"further right", {0, 1, 2}, true, 3},
        {"the whole row held", {0, 1, 2, 3, 4}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn_Fixture f(5, 5, 4, 1, 8);
        for (float x : c.blocked)
            f.add_landed({{0, 0, 0}}, Vec3(x, 2, 3));
        f.next_is_one_cube();
        EXPECT_EQ(f.field.spawn_piece(0), c.fits);
        EXPECT_EQ(f.field.topped_out, c.fits ? 0 : 1);
        if (c.fits) {
            EXPECT_EQ(f.slot().position, Vec3(c.x, 2, 3));
            EXPECT_EQ(f.field.grid.cell(static_cast<int32_t>(c.x), 2, 3).piece, &f.slot());
        } else {
            EXPECT_EQ(f.slot().cube_count, 0u); // nothing left standing in the well
        }
    }
}

TEST(Spawning, FillingTheWellTopsOutAndEndsTheGame)
{
    Spawn_Fixture f(6, 8);
    const int placed = f.fill_until_over(200);
    ASSERT_GT(placed, 0) << "the well never topped out";
    // At most as many pieces as fit, and the well was really full: a piece stood out of it.
    EXPECT_LE(placed, 6 * 8 / 4 + 2);
    EXPECT_EQ(f.field.topped_out, 1);
    EXPECT_EQ(f.slot().cube_count, 0u);
    bool out = false;
    for (const Piece_Base& p : f.field.landed_pieces)
        out = out || (p.cube_count > 0 && !inside(f.field, p));
    EXPECT_TRUE(out);
    EXPECT_FALSE(f.field.spawn_piece(0)); // and stays over
}

TEST(Spawning, APieceRestingAboveTheTopEndsTheGame)
{
    // The spawn column is full to the top: the next piece comes to rest above the grid.
    Spawn_Fixture f({"..AA..",
                     "..AA..",
                     "..AA.."},
                    0);
    f.next_is_one_cube();
    ASSERT_TRUE(f.field.spawn_piece(0));
    f.slot().hard_drop(f.field, false);
    EXPECT_EQ(f.slot().position.y, 3.0f);
    f.next_is_one_cube();
    EXPECT_FALSE(f.field.spawn_piece(0));
    EXPECT_EQ(f.field.topped_out, 1);
}

TEST(Spawning, TheSameSeedGivesTheSameGame)
{
    std::string names[2];
    std::vector<Vec3> rests[2];
    for (int run = 0; run < 2; ++run) {
        Spawn_Fixture f(8, 12);
        f.random.seed(1234);
        f.fill_until_over(200);
        names[run] = f.field.piece_queues[0].name_text;
        for (const Piece_Base& p : f.field.landed_pieces)
            rests[run].push_back(p.position);
    }
    EXPECT_EQ(names[0], names[1]);
    EXPECT_EQ(rests[0], rests[1]);
    EXPECT_GT(names[0].size(), 5u);
}

TEST(Spawning, MouseStylePlacesAtRandomAndGivesUpOnAFullWell)
{
    Spawn_Fixture open(6, 6, 1, 1, 7);
    ASSERT_TRUE(open.field.spawn_piece(0));
    EXPECT_TRUE(inside(open.field, open.slot()));
    EXPECT_EQ(open.slot().position.z, 0.0f);

    // A full well: the random places are tried a bounded number of times, then the piece
    // enters above the well as in the other styles; resting there, it ends the game.
    Spawn_Fixture full(std::vector<std::string>(4, "AAAA"), 7);
    full.next_is_one_cube();
    ASSERT_TRUE(full.field.spawn_piece(0));
    EXPECT_EQ(full.slot().position, Vec3(1, 4, 0));
    full.slot().hard_drop(full.field, false);
    EXPECT_FALSE(full.field.spawn_piece(0));
    EXPECT_EQ(full.field.topped_out, 1);
}

TEST(Spawning, PrefillDropsUpToTenPiecesInsideTheWalls)
{
    Spawn_Fixture f(10, 20, 1, 1, 7);
    f.field.prefill_random(static_cast<int32_t>(20 * 0.6 - 1.0));
    const size_t pieces = f.field.landed_pieces.size();
    EXPECT_GE(pieces, 1u);
    EXPECT_LE(pieces, 10u);
    EXPECT_LE(f.field.piece_queues[0].name_text.size(), 40u); // at most 40 tries
    size_t cubes = 0;
    for (const Piece_Base& p : f.field.landed_pieces) {
        EXPECT_TRUE(inside(f.field, p));
        EXPECT_EQ(p.landed, 1);
        cubes += p.cube_count;
    }
    // No two pieces share a cell.
    size_t held = 0;
    for (const Well_Cell& c : f.field.grid.cells)
        held += c.cube ? 1 : 0;
    EXPECT_EQ(held, cubes);
    EXPECT_GT(f.field.hard_landings, 0); // the game start resets it
}

namespace {

// Every occupied cell points at a live piece of the playfield, at one of its cubes, and that
// cube lies in the cell.
void expect_grid_consistent(const Playfield& field, const char* where)
{
    SCOPED_TRACE(where);
    std::vector<const Piece_Base*> pieces;
    for (const Piece_Base& p : field.landed_pieces)
        pieces.push_back(&p);
    for (const Piece_Base& p : field.pending_pieces)
        pieces.push_back(&p);
    for (const Piece& p : field.player_pieces)
        pieces.push_back(&p);
    const Well_Grid& g = field.grid;
    for (int32_t z = 0; z < g.depth; ++z)
        for (int32_t y = 0; y < g.height; ++y)
            for (int32_t x = 0; x < g.width; ++x) {
                const Well_Cell& cell = g.cell(x, y, z);
                if (!cell.cube && !cell.piece)
                    continue;
                ASSERT_NE(std::find(pieces.begin(), pieces.end(), cell.piece), pieces.end());
                ASSERT_GE(cell.cube, cell.piece->cubes);
                ASSERT_LT(cell.cube, cell.piece->cubes + cell.piece->cube_count);
                ASSERT_EQ(cell.piece->cube_cell(*cell.cube), (Cell_Index{x, y, z}));
            }
}

} // namespace

TEST(Spawning, PlayedGamesKeepTheGridConsistent)
{
    // The rules of one step in their game order, with random moves and drops, in each mode.
    struct Case {
        const char* name;
        int mode;
        int32_t width;
        int32_t height;
        int32_t gravity_style;
        bool square_pieces; // only the 2 x 2 piece is dealt, so that random play fills rows
        int32_t stride;     // the stride length, when not 0
        int min_pieces;
        bool clears;        // random play clears something
    };
    const Case cases[] = {
        {"lines", 0, 4, 14, 0, true, 0, 10, true},
        {"lines, classic gravity", 0, 4, 14, 1, true, 0, 10, true},
        {"strides", 1, 6, 14, 0, false, 3, 10, true},
        {"squares", 2, 8, 14, 0, false, 0, 10, true},
        {"growing", 5, 8, 16, 0, false, 0, 10, true},
        {"fuse", 6, 6, 14, 0, false, 0, 10, false},
        {"letters", 9, 13, 20, 0, false, 0, 4, false},
    };
    Letter_Font font;
    {
        Scoped_Cwd cwd(QM_SOURCE_DIR);
        Data_Archive loose;
        ASSERT_TRUE(load_letter_font(loose, font));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn_Fixture f(c.width, c.height, 1, 0, c.mode);
        f.field.game_profile.gravity_style = c.gravity_style;
        f.bindings.line_clear_duration = 0.06f;
        f.field.letter_font = &font;
        if (c.stride)
            f.field.game_profile.stride_length = c.stride;
        f.field.player_pieces.emplace_back();
        Piece_Queue& queue = f.field.add_piece_queue(0, 0);
        if (c.square_pieces)
            for (Piece& t : queue.templates)
                t = queue.templates[1];
        f.random.seed(77);
        Random_Generator choices(5);
        Playfield& field = f.field;
        ASSERT_TRUE(field.spawn_piece(0));
        int pieces = 1;
        int steps = 0;
        for (; steps < 4000; ++steps) {
            const bool classic = c.gravity_style == 1;
            const float g = field.gravity;
            if (classic)
                field.gravity = 0.0f;
            for (Piece_Base& p : field.landed_pieces) {
                p.acceleration = Vec3();
                field.move_piece_step(p);
            }
            field.gravity = g;
            // The player: a few moves and turns, then a drop that locks.
            Piece& s = f.slot();
            if (choices.next() % 2) {
                Rotation_Result turned;
                s.rotate_with_kicks(field, 2, 90.0f, 1, 1, 1, turned);
            }
            const float target = static_cast<float>(choices.next() % c.width);
            for (int k = 0; k < c.width && s.position.x != target; ++k)
                if (!s.attempt_move(field, s.position.x < target ? 1.0f : -1.0f, 0, 0, 0))
                    break;
            s.hard_drop(field, false);
            s.lock_timer = 0.0f;
            expect_grid_consistent(field, "moves");

            field.clear_found = 0;
            for (int32_t y = 0; y < field.grid.height; ++y)
                for (int32_t x = 0; x < field.grid.width; ++x)
                    field.find_squares(x, y, 4, 4, 10, field.game_profile.square_bonus <= 16);
            field.fuse_pieces();
            if (!field.clear_full_lines())
                field.clear_color_strides();
            expect_grid_consistent(field, "clears");
            field.merge_pending_pieces();
            if (classic)
                field.collapse_empty_rows();
            if (!field.spawn_piece(0))
                break;
            ++pieces;
            ++field.level_counter;
            expect_grid_consistent(field, "spawn");
            field.play_drop_sound();
            field.pending_clears = 0;
            if (!classic && field.split_broken_pieces())
                field.merge_pending_pieces();
            expect_grid_consistent(field, "cascades");
            field.drop_cleared_cubes();
            field.rebuild_grid();
            expect_grid_consistent(field, "rebuild");
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(field.topped_out, 1) << "ran " << steps << " steps";
        EXPECT_GT(pieces, c.min_pieces);
        if (c.clears) {
            EXPECT_GT(field.clear_cube_count, 0);
        }
        // After the end, the well settles and empties.
        int settle_steps = 0;
        while (field.settle_step() && settle_steps < 20000)
            ++settle_steps;
        EXPECT_TRUE(field.landed_pieces.empty());
    }
}
