// The scripted player and its bot.
#include "tests/Scripted_Player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Data_Archive.h"
#include "game/Game_Driver.h"
#include "game/Letter_Font.h"
#include "game/Replay.h"
#include "input/Default_Bindings.h"

const Letter_Font& program_letter_font()
{
    // The font is built from the archive of the program named by QM_EXECUTABLE on the first call,
    // then kept for the rest of the process.
    static const Letter_Font font = [] {
        Letter_Font f;
        Data_Archive archive(QM_EXECUTABLE);
        load_letter_font(archive, f);
        return f;
    }();
    return font;
}

void Scripted_Keys::dispatch_player_event(Playfield& field, uint32_t player, const SDL_Event& event)
{
    // Only key presses for an existing player act; releases and other events are ignored.
    if (event.type != SDL_KEYDOWN || player >= field.player_pieces.size())
        return;
    Piece& piece = field.player_pieces[player];
    switch (event.key.keysym.sym) {
    case SDLK_LEFT:
        piece.attempt_move(field, -1.0f, 0.0f, 0.0f, 0);
        break;
    case SDLK_RIGHT:
        piece.attempt_move(field, 1.0f, 0.0f, 0.0f, 0);
        break;
    case SDLK_UP: {
        Rotation_Result result;
        // Up turns the piece by 90 degrees with kicks, and the rotation result is not looked at.
        piece.rotate_with_kicks(field, 2, 90.0f, 1.0f, 1.0f, 1.0f, result);
        break;
    }
    case SDLK_SPACE:
        // Space hard-drops the piece, then zeroes the lock timer and the piece's speeds, so one
        // key both drops and locks.
        piece.hard_drop(field, true);
        piece.lock_sound = 1;
        piece.lock_timer = 0.0f;
        piece.drop_velocity = 0.0f;
        piece.velocity = Vec3();
        break;
    default:
        break;
    }
}

