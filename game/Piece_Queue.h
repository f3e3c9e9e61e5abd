#pragma once
// Piece_Queue: one player's supply of pieces. It holds the templates of every piece set (the
// four-, five- and six-cube shapes and the letters), a short queue of upcoming pieces and the
// shuffled bag from which the queue is refilled.
//
// Every random draw comes from the generator handed in (the game's), in a fixed number and
// order, so that a game is repeated from its seed.

#include <cstdint>
#include <string>
#include <vector>

#include "settings/Game_Profile.h"
#include "base/Vec3.h"
#include "game/Piece.h"

struct Letter_Font;

// The piece sets of the game profile.
enum Piece_Set : int32_t {
    piece_set_four = 0,
    piece_set_five = 1,
    piece_set_six = 2,
    piece_set_growing = 3,
    piece_set_letters = 4,
};

// The letter pieces spell this text, one character per piece; it ends with the codeword and
// the end mark "~".
constexpr int letter_message_length = 125;
extern const char letter_message[letter_message_length + 1];

// Cube flag bits: bit 0 lets a cube start a colour stride, bit 1 makes it count for lines and
// planes.
constexpr uint32_t cube_flag_stride = 1u;
constexpr uint32_t cube_flag_lines = 2u;

// A colour 1..colours (rounded half up: the two ends half as likely as the others). One draw.
int32_t random_piece_color(Random_Generator& random, int32_t colours);

class Piece_Queue {
public:
    std::vector<Piece> templates;     // the numbered sets, four-cube shapes first
    std::vector<Piece> letters;       // 256 letter templates by character code
    std::vector<Piece> queue;         // upcoming pieces; the last one is handed out next
    int32_t queue_length = 7;
    std::vector<int32_t> bag;         // template indices still to be dealt
    Vec3 preview_motion;              // the preview's glide into the well
    Vec3 preview_position;            // where a handed-out piece starts its glide (see place_preview)
    Vec3 preview_extent;              // cells: widest piece + 1, stacked heights, deepest piece
    int32_t player_index = 0;
    std::string name_text;            // names of the pieces handed out this game
    int32_t template_counts[3] = {};  // templates that sets 0, 1 and 2 may draw from
    uint32_t rotation_system = 0;     // 0: T, L and J flat side down; 1: flat side up
    Game_Profile rules{};             // the game's rules (piece set, colours, strides, lines)

    Piece_Queue() = default;
    // Builds the templates for the rules (see build_piece_set).
    Piece_Queue(int32_t player_index, uint32_t rotation_system, const Game_Profile& rules,
                const Letter_Font* letter_font, Random_Generator& random);

    // The letter templates from the font (null or a font without glyphs: every letter empty),
    // then the four-, five- and six-cube templates.
    void build_piece_set(const Letter_Font* letter_font, Random_Generator& random);
    // The flags every cube of the set gets: bit 0 with colour strides, bit 1 with line clears.
    uint32_t cube_flags() const;

    // The next template index of a shuffled bag of `count` values lo, lo + 1, ... wrapping
    // from hi back to lo; the bag is refilled and shuffled when empty.
    int32_t draw_from_bag(int32_t lo, int32_t hi, int32_t count, Random_Generator& random);
    // Appends one piece of the set to the queue. `level` sizes the growing pieces; letter pieces
    // take the message character at letter_position, which then advances.
    void add_random_piece(int32_t level, int32_t& letter_position, Random_Generator& random);
    // Hands out the next piece (refilling seven when the queue is empty) and notes its name.
    Piece next_piece(int32_t level, int32_t& letter_position, Random_Generator& random);
    // The preview position: where the next piece stands at the foot of the preview column above
    // a well of the size, so that it glides from there into the well when it is handed out.
    // Unchanged while the queue is empty.
    void place_preview(int32_t well_width, int32_t well_height);

private:
    void update_preview_extent();
};

// The x of the preview column, above the middle of a well of the width.
float preview_column(int32_t well_width);

// The templates of the queue: letters first, then the numbered sets; fills the count table.
void build_piece_templates(Piece_Queue& queue, uint32_t rotation_system, const Letter_Font* letter_font,
                           Random_Generator& random);

// Sheet pixels the letter templates look at in all: a 128 x 128 box for each of the 256 letters,
// where a letter holds at most 64 cubes. A damaged font's huge boxes on a large sheet would
// otherwise cost seconds to minutes at every game start.
constexpr int64_t letter_font_pixel_budget = int64_t(1) << 22;

// The 256 letter templates, one per character code, from the font's glyphs: each set pixel of
// a glyph is one cube (at most 64; pixels outside the sheet count as blank). A code without a
// glyph gives a template without cubes. From the row that would pass letter_font_pixel_budget
// on, nothing more is looked at (a log line says so). Draws 1 + (2 + cubes) per code.
void make_font_pieces(const Letter_Font* font, std::vector<Piece>& letters, uint32_t flags, int32_t colours,
                      Random_Generator& random);
