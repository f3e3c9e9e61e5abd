#pragma once
// Small wells for the game tests, built from rows of text, with a recorder in place of the
// game's sounds and effects.

#include <map>
#include <string>
#include <vector>

#include "input/Binding_Set.h"
#include "settings/Game_Profile.h"
#include "game/Piece.h"
#include "game/Playfield.h"
#include "base/Random.h"
#include "tests/Event_Recorder.h"

// A game profile made by hand: a well of the given size, the default up axis, Earth.
Game_Profile test_game_profile(int32_t width, int32_t height, int32_t depth);
// A binding set with the timings the tests rely on (glide and turn speeds, no auto jump).
Binding_Set test_binding_set();

// A piece from shape text as the piece sets lay it out: layer by layer, each layer's rows from
// the top, a blank is empty; offsets centred on floor(extent / 2), the top row highest in y.
Piece_Base piece_from_shape(const std::string& text, int width, int height, int depth);
// The cube offsets of a piece, sorted, to compare shapes.
std::vector<std::vector<float>> cube_offsets(const Piece_Base& piece);

class Well_Fixture {
public:
    Binding_Set bindings = test_binding_set();
    Event_Recorder events;
    Random_Generator random; // the well's draws; seed 1 unless a test seeds it
    Playfield field{random};
    std::map<char, Piece_Base*> pieces;

    // rows[0] is the top row of layer z = 0; '.' is empty and every other character is a cube
    // of the landed piece of that name, at rest on whole cells.
    explicit Well_Fixture(const std::vector<std::string>& rows, int32_t depth = 1);
    // An empty well.
    Well_Fixture(int32_t width, int32_t height, int32_t depth = 1);

    Piece_Base& piece(char name) { return *pieces.at(name); }
    // A player's falling piece with cubes at the given offsets, placed at the position.
    Piece& add_player(const std::vector<Vec3>& offsets, const Vec3& position);
    // A landed piece with cubes at the given offsets, at rest at the position.
    Piece_Base& add_landed(const std::vector<Vec3>& offsets, const Vec3& position);
};
