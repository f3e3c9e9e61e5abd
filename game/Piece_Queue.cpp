// Piece sets: the shape templates, the letter pieces, growing pieces, the shuffled bag and the
// queue of upcoming pieces.
//
// Sections: shapes; building pieces; letters; the queue.
#include "game/Piece_Queue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "game/Letter_Font.h"

// The characters handed out in turn as letter pieces; a character whose letter template has no
// cubes is passed over by add_random_piece.
const char letter_message[letter_message_length + 1] =
    "Greetings from the Quillmarn makers to all who stack these letters to the very end of the "
    "message. Here's your code:fernquib~";
static_assert(sizeof(letter_message) == letter_message_length + 1, "the letter message is 125 characters");

namespace {

// ---------------------------------------------------------------------------------------------
// Shapes: width, height, then the cells row by row from the top (a blank is empty).

struct Shape {
    const char* name;
    int width;
    int height;
    // Exactly width × height characters, read row by row from the top, one character per cell.
    const char* text;
};

struct Four_Cube_Shape {
    const char* name;
    // Stored as the piece's voice_sound.
    int32_t sound;
    Shape flat_up;   // T, L and J with their flat side on top
    Shape flat_down; // ... and below
};

// Seven shapes; rotation_system 1 takes flat_up, any other value flat_down, and only the O gets a
// centred pivot.
const Four_Cube_Shape four_cube_shapes[] = {
    {"I", 18, {"I", 4, 1, "0000"}, {"I", 4, 1, "0000"}},
    {"O", 19, {"O", 2, 2, "0000"}, {"O", 2, 2, "0000"}},
    {"T", 20, {"T", 3, 3, "   000 0 "}, {"T", 3, 3, " 0 000   "}},
    {"S", 21, {"S", 3, 3, "    0000 "}, {"S", 3, 2, " 0000 "}},
    {"Z", 22, {"Z", 3, 3, "   00  00"}, {"Z", 3, 2, "00  00"}},
    {"L", 23, {"L", 3, 3, "   0000  "}, {"L", 3, 3, "  0000   "}},
    {"J", 24, {"J", 3, 3, "   000  0"}, {"J", 3, 3, "0  000   "}},
};

// Seventeen shapes, built after the four-cube ones, so they take template indices 7 to 23.
const Shape five_cube_shapes[] = {
    {"I", 1, 5, "00000"},           {"Y", 3, 5, "    0 00  0  0 "}, {"Y", 3, 5, "    0  0O 0  0 "},
    {"L", 3, 5, "   00  0  0  0 "}, {"L", 3, 5, "    00 0  0  0 "}, {"U", 3, 3, "0 0000   "},
    {"P", 3, 3, " 00 00  0"},       {"P", 3, 3, "00 00 0  "},       {"Z", 3, 3, "00  0  00"},
    {"Z", 3, 3, " 00 0 00 "},       {"F", 3, 3, " 0000  0 "},       {"F", 3, 3, "00  00 0 "},
    {"T", 3, 3, "000 0  0 "},       {"W", 3, 3, "00  00  0"},       {"W", 3, 3, " 0000 0  "},
    {"V", 3, 3, "0000  0  "},       {"X", 3, 3, " 0 000 0 "},
};

// Thirty-nine shapes, template indices 24 to 62.
const Shape six_cube_shapes[] = {
    {"X", 4, 2, "0000 00 "},        {"X", 3, 5, " 00 0  0  0  0 "}, {"X", 3, 5, " 0  00 0  0  0 "},
    {"X", 3, 5, "  0 00 0  0  0 "}, {"X", 3, 5, "    00 00 0  0 "}, {"X", 3, 5, "    00 0  00 0 "},
    {"X", 3, 5, "    00 0  0  00"}, {"X", 3, 5, "   0000  0  0  "}, {"X", 3, 5, "   0  0000  0  "},
    {"X", 3, 5, "  0  0 00 0  0 "}, {"X", 2, 4, " 000000 "},        {"X", 2, 4, " 0000 00"},
    {"X", 3, 5, "    0000 0  0  "}, {"X", 3, 5, "    0 0000  0  "}, {"X", 2, 3, "000000"},
    {"X", 3, 3, "00000 0  "},       {"X", 3, 3, "00 0000  "},       {"X", 3, 3, "0000  00 "},
    {"X", 3, 5, "     00000  0  "}, {"X", 3, 5, "    00 0 00 0  "}, {"X", 3, 5, "    0  0000 0  "},
    {"X", 3, 5, " 0  0 0000     "}, {"X", 3, 3, " 0000 00 "},       {"X", 3, 5, "     0 0000 0  "},
    {"X", 3, 3, " 0 0000 0"},       {"X", 3, 5, "   00  00 0  0 "}, {"X", 3, 3, "0  0000 0"},
    {"X", 3, 5, "    00 0  0 00 "}, {"X", 3, 5, "    00 0 00  0 "}, {"X", 3, 5, "    0  0000  0 "},
    {"X", 3, 5, "    0 000 0  0 "}, {"X", 3, 5, "   000 0  0  0 "}, {"X", 1, 6, "000000"},
    {"X", 3, 3, "0 0000 0 "},       {"X", 3, 3, "0 00000  "},       {"X", 3, 3, "0 0000  0"},
    {"X", 3, 5, "    0000  0  0 "}, {"X", 3, 5, "    0000  0  0 "}, {"X", 4, 3, "00   00   00"},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Building pieces

int32_t random_piece_color(Random_Generator& random, int32_t colours)
{
    // Scales a draw onto 1..colours and rounds half up: with 4 colours, 0.5 maps to 2.5 and gives
    // 3, and only draws within half a step of either end give 1 or 4.
    return static_cast<int32_t>(round_half_up(1.0 + random.unit() * (colours - 1)));
}

// ---------------------------------------------------------------------------------------------
// Letters

void make_font_pieces(const Letter_Font* font, std::vector<Piece>& letters, uint32_t flags, int32_t colours,
                      Random_Generator& random)
{
    // Codes without cubes keep this blank, which takes its colour draw before any letter is built.
    Piece blank;
    blank.draw_color(random);
    letters.assign(256, blank);
    // Each pixel's first byte decides set or blank; without a font row_bytes is 0, so sheet_rows
    // is 0 and every glyph's visited row range is empty, which keeps font from being read.
    const size_t bytes_per_pixel = font ? font->bits_per_pixel / 8 : 0;
    const int64_t scale_w = font ? font->scale_w : 0;
    const int64_t row_bytes = scale_w * static_cast<int64_t>(bytes_per_pixel);
    const int64_t sheet_rows = row_bytes > 0 ? static_cast<int64_t>(font->pixels.size()) / row_bytes : 0;
    // Sheet pixels looked at for all letters together (rows counted whole).
    int64_t pixels_left = letter_font_pixel_budget;
    // Once a row would exceed the budget, cut_from records that code, and every later code stops
    // at its first row.
    int cut_from = -1;
    for (int code = 0; code < 256; ++code) {
        Piece piece;
        piece.draw_color(random);
        piece.owner = 0;
        const Letter_Glyph glyph =
            font && font->glyphs.size() == 256 ? font->glyphs[static_cast<size_t>(code)] : Letter_Glyph{};
        const int64_t w = glyph.width;
        const int64_t h = glyph.height;
        // trunc(0.5 w) and trunc(-0.5 h): the top row gets the highest y.
        const int64_t shift_x = static_cast<int64_t>(0.5 * static_cast<double>(w));
        const int64_t shift_y = static_cast<int64_t>(-0.5 * static_cast<double>(h));
        // Only the part of the box on the sheet is visited: a damaged descriptor's huge box costs
        // no more than the sheet.
        const int64_t i_begin = std::clamp<int64_t>(-int64_t(glyph.y), 0, std::max<int64_t>(h, 0));
        const int64_t i_end = std::clamp<int64_t>(sheet_rows - glyph.y, i_begin, std::max<int64_t>(h, i_begin));
        const int64_t j_begin = std::clamp<int64_t>(-int64_t(glyph.x), 0, std::max<int64_t>(w, 0));
        const int64_t j_end = std::clamp<int64_t>(scale_w - glyph.x, j_begin, std::max<int64_t>(w, j_begin));
        // Set only for a box with area that lost a row or column to the clamps; it leads to a log
        // line, and the letter keeps the part on the sheet.
        bool outside = (h > 0 && w > 0) && (i_begin > 0 || i_end < h || j_begin > 0 || j_end < w);
        bool too_many = false;
        for (int64_t i = i_begin; i < i_end && !too_many; ++i) {
            const int64_t row = glyph.y + i;
            // Each row is charged whole before its pixels are read; one row over the remaining
            // budget ends this letter and, through cut_from, all later ones.
            if (cut_from >= 0 || pixels_left < j_end - j_begin) {
                cut_from = cut_from < 0 ? code : cut_from;
                break;
            }
            pixels_left -= j_end - j_begin;
            for (int64_t j = j_begin; j < j_end; ++j) {
                const int64_t column = glyph.x + j;
                // Index of the first byte of pixel (column, row); a zero byte is blank.
                if (font->pixels[static_cast<size_t>(row * row_bytes + column * static_cast<int64_t>(bytes_per_pixel))] == 0)
                    continue;
                // A set pixel beyond the cube limit ends both loops; the letter keeps the cubes
                // added so far.
                if (piece.cube_count >= piece_max_cubes) {
                    too_many = true;
                    break;
                }
                Cube cube;
                cube.flags = flags;
                // One colour draw per cube, in pixel order, so the number of draws depends on the
                // glyph.
                cube.color = static_cast<uint32_t>(random_piece_color(random, colours));
                cube.x = static_cast<float>(j - shift_x);
                // Rows run downward in the sheet but upward in y, hence −i.
                cube.y = static_cast<float>(-i - shift_y);
                piece.add_cube(cube);
            }
        }
        if (outside)
            log_error("\nletter " + std::to_string(code) + " lies partly outside the font sheet");
        if (too_many)
            log_error("\nletter " + std::to_string(code) + " has more than 64 pixels; the rest is left out");
        if (cut_from == code)
            log_error("\nletter font: the letters' boxes cover more than " + std::to_string(letter_font_pixel_budget) +
                      " sheet pixels; letter " + std::to_string(code) + " and those after it are cut short");
        // The piece colour is drawn after all of its cubes.
        piece.color = random_piece_color(random, colours);
        piece.update_bounds();
        piece.changed = 1;
        // The name is the single character of the code, which next_piece appends to name_text.
        piece.name = std::string(1, static_cast<char>(code));
        letters[static_cast<size_t>(code)] = piece;
    }
}

// ---------------------------------------------------------------------------------------------
// The queue

void build_piece_templates(Piece_Queue& queue, uint32_t rotation_system, const Letter_Font* letter_font,
                           Random_Generator& random)
{
    const uint32_t flags = queue.cube_flags();
    const Game_Profile& rules = queue.rules;
    // Letters are built first, so their colour draws come before those of the shape templates.
    make_font_pieces(letter_font, queue.letters, flags, rules.colors, random);
    queue.templates.clear();
    for (const Four_Cube_Shape& f : four_cube_shapes) {
        const Shape& s = rotation_system == 1 ? f.flat_up : f.flat_down;
        Piece piece;
        piece.draw_color(random);
        piece.name = f.name;
        piece.voice_sound = f.sound;
        piece.build_from_shape(s.text, s.width, s.height, 1, flags, rules, random);
        if (piece.name == "O")
            piece.pivot = Vec3(0.5f, 0.5f, 0.5f); // the square turns in place
        queue.templates.push_back(piece);
    }
    // template_counts holds cumulative ends, 7 here and then 24 and 63, so the range of a larger
    // set also takes in the smaller shapes.
    queue.template_counts[0] = static_cast<int32_t>(queue.templates.size());
    // Five- and six-cube shapes each draw their own colour.
    const auto add_shapes = [&queue, flags, &rules, &random](const Shape* shapes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Shape& s = shapes[i];
            Piece piece;
            piece.draw_color(random);
            piece.name = s.name;
            // Drawn as 1 + 6 × unit truncated, independent of rules.colors.
            piece.color = static_cast<int32_t>(1.0 + 6.0 * random.unit());
            piece.build_from_shape(s.text, s.width, s.height, 1, flags, rules, random);
            queue.templates.push_back(piece);
        }
    };
    add_shapes(five_cube_shapes, std::size(five_cube_shapes));
    queue.template_counts[1] = static_cast<int32_t>(queue.templates.size());
    add_shapes(six_cube_shapes, std::size(six_cube_shapes));
    queue.template_counts[2] = static_cast<int32_t>(queue.templates.size());
}

Piece_Queue::Piece_Queue(int32_t player_index_, uint32_t rotation_system_, const Game_Profile& rules_,
                         const Letter_Font* letter_font, Random_Generator& random)
    : player_index(player_index_), rotation_system(rotation_system_), rules(rules_)
{
    build_piece_set(letter_font, random);
}

void Piece_Queue::build_piece_set(const Letter_Font* letter_font, Random_Generator& random)
{
    build_piece_templates(*this, rotation_system, letter_font, random);
}

uint32_t Piece_Queue::cube_flags() const
{
    // With both strides and line clears on, the flags are 1 | 2 = 3.
    return (rules.stride_length != 0 ? cube_flag_stride : 0u) | (rules.delete_lines != 0 ? cube_flag_lines : 0u);
}

int32_t Piece_Queue::draw_from_bag(int32_t lo, int32_t hi, int32_t count, Random_Generator& random)
{
    // The bag is filled only when empty, so the arguments of a later call take effect only once
    // the previous bag is used up.
    if (bag.empty()) {
        int32_t v = lo;
        // Values cycle lo..hi: lo 0, hi 6 and count 12 give 0..6 then 0..4, so 5 and 6 appear once
        // and the rest twice.
        for (int32_t i = 0; i < count; ++i) {
            bag.push_back(v);
            v = v >= hi ? lo : v + 1;
        }
        const size_t size = bag.size();
        for (size_t i = 0; i < size; ++i) {
            // One draw per position, swapped with an index scaled onto 0..size−1 by truncation.
            const size_t j = static_cast<size_t>(random.unit() * static_cast<double>(size - 1));
            std::swap(bag[i], bag[j]);
        }
    }
    // A count of zero or less leaves the bag empty, and lo is returned.
    if (bag.empty())
        return lo;
    // Values are dealt from the back.
    const int32_t t = bag.back();
    bag.pop_back();
    return t;
}

void Piece_Queue::add_random_piece(int32_t level, int32_t& letter_position, Random_Generator& random)
{
    const int32_t set = rules.piece_set;
    // Copies of templates take no draw; a grown piece, or an empty one in place of a missing
    // template, is a new piece (one draw for its colour).
    if (set == piece_set_growing) {
        // The size grows by one every 20 levels from 5: level 0 gives 5, level 45 gives 7, and
        // level 220 or more the cap 16.
        const int32_t size = std::clamp(static_cast<int32_t>(level / 20.0 + 5.0), 1, 16);
        // Draws from 1..size, each value twice per bag.
        const int32_t t = draw_from_bag(1, size, 2 * size, random);
        queue.emplace_back();
        queue.back().draw_color(random);
        // Growing pieces carry the set's flags, so that they count for lines like every other
        // piece; bit 0 (colour strides) also gives each cube its own colour.
        queue.back().grow_random(t, 8, 0.0f, 0.0f, 0.0f, cube_flags(), rules.colors, random);
    } else if (set == piece_set_letters) {
        const int32_t t = draw_from_bag(0x20, 0x7F, 0x80, random);
        // A letter without cubes (a blank, a missing glyph) is passed over; when no letter of
        // the message has cubes (no letter font), a four-cube piece stands in.
        const Piece* letter = nullptr;
        // At most one pass over the message, so a message whose letters all lack cubes ends the
        // search.
        for (int i = 0; i < letter_message_length && !letter; ++i) {
            // A position out of range restarts the message from its first character.
            if (letter_position < 0 || letter_position >= letter_message_length)
                letter_position = 0;
            const unsigned char ch = static_cast<unsigned char>(letter_message[letter_position]);
            letter_position = (letter_position + 1) % letter_message_length;
            if (ch < letters.size() && letters[ch].cube_count > 0)
                letter = &letters[ch];
        }
        if (!letter && template_counts[0] > 0)
            letter = &templates[static_cast<size_t>((t - 0x20) % template_counts[0])];
        if (letter)
            queue.push_back(*letter);
        else
            queue.emplace_back().draw_color(random);
    } else {
        // Any set number other than five or six uses the four-cube range.
        const int32_t s = set == piece_set_five || set == piece_set_six ? set : piece_set_four;
        const int32_t hi = template_counts[s] - 1;
        // For four-cube pieces hi is 6 and the bag holds 12 values; with no templates hi is −1,
        // the count negative and the bag empty, so the returned 0 is checked against templates
        // below.
        const int32_t t = draw_from_bag(0, hi, 2 * hi, random);
        if (t >= 0 && static_cast<size_t>(t) < templates.size())
            queue.push_back(templates[static_cast<size_t>(t)]);
        else
            queue.emplace_back().draw_color(random);
    }
    Piece& piece = queue.back();
    // With colour strides every cube gets its own colour, one draw per cube.
    if (rules.stride_length != 0)
        for (uint32_t i = 0; i < piece.cube_count; ++i)
            piece.cubes[i].color = static_cast<uint32_t>(random_piece_color(random, rules.colors));
    // The fuse style: one colour for the whole piece, which fusing compares.
    if (rules.overall_style == 1) {
        // This overrides any stride colours just drawn.
        piece.color = random_piece_color(random, rules.colors);
        for (uint32_t i = 0; i < piece.cube_count; ++i)
            piece.cubes[i].color = static_cast<uint32_t>(piece.color);
    }
    // Kept current after every addition.
    update_preview_extent();
}

void Piece_Queue::update_preview_extent()
{
    float width = 0.0f;
    float height = 0.0f;
    float depth = 0.0f;
    for (const Piece& p : queue) {
        // Widest box plus one; heights add with a gap: boxes spanning 1 and 3 in y give 3 + 5 = 8.
        width = std::max(width, p.box_max.x - p.box_min.x + 1.0f);
        height += p.box_max.y - p.box_min.y + 2.0f;
        depth = std::max(depth, p.box_max.z - p.box_min.z);
    }
    preview_extent = Vec3(width, height, depth);
}

Piece Piece_Queue::next_piece(int32_t level, int32_t& letter_position, Random_Generator& random)
{
    if (queue.empty()) {
        // A refill adds queue_length pieces at once; between refills the queue only shrinks.
        for (int32_t i = 0; i < queue_length; ++i)
            add_random_piece(level, letter_position, random);
        // The last queued piece is handed out first: letters are turned round, so that they
        // come out in the order of the message they spell.
        if (rules.piece_set == piece_set_letters)
            std::reverse(queue.begin(), queue.end());
    }
    // Still empty when queue_length is 0 or less.
    if (queue.empty()) {
        Piece none;
        none.draw_color(random);
        return none;
    }
    Piece piece = queue.back();
    queue.pop_back();
    // The name string grows with every piece handed out this game.
    name_text += piece.name;
    // The glide starts afresh from the preview spot.
    preview_motion = Vec3();
    piece.display_position = preview_position;
    return piece;
}

float preview_column(int32_t well_width)
{
    // Width 10 gives 4, width 7 gives 2.
    return std::floor(0.5f * static_cast<float>(well_width)) - 1.0f;
}

void Piece_Queue::place_preview(int32_t well_width, int32_t well_height)
{
    if (queue.empty())
        return;
    const Piece& next = queue.back();
    // The y puts the piece's lowest cell at well_height, the row just above the well;
    // control_vector is added unchanged.
    preview_position = Vec3(preview_column(well_width), static_cast<float>(well_height) - next.box_min.y, 0.0f) +
                       next.control_vector;
}
