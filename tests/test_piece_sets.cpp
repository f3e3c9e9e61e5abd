// Piece sets: templates, the bag, growing pieces, letter pieces from a font sheet, the letter
// message, and the letter font's decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/Data_Archive.h"
#include "game/Letter_Font.h"
#include "game/Piece_Queue.h"
#include "base/Random.h"
#include "tests/Log_Capture.h"
#include "tests/Set_Fixture.h"
#include "tests/Test_Files.h"

namespace {

// Every test here builds its queue from this test profile, with only the piece set changed.
Game_Profile rules_for(int32_t piece_set)
{
    Game_Profile rules = test_game_profile(10, 20, 1);
    rules.piece_set = piece_set;
    return rules;
}

// Cubes per row of a piece, from the top row down.
std::vector<int> row_counts(const Piece_Base& piece)
{
    // Walks the rows from the box's top down in whole steps, so the first entry is the top row;
    // the exact float compare relies on cubes sitting on whole coordinates. For a T with its flat
    // side down the result is {1, 3}.
    std::vector<int> rows;
    for (float y = piece.box_max.y; y >= piece.box_min.y; y -= 1.0f) {
        int n = 0;
        for (uint32_t i = 0; i < piece.cube_count; ++i)
            n += piece.cubes[i].y == y ? 1 : 0;
        rows.push_back(n);
    }
    return rows;
}

// True when every cube of the piece can be reached from the first through sides.
bool connected(const Piece_Base& piece)
{
    // A depth-first search from cube 0, where a neighbour is any cube at a distance of exactly 1
    // summed over the three axes, that is, one that shares a face. It needs at least one cube,
    // because reached[0] is set before the loop. Each step scans every cube, which is quadratic,
    // and that is cheap for pieces of at most 64 cubes.
    std::vector<bool> reached(piece.cube_count, false);
    std::vector<uint32_t> open{0};
    reached[0] = true;
    while (!open.empty()) {
        const Cube& a = piece.cubes[open.back()];
        open.pop_back();
        for (uint32_t j = 0; j < piece.cube_count; ++j) {
            const Cube& b = piece.cubes[j];
            if (!reached[j] && std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) == 1.0f) {
                reached[j] = true;
                open.push_back(j);
            }
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

// How far the generator moved since it was seeded with `seed`.
int draws_since(uint32_t seed, const Random_Generator& random)
{
    // Replays a fresh generator from the same seed, one next() at a time, until its state equals
    // the given one. It returns how many steps that took, or -1 if a million steps never match.
    Random_Generator g(seed);
    for (int n = 0; n < 1000000; ++n) {
        if (g.state() == random.state())
            return n;
        g.next();
    }
    return -1;
}

} // namespace

TEST(Piece_Sets, TemplatesOfTheNumberedSets)
{
    Random_Generator random(3);
    Piece_Queue queue(0, 0, rules_for(piece_set_six), nullptr, random);
    // The template counts are running totals, as the size check below confirms: 7 four-cube
    // pieces, 24 - 7 = 17 five-cube pieces and 63 - 24 = 39 six-cube pieces.
    ASSERT_EQ(queue.templates.size(), 63u);
    EXPECT_EQ(queue.template_counts[0], 7);
    EXPECT_EQ(queue.template_counts[1], 24);
    EXPECT_EQ(queue.template_counts[2], 63);
    const char* names[] = {"I", "O", "T", "S", "Z", "L", "J"};
    for (size_t i = 0; i < queue.templates.size(); ++i) {
        SCOPED_TRACE(i);
        const Piece& p = queue.templates[i];
        EXPECT_EQ(p.cube_count, i < 7 ? 4u : i < 24 ? 5u : 6u);
        EXPECT_TRUE(connected(p));
        if (i < 7) {
            EXPECT_EQ(p.name, names[i]);
            EXPECT_EQ(p.voice_sound, 18 + static_cast<int32_t>(i));
        }
        for (uint32_t k = 0; k < p.cube_count; ++k) {
            EXPECT_EQ(p.cubes[k].flags, cube_flag_lines); // lines on, strides off
            EXPECT_EQ(p.cubes[k].color, static_cast<uint32_t>(p.color));
            EXPECT_GE(p.color, 1);
            EXPECT_LE(p.color, 7);
        }
    }
    // The text's top row is the highest; offsets centre on floor(extent / 2).
    const Piece& i_piece = queue.templates[0];
    EXPECT_EQ(cube_offsets(i_piece), (std::vector<std::vector<float>>{{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
    // An extent of 5 centres on floor(5 / 2) = 2, which gives the symmetric range -2..2 in y.
    EXPECT_EQ(queue.templates[7].box_min.y, -2.0f); // the five-cube I stands upright
    EXPECT_EQ(queue.templates[7].box_max.y, 2.0f);
}

TEST(Piece_Sets, RotationSystemChoosesWhereTheFlatSideIs)
{
    Random_Generator random;
    struct Case {
        uint32_t rotation_system;
        std::vector<int> t_rows; // cubes per row of the T, top first
        std::vector<int> l_rows;
    };
    // Templates 2 and 5 are the T and the L, in the name order above. System 0 puts the single
    // cube on top, {1, 3}, and system 1 puts the flat side on top, {3, 1}.
    const Case cases[] = {{0, {1, 3}, {1, 3}}, {1, {3, 1}, {3, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation_system);
        Piece_Queue queue(0, c.rotation_system, rules_for(piece_set_four), nullptr, random);
        EXPECT_EQ(row_counts(queue.templates[2]), c.t_rows);
        EXPECT_EQ(row_counts(queue.templates[5]), c.l_rows);
    }
}

TEST(Piece_Sets, TheSquarePieceTurnsInPlace)
{
    Random_Generator random;
    Piece_Queue queue(0, 0, rules_for(piece_set_four), nullptr, random);
    Piece o = queue.templates[1];
    const auto before = cube_offsets(o);
    // A quarter turn about axis 2 leaves the square's offsets as they were, while the T's offsets
    // change.
    o.rotate(2, 90.0f);
    EXPECT_EQ(cube_offsets(o), before);
    Piece t = queue.templates[2];
    t.rotate(2, 90.0f);
    EXPECT_NE(cube_offsets(t), cube_offsets(queue.templates[2]));
}

TEST(Piece_Sets, CubeFlagsAndColoursFollowTheRules)
{
    Game_Profile rules = rules_for(piece_set_four);
    // A stride length together with delete_lines 0 gives cubes that carry only the stride flag,
    // with lines off. With colors 3, each cube gets its own colour, and over the whole set all
    // three colours appear.
    rules.stride_length = 4;
    rules.colors = 3;
    rules.delete_lines = 0;
    Random_Generator random(11);
    Piece_Queue queue(0, 0, rules, nullptr, random);
    std::set<uint32_t> colours;
    for (const Piece& p : queue.templates)
        for (uint32_t k = 0; k < p.cube_count; ++k) {
            EXPECT_EQ(p.cubes[k].flags, cube_flag_stride);
            colours.insert(p.cubes[k].color);
        }
    EXPECT_EQ(colours, (std::set<uint32_t>{1, 2, 3})); // each cube its own colour of three
}

TEST(Piece_Sets, BagOfTwelveDealsTheFourCubeSet)
{
    Random_Generator random(5);
    Piece_Queue queue(0, 0, rules_for(piece_set_four), nullptr, random);
    int32_t letter_position = 0;
    for (int bag = 0; bag < 3; ++bag) {
        SCOPED_TRACE(bag);
        std::map<std::string, int> dealt;
        // One bag holds 5 pieces twice plus L and J once, 12 in all. After twelve deals the bag is
        // empty again, and this holds for three bags in a row.
        for (int i = 0; i < 12; ++i) {
            queue.add_random_piece(0, letter_position, random);
            ++dealt[queue.queue.back().name];
        }
        EXPECT_EQ(dealt, (std::map<std::string, int>{{"I", 2}, {"O", 2}, {"T", 2}, {"S", 2}, {"Z", 2}, {"L", 1}, {"J", 1}}));
        EXPECT_TRUE(queue.bag.empty());
    }
}

TEST(Piece_Sets, BagSizesAndDraws)
{
    struct Case {
        int32_t set;
        size_t bag; // values in a full bag
    };
    // These are the full bag sizes per set. Dealing one piece leaves size - 1 values in the bag.
    const Case cases[] = {{piece_set_four, 12}, {piece_set_five, 46}, {piece_set_six, 124}, {piece_set_letters, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Random_Generator random;
        Piece_Queue queue(0, 0, rules_for(c.set), nullptr, random);
        int32_t letter_position = 0;
        random.seed(21);
        queue.add_random_piece(0, letter_position, random);
        EXPECT_EQ(queue.bag.size(), c.bag - 1);
        // Filling and shuffling draws once per value; a copied template draws nothing more.
        EXPECT_EQ(draws_since(21, random), static_cast<int>(c.bag));
    }
    Random_Generator random;
    Piece_Queue queue(0, 0, rules_for(piece_set_four), nullptr, random);
    // Ten draws over the five values 3..7 give each value exactly twice (10 / 5 = 2).
    random.seed(1);
    std::vector<int32_t> values;
    for (int i = 0; i < 10; ++i)
        values.push_back(queue.draw_from_bag(3, 7, 10, random));
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int32_t>{3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
}

TEST(Piece_Sets, GrowingPieces)
{
    struct Case {
        int request;
        uint32_t cubes;
    };
    // Requests up to 10 get exactly that many cubes. The three larger requests shown each come out
    // one cube short.
    const Case cases[] = {{1, 1}, {5, 5}, {10, 10}, {11, 10}, {13, 12}, {16, 15}};
    Random_Generator random(17);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(c.request);
            Piece p;
            // The position arguments 2.0 and 3.0 come back as the piece's position, which is
            // checked just below.
            p.grow_random(c.request, 8, 2.0f, 3.0f, 0.0f, cube_flag_lines, 4, random);
            ASSERT_EQ(p.cube_count, c.cubes);
            EXPECT_TRUE(connected(p));
            EXPECT_EQ(p.position, Vec3(2, 3, 0));
            EXPECT_EQ(p.box_min.z, 0.0f);
            EXPECT_EQ(p.box_max.z, 0.0f);
            // Recentred: the origin is the cell nearest the centre of mass.
            Vec3 sum;
            for (uint32_t k = 0; k < p.cube_count; ++k)
                sum += Vec3(p.cubes[k].x, p.cubes[k].y, p.cubes[k].z);
            const Vec3 mean = sum / static_cast<float>(p.cube_count);
            // Rounding the mean of the cube coordinates must give the origin. For example, three
            // cubes in a row at x = -1, 0, 1 have a mean of 0.
            EXPECT_EQ(Vec3(std::floor(mean.x + 0.5f), std::floor(mean.y + 0.5f), 0.0f), Vec3());
            for (uint32_t k = 0; k < p.cube_count; ++k) {
                EXPECT_EQ(p.cubes[k].flags, cube_flag_lines);
                EXPECT_EQ(p.cubes[k].color, static_cast<uint32_t>(p.color)); // no per-cube colours
            }
        }
    }
}

TEST(Piece_Sets, GrowingPieceSizesFollowTheLevel)
{
    struct Case {
        int32_t level;
        std::set<uint32_t> sizes;
    };
    // The largest size grows with the level: 5 at level 0, 10 at 100, and 15 from 220 up, with 900
    // showing no growth past 15. The 64 deals are meant to show every size that is possible.
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5}},
        {100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {220, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {900, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Random_Generator random(2);
        Game_Profile rules = rules_for(piece_set_growing);
        rules.stride_length = 3;
        rules.colors = 4;
        Piece_Queue queue(0, 0, rules, nullptr, random);
        int32_t letter_position = 0;
        std::set<uint32_t> sizes;
        for (int i = 0; i < 64; ++i) {
            queue.add_random_piece(c.level, letter_position, random);
            sizes.insert(queue.queue.back().cube_count);
            for (uint32_t k = 0; k < queue.queue.back().cube_count; ++k)
                EXPECT_EQ(queue.queue.back().cubes[k].flags, cube_flag_stride | cube_flag_lines);
        }
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST(Piece_Sets, LetterPiecesFromAFixtureSheet)
{
    // Glyph 'A' 3 x 3 at (0, 0); 'B' 2 x 3 with a blank middle row at (4, 0); 'D' 5 x 5 full at
    // (7, 0); 'E' 12 x 6 full (72 pixels) at (0, 6); 'F' reaching past the sheet's right edge.
    Letter_Font font = font_from_rows({
        "#.#.##.#####....",
        ".#.....#####....",
        "###.##.#####....",
        ".......#####....",
        ".......#####....",
        "................",
        "############....",
        "############....",
        "############....",
        "############....",
        "############..##",
        "############..##",
    });
    // The glyph boxes are x, y, width and height on the 16 by 12 sheet above. The sheet's top row
    // becomes y = +1 for a 3-high glyph.
    font.glyphs['A'] = {0, 0, 3, 3};
    font.glyphs['B'] = {4, 0, 2, 3};
    font.glyphs['D'] = {7, 0, 5, 5};
    font.glyphs['E'] = {0, 6, 12, 6};
    font.glyphs['F'] = {14, 10, 4, 2};
    std::vector<Piece> letters;
    Log_Capture log;
    Random_Generator random(9);
    make_font_pieces(&font, letters, cube_flag_lines, 5, random);
    ASSERT_EQ(letters.size(), 256u);

    using Offsets = std::vector<std::vector<float>>;
    // The rows of 'A' are "#.#", ".#." and "###". They become y = 1, 0 and -1, with x centred on
    // floor(3 / 2) = 1, which gives these six offsets.
    EXPECT_EQ(cube_offsets(letters['A']),
              (Offsets{{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 0, 0}, {1, -1, 0}, {1, 1, 0}}));
    // The blank row keeps its place in y.
    EXPECT_EQ(cube_offsets(letters['B']), (Offsets{{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 1, 0}}));
    EXPECT_EQ(letters['D'].cube_count, 25u);
    EXPECT_EQ(letters['D'].box_min, Vec3(-2, -2, 0));
    EXPECT_EQ(letters['D'].box_max, Vec3(2, 2, 0));
    // 'E' has 72 pixels and is cut to 64. The cut is logged as "more than 64 pixels".
    EXPECT_EQ(letters['E'].cube_count, 64u); // never more than a piece holds
    // 'F' starts at x = 14 and is 4 wide, but only columns 14 and 15 lie on the sheet, so 2
    // columns by 2 rows give 4 cubes. The overrun is logged.
    EXPECT_EQ(letters['F'].cube_count, 4u);  // the pixels on the sheet
    EXPECT_EQ(letters['C'].cube_count, 0u);  // no glyph, no cubes
    EXPECT_NE(log.err.find("more than 64 pixels"), std::string::npos);
    EXPECT_NE(log.err.find("outside the font sheet"), std::string::npos);
    for (int code : {'A', 'B', 'C', 'D'}) {
        const Piece& p = letters[static_cast<size_t>(code)];
        EXPECT_EQ(p.name, std::string(1, static_cast<char>(code)));
        EXPECT_EQ(p.changed, 1);
        for (uint32_t k = 0; k < p.cube_count; ++k) {
            EXPECT_EQ(p.cubes[k].flags, cube_flag_lines);
            EXPECT_GE(p.cubes[k].color, 1u);
            EXPECT_LE(p.cubes[k].color, 5u);
        }
    }
    // One draw for the list, then two per letter and one per cube.
    int cubes = 0;
    for (const Piece& p : letters)
        cubes += static_cast<int>(p.cube_count);
    // The expected draw count is one draw for the list, then two for each of the 256 letters, then
    // one for each cube placed.
    EXPECT_EQ(draws_since(9, random), 1 + 256 * 2 + cubes);
}

TEST(Piece_Sets, NoLetterFontGivesEmptyLettersAndTheGameGoesOn)
{
    Random_Generator random;
    std::vector<Piece> letters;
    // Without a font there are still 256 pieces, one for each code, but none of them has cubes.
    make_font_pieces(nullptr, letters, 0, 4, random);
    ASSERT_EQ(letters.size(), 256u);
    for (const Piece& p : letters)
        EXPECT_EQ(p.cube_count, 0u);
    // A letter game without a font deals four-cube pieces in place of the letters.
    Piece_Queue queue(0, 0, rules_for(piece_set_letters), nullptr, random);
    int32_t letter_position = 0;
    for (int i = 0; i < 20; ++i) {
        queue.add_random_piece(0, letter_position, random);
        EXPECT_EQ(queue.queue.back().cube_count, 4u);
    }
}

TEST(Piece_Sets, TheLetterMessage)
{
    const std::string message(letter_message);
    // The message is 125 characters long, and the last 14 start at index 111 (111 + 14 = 125).
    EXPECT_EQ(message.size(), 125u);
    EXPECT_EQ(message.substr(111), "code:fernquib~");
}

TEST(Piece_Sets, LettersSpellTheMessageFromTheGameFont)
{
    Random_Generator random;
    // Loads the game's own font files from the source tree through a default Data_Archive, with
    // the working folder set to the source directory.
    Scoped_Cwd cwd(QM_SOURCE_DIR);
    Data_Archive loose;
    Letter_Font font;
    ASSERT_TRUE(load_letter_font(loose, font));
    int glyphs = 0;
    for (int code = 0; code < 256; ++code)
        glyphs += font.glyphs[static_cast<size_t>(code)].width > 0 ? 1 : 0;
    // The count includes only codes whose glyph has a width.
    EXPECT_EQ(glyphs, 95);

    Piece_Queue queue(0, 0, rules_for(piece_set_letters), &font, random);
    // A space gives an empty piece, so dealing passes over it.
    EXPECT_EQ(queue.letters[' '].cube_count, 0u);
    EXPECT_GT(queue.letters['Q'].cube_count, 0u);
    // Every letter of the message in order, blanks passed over, then from the start again.
    std::string expected;
    // The message appears twice, so the check covers the wrap back to its first letter.
    for (const char c : std::string(letter_message) + letter_message)
        if (c != ' ')
            expected += c;
    std::string dealt;
    int32_t letter_position = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        queue.add_random_piece(0, letter_position, random);
        dealt += queue.queue.back().name;
    }
    EXPECT_EQ(dealt, expected);
}

TEST(Piece_Sets, LetterPiecesAreHandedOutInMessageOrder)
{
    Random_Generator random;
    Scoped_Cwd cwd(QM_SOURCE_DIR);
    Data_Archive loose;
    Letter_Font font;
    ASSERT_TRUE(load_letter_font(loose, font));
    Piece_Queue queue(0, 0, rules_for(piece_set_letters), &font, random);
    std::string expected;
    for (const char c : std::string(letter_message))
        if (c != ' ')
            expected += c;
    // Across several refills of seven, and the last refill of the message too.
    std::string dealt;
    int32_t letter_position = 0;
    // next_piece refills in batches of seven, so the loop crosses several refills, and the last
    // refill reaches the end of the message.
    while (dealt.size() < expected.size())
        dealt += queue.next_piece(0, letter_position, random).name;
    EXPECT_EQ(dealt, expected);
}

TEST(Piece_Sets, NextPieceRefillsSevenAndNamesWhatItHandsOut)
{
    Random_Generator random;
    Piece_Queue queue(0, 0, rules_for(piece_set_four), nullptr, random);
    queue.preview_position = Vec3(12, 15, 0);
    int32_t letter_position = 0;
    const Piece first = queue.next_piece(0, letter_position, random);
    // The first call queues seven pieces and hands one out, which leaves six in the queue.
    EXPECT_EQ(queue.queue.size(), 6u);
    EXPECT_EQ(first.display_position, Vec3(12, 15, 0));
    std::string names = first.name;
    for (int i = 0; i < 6; ++i)
        names += queue.next_piece(0, letter_position, random).name;
    // name_text holds the names of the seven pieces of the current batch, in the order they were
    // handed out.
    EXPECT_EQ(queue.name_text, names);
    EXPECT_TRUE(queue.queue.empty());
    std::vector<Piece> refill{queue.next_piece(0, letter_position, random)};
    EXPECT_EQ(queue.queue.size(), 6u);
    // The preview, measured when the seventh piece was queued, is as wide as the widest piece
    // and stacks their heights.
    refill.insert(refill.end(), queue.queue.begin(), queue.queue.end());
    float width = 0;
    float height = 0;
    for (const Piece& p : refill) {
        // Each piece adds its height plus one row of gap. A flat I, for example, is 1 high and
        // adds 2 to the height and 4 to the width.
        width = std::max(width, p.box_max.x - p.box_min.x + 1);
        height += p.box_max.y - p.box_min.y + 2;
    }
    EXPECT_EQ(queue.preview_extent, Vec3(width, height, 0));
}

TEST(Letter_Font, TgaDecoding)
{
    // 18-byte header: type, width, height, depth, descriptor.
    const auto header = [](uint8_t type, uint16_t w, uint16_t h, uint8_t depth) {
        // This is the TGA header: image type at byte 2, width at bytes 12-13 and height at bytes
        // 14-15, both little-endian, and pixel depth at byte 16.
        std::vector<uint8_t> b(18, 0);
        b[2] = type;
        b[12] = static_cast<uint8_t>(w);
        b[13] = static_cast<uint8_t>(w >> 8);
        b[14] = static_cast<uint8_t>(h);
        b[15] = static_cast<uint8_t>(h >> 8);
        b[16] = depth;
        return b;
    };
    Log_Capture log;
    Tga_Picture picture;
    // 17 bytes is one byte short of the 18-byte header.
    EXPECT_FALSE(decode_tga(std::vector<uint8_t>(17, 0), picture));
    EXPECT_NE(log.err.find("header too small"), std::string::npos);
    EXPECT_FALSE(decode_tga(header(1, 2, 2, 8), picture)); // palette
    EXPECT_FALSE(decode_tga(header(3, 2, 2, 12), picture)); // depth
    EXPECT_FALSE(decode_tga(header(3, 2, 2, 8), picture)); // no pixels
    // A header promising a huge picture over a few bytes is refused before any allocation.
    for (uint8_t type : {2, 10}) {
        // A 65535 by 65535 picture at 4 bytes a pixel would need about 17 GB, but only 10 bytes of
        // data follow the header.
        std::vector<uint8_t> huge = header(type, 65535, 65535, 32);
        huge.insert(huge.end(), 10, 0x7F);
        EXPECT_FALSE(decode_tga(huge, picture));
    }

    std::vector<uint8_t> grey = header(3, 2, 2, 8);
    grey.insert(grey.end(), {0, 255, 7, 0});
    ASSERT_TRUE(decode_tga(grey, picture));
    EXPECT_EQ(picture.channels, 1);
    EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{0, 255, 7, 0}));

    // A run packet of 128 pixels from one blue-green-red pixel, then 2 raw pixels.
    std::vector<uint8_t> rle = header(10, 130, 1, 24);
    // 0xFF is the run bit plus a count of 127, so one pixel repeats 128 times. 0x01 is a raw
    // packet of 2 pixels. The stored blue-green-red order comes out as red-green-blue.
    rle.insert(rle.end(), {0xFF, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(decode_tga(rle, picture));
    ASSERT_EQ(picture.pixels.size(), 130u * 3u);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(std::vector<uint8_t>(picture.pixels.begin() + i * 3, picture.pixels.begin() + i * 3 + 3),
                  (std::vector<uint8_t>{3, 2, 1}));
    EXPECT_EQ(std::vector<uint8_t>(picture.pixels.end() - 6, picture.pixels.end()),
              (std::vector<uint8_t>{6, 5, 4, 9, 8, 7}));
    // Removing the last byte leaves the second raw pixel incomplete.
    rle.pop_back();
    EXPECT_FALSE(decode_tga(rle, picture)); // the data ends early
}

TEST(Letter_Font, DescriptorAndSheet)
{
    Log_Capture log;
    Letter_Font font;
    // A descriptor with no char entries is refused, and so is a tag that is never closed.
    EXPECT_FALSE(parse_letter_font_descriptor("<font><info/><common/></font>", font));
    EXPECT_FALSE(parse_letter_font_descriptor("<font", font));
    ASSERT_TRUE(parse_letter_font_descriptor(
        "<font><info size=\"5\"/><common scaleW=\"8\" scaleH=\"4\"/><chars count=\"3\">"
        "<char id=\"65\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
        "<char id=\"300\" x=\"1\"/><char id=\"66\" width=\"2\"/></chars></font>",
        font));
    EXPECT_EQ(font.scale_w, 8);
    EXPECT_EQ(font.scale_h, 4);
    EXPECT_EQ(font.glyphs['A'].x, 1);
    EXPECT_EQ(font.glyphs['A'].height, 4);
    EXPECT_EQ(font.glyphs['B'].width, 2);
    EXPECT_EQ(font.glyphs['B'].x, 0); // an absent attribute reads 0
    // Id 300 does not fit the 256 glyph slots, so it is logged and skipped.
    EXPECT_NE(log.err.find("char id 300"), std::string::npos);

    Tga_Picture rgb;
    rgb.channels = 3;
    // A 3-channel sheet is refused and a 4-channel sheet is taken as 32 bits per pixel.
    EXPECT_FALSE(set_letter_font_sheet(rgb, font));
    Tga_Picture rgba;
    rgba.channels = 4;
    rgba.pixels = {1, 2, 3, 4};
    ASSERT_TRUE(set_letter_font_sheet(rgba, font));
    EXPECT_EQ(font.bits_per_pixel, 32u);

    // Missing files leave a font without glyphs.
    Temp_Dir dir;
    // The working folder is an empty temporary folder, so no font file is found there. The glyph
    // table keeps its 256 entries, all with width 0.
    Scoped_Cwd cwd(dir.path());
    Data_Archive loose;
    EXPECT_FALSE(load_letter_font(loose, font));
    EXPECT_EQ(font.glyphs.size(), 256u);
    EXPECT_EQ(font.glyphs['A'].width, 0);
}