void Drop_Bot::keys(Game_Driver& driver, std::vector<SDL_Event>& out)
{
    Playfield& field = driver.field;
    if (field.topped_out)
        return;
    const size_t players = field.player_pieces.size();
    // resize keeps earlier entries. A newly seen player starts with no piece and level -1, so its
    // first piece counts as new.
    last_piece_.resize(players, nullptr);
    last_level_.resize(players, -1);
    const Well_Grid& g = field.grid;
    for (size_t i = 0; i < players; ++i) {
        const Piece& piece = field.player_pieces[i];
        // A new piece: the level has risen since this player's last one, or a game started.
        if (last_level_[i] == field.stats.record.level && last_piece_[i] == &piece && piece.cube_count > 0)
            continue;
        // Like a player, wait for cleared lines to go before the next drop.
        if (field.pending_clears > 0)
            continue;
        // The piece is remembered before the empty check, so an empty piece is not looked at again
        // until the piece or the level changes.
        last_level_[i] = field.stats.record.level;
        last_piece_[i] = &piece;
        if (piece.cube_count == 0)
            continue;
        // Highest landed cube per column of the front layer.
        std::vector<int32_t> top(static_cast<size_t>(g.width), 0);
        for (int32_t x = 0; x < g.width; ++x)
            for (int32_t y = 0; y < g.height; ++y) {
                const Well_Cell& c = g.cell(x, y, 0);
                // The moving piece's own cubes are skipped so it does not count as ground. top
                // holds one above the highest other cube, or 0 for an empty column.
                if (c.cube && c.piece != &piece)
                    top[static_cast<size_t>(x)] = y + 1;
            }
        // Every turn and column: where the piece would rest, and the holes it would leave.
        int32_t best_turns = 0;
        // Defaults to the piece's current column and no turns, so if no column fits, the piece is
        // simply dropped where it is.
        int32_t best_x = static_cast<int32_t>(std::floor(piece.position.x));
        int32_t best = 1 << 30;
        // Candidates are tried on a copy, so the live piece is untouched while searching.
        Piece_Base turned = piece;
        for (int32_t turns = 0; turns < 4; ++turns) {
            if (turns > 0)
                turned.rotate(2, 90.0f);
            turned.update_bounds();
            const int32_t left = static_cast<int32_t>(turned.box_min.x);
            const int32_t right = static_cast<int32_t>(turned.box_max.x);
            // x keeps the turned box inside the well. With box_min.x 0, box_max.x 2 and width 10,
            // x runs from 0 to 7.
            for (int32_t x = -left; x + right < g.width; ++x) {
                // rest is the lowest offset that puts every cube above its column's top,
                // max(top[col] - c.y). For example, cubes at y 0 over top 3 and at y 1 over top 5
                // give max(3, 4) = 4.
                int32_t rest = -(1 << 20);
                for (uint32_t k = 0; k < turned.cube_count; ++k) {
                    const Cube& c = turned.cubes[k];
                    rest = std::max(rest, top[static_cast<size_t>(x + static_cast<int32_t>(c.x))] -
                                              static_cast<int32_t>(c.y));
                }
                int32_t holes = 0;
                int32_t height = 0;
                for (uint32_t k = 0; k < turned.cube_count; ++k) {
                    const Cube& c = turned.cubes[k];
                    const int32_t col = x + static_cast<int32_t>(c.x);
                    const int32_t y = rest + static_cast<int32_t>(c.y);
                    height = std::max(height, y + 1);
                    // Only the piece's lowest cube in each column counts, and the empty cells
                    // between it and that column's top are holes.
                    bool lowest = true;
                    for (uint32_t j = 0; j < turned.cube_count; ++j)
                        lowest = lowest && !(turned.cubes[j].x == c.x && turned.cubes[j].y < c.y);
                    if (lowest)
                        holes += y - top[static_cast<size_t>(col)];
                }
                // Height weighs 4 and holes 8. The sum is scaled by 16, and random noise from 0 to
                // 15 is added from the bot's own generator. Noise therefore only breaks ties and
                // never beats one unit of height. For example, height 3 with one hole gives (12 +
                // 8) * 16 = 320, plus noise.
                const int32_t cost = (height * 4 + holes * 8) * 16 + static_cast<int32_t>(random_.next() % 16);
                if (cost < best) {
                    best = cost;
                    best_turns = turns;
                    best_x = x;
                }
            }
        }
        for (int32_t t = 0; t < best_turns; ++t)
            out.push_back(key_down(SDLK_UP));
        // The offset is measured from the floored current x. For example, best_x 2 with position.x
        // 5.4 gives dx -3, three left presses.
        const int32_t dx = best_x - static_cast<int32_t>(std::floor(piece.position.x));
        for (int32_t k = 0; k < std::abs(dx); ++k)
            out.push_back(key_down(dx < 0 ? SDLK_LEFT : SDLK_RIGHT));
        out.push_back(key_down(SDLK_SPACE));
    }
}

Headless_Game game_of_mode(int mode, int32_t seed)
{
    Headless_Game g;
    g.rules.set_defaults(mode);
    default_bindings(g.bindings, 0);
    g.seed = seed;
    g.letter_font = &program_letter_font();
    return g;
}

// Members start in declared order: keys, then bot, then game. The game holds keys by address, and
// its live input calls the bot every step.
Bot_Game::Bot_Game(int mode, int32_t seed, uint32_t bot_seed) : bot(bot_seed), game(game_of_mode(mode, seed))
{
    game.input = &keys;
    // The lambda captures this, which stays valid because Bot_Game can be neither copied nor
    // assigned.
    game.live_input = [this](Game_Driver& d, std::vector<SDL_Event>& out) { bot.keys(d, out); };
}

std::vector<Timed_Event> timed_events_of(const Replay& replay)
{
    std::vector<Timed_Event> out;
    for (const Replay_Event& e : replay.events) {
        Timed_Event t;
        t.tick = e.tick;
        // The event's raw bytes are copied whole, so the game replays exactly the recorded SDL
        // event.
        std::memcpy(&t.event, e.event, sizeof(e.event));
        out.push_back(t);
    }
    return out;
}

std::vector<uint8_t> bytes_of(const Score_Record& record)
{
    // The record's bytes, padding included, so two records compare byte for byte.
    std::vector<uint8_t> out(sizeof(record));
    std::memcpy(out.data(), &record, sizeof(record));
    return out;
}
