// Faults of the built game that fuzzing and review found, each with its mend: a lock delay of 0,
// the start level, the billboards switch and replays, replay files written beside symbolic
// links, pictures, font descriptors and letter fonts that ask for too much, XML text that ends in
// a UTF-8 lead byte, XML nesting hidden from the count before the parse, and XML elements of
// too many attributes.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/Bmfont_Metrics.h"
#include "base/Data_Archive.h"
#include "base/Xml_Nesting.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Billboard_Particle.h"
#include "game/Game_Driver.h"
#include "game/Game_Effects.h"
#include "game/Game_Files.h"
#include "game/Headless_Runner.h"
#include "game/Letter_Font.h"
#include "game/Piece.h"
#include "game/Piece_Queue.h"
#include "input/Default_Bindings.h"
#include "base/Random.h"
#include "fuzz/Xml_Depth_Check.h"
#include "base/Image.h"
#include "tests/Log_Capture.h"
#include "tests/Scripted_Player.h"
#include "tests/Test_Files.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes record_bytes(const Score_Record& r)
{
    Bytes out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

// A game of the mode that the drop bot plays until its end, without letter pieces.
struct Played_Game {
    Scripted_Keys keys;
    Drop_Bot bot{5};
    Headless_Game game;

    Played_Game(int mode, int32_t seed)
    {
        game.rules.set_defaults(mode);
        default_bindings(game.bindings, 0);
        game.seed = seed;
        game.input = &keys;
        game.live_input = [this](Game_Driver& d, std::vector<SDL_Event>& out) { bot.keys(d, out); };
    }
};

// The settings and clock of a driver run step by step.
class Driver_Run : public testing::Test {
protected:
    uint32_t now = 1000;
    std::unique_ptr<Profiles_And_Settings> settings = std::make_unique<Profiles_And_Settings>();
    Memory_Files files;
    std::unique_ptr<Game_Driver> driver;

    void start(uint8_t demonstration)
    {
        driver = std::make_unique<Game_Driver>(*settings, nullptr, &files, 1u, now);
        driver->next_seed = 77;
        driver->start_game(demonstration, now);
    }
    void step(int n)
    {
        for (int i = 0; i < n && !driver->field.topped_out; ++i) {
            now += 20;
            driver->game_step(now);
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// A lock delay of 0 (the setup allows it) locks a piece as soon as it lands.

TEST(Lock_Delay, ZeroPlaysAGameAsLongAsTheDefault)
{
    for (float delay : {0.5f, 0.0f}) {
        SCOPED_TRACE(delay);
        Played_Game played(0, 321);
        played.game.bindings.lock_delay = delay;
        int32_t first_level_seen_landed = -1;
        played.game.after_step = [&](Game_Driver& d) {
            if (first_level_seen_landed < 0 && !d.field.landed_pieces.empty())
                first_level_seen_landed = d.field.stats.record.level;
        };
        const Headless_Result r = run_headless_game(played.game);
        ASSERT_TRUE(r.finished);
        EXPECT_GT(r.record.level, 20) << "pieces that entered the well";
        EXPECT_GT(r.steps, 500u);
        EXPECT_EQ(first_level_seen_landed, 1) << "the first piece lands inside the well";
    }
}

TEST_F(Driver_Run, ADemonstrationWithLockDelayZeroKeepsPlaying)
{
    settings->current_profile().current_binding_set().lock_delay = 0.0f;
    start(1);
    step(3000);
    EXPECT_FALSE(driver->field.topped_out);
    EXPECT_GE(driver->field.stats.record.level, 5);
    EXPECT_FALSE(driver->field.landed_pieces.empty());
}

// ---------------------------------------------------------------------------------------------
// The start level

TEST_F(Driver_Run, AGameStartsAtTheStartLevel)
{
    for (int32_t level : {0, 5, 120}) {
        SCOPED_TRACE(level);
        settings->current_profile().current_game_profile().start_level = level;
        start(0);
        const Score_Record& r = driver->field.stats.record;
        EXPECT_EQ(driver->field.level, static_cast<float>(level));
        EXPECT_EQ(driver->field.level_counter, level);
        EXPECT_EQ(r.level, level);
        EXPECT_EQ(r.level_integer, level);
        EXPECT_EQ(r.key.start_level, level);
    }
}

TEST(Start_Level, LevelsCountOnFromTheStartLevel)
{
    Played_Game played(0, 808);
    played.game.rules.start_level = 5;
    // Seen before each step (the first: as the game starts) and after the last.
    std::vector<int32_t> levels;
    const auto note = [&levels](const Game_Driver& d) {
        const int32_t level = d.field.stats.record.level;
        if (levels.empty() || levels.back() != level)
            levels.push_back(level);
    };
    played.game.live_input = [&note, &played](Game_Driver& d, std::vector<SDL_Event>& out) {
        note(d);
        played.bot.keys(d, out);
    };
    played.game.after_step = note;
    const Headless_Result r = run_headless_game(played.game);
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[0], 5);
    EXPECT_EQ(levels[1], 6);
    EXPECT_EQ(levels[2], 7);
    EXPECT_EQ(r.record.level, 5 + static_cast<int32_t>(levels.size()) - 1);
}

// ---------------------------------------------------------------------------------------------
// The billboards switch is not in the replay: it must not change the game.

TEST(Billboards_Switch, AReplayMadeWithItOnPlaysBackIdenticallyWithItOff)
{
    // Tintaro: strides of three, so clears of strides throw particles.
    Played_Game played(2, 4242);
    const Headless_Result on = run_headless_game(played.game);
    ASSERT_TRUE(on.finished);
    ASSERT_GT(on.record.cubes, 30) << "too few clears to show the fault";

    Replay replay;
    ASSERT_TRUE(parse_replay(on.replay_file, replay));
    Scripted_Keys keys;
    Headless_Game again;
    again.seed = replay.seed;
    again.rules = replay.rules;
    default_bindings(again.bindings, 0);
    again.input = &keys;
    for (const Replay_Event& e : replay.events) {
        Timed_Event t;
        t.tick = e.tick;
        std::memcpy(&t.event, e.event, sizeof e.event);
        again.events.push_back(t);
    }
    again.live_input = [](Game_Driver& d, std::vector<SDL_Event>&) { d.field.billboards = 0; };
    const Headless_Result off = run_headless_game(again);
    EXPECT_EQ(record_bytes(on.record), record_bytes(off.record));
    EXPECT_EQ(on.cell_log_file, off.cell_log_file);
    EXPECT_EQ(on.ticks, off.ticks);
}

TEST(Billboards_Switch, TheGunBeamDrawsTheSameWhetherShownOrNot)
{
    Piece_Base player_piece;
    Piece_Base held_piece;
    player_piece.position = Vec3(3.0f, 12.0f, 0.0f);
    held_piece.position = Vec3(3.0f, 2.0f, 0.0f);
    double next_draw[2] = {};
    size_t particles[2] = {};
    for (int shown = 0; shown < 2; ++shown) {
        Game_Effects effects;
        Random_Generator random(99);
        spawn_gun_beam(effects, player_piece, held_piece, shown != 0, random);
        next_draw[shown] = random.unit();
        particles[shown] = effects.billboards.size();
    }
    EXPECT_EQ(next_draw[0], next_draw[1]);
    EXPECT_EQ(particles[0], 0u);
    EXPECT_GT(particles[1], 5u);
}

// ---------------------------------------------------------------------------------------------
// Replay files and the cell log are written like the settings file.

TEST(Game_Files, AReplayReplacesASymbolicLinkAndLeavesItsTarget)
{
    Temp_Dir dir;
    write_bytes(dir.file("victim"), {9, 9});
    ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file(replay_file_name).c_str()), 0);
    ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file(cell_log_file_name).c_str()), 0);
    Directory_Files here(dir.path());
    EXPECT_TRUE(here.write(replay_file_name, {1, 2, 3}));
    EXPECT_TRUE(here.write(cell_log_file_name, {4, 5}));

    EXPECT_EQ(read_bytes(dir.file("victim")), (Bytes{9, 9}));
    for (const char* name : {replay_file_name, cell_log_file_name}) {
        struct stat info {};
        ASSERT_EQ(lstat(dir.file(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
        EXPECT_EQ(info.st_mode & 0777, 0644u) << name;
    }
    EXPECT_EQ(read_bytes(dir.file(replay_file_name)), (Bytes{1, 2, 3}));
    EXPECT_EQ(read_bytes(dir.file(cell_log_file_name)), (Bytes{4, 5}));
    const std::filesystem::directory_iterator listing(dir.path());
    EXPECT_EQ(std::distance(begin(listing), end(listing)), 3) << "no temporary file is left";
}

// ---------------------------------------------------------------------------------------------
// Pictures are refused before their memory is taken.

namespace {

// An 8 x 8 progressive JPEG through libjpeg, its frame header then given the size asked for.
Bytes progressive_jpeg(uint16_t width, uint16_t height)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(8 * 3, 0x80);
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    free(buffer);
    // SOF2: FF C2, length, precision, height, width.
    for (size_t i = 0; i + 9 < out.size(); ++i) {
        if (out[i] == 0xFF && out[i + 1] == 0xC2) {
            out[i + 5] = uint8_t(height >> 8);
            out[i + 6] = uint8_t(height);
            out[i + 7] = uint8_t(width >> 8);
            out[i + 8] = uint8_t(width);
            break;
        }
    }
    return out;
}

void put_u32_be(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void png_chunk(Bytes& out, const char* type, const Bytes& data)
{
    put_u32_be(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_u32_be(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A PNG header of the size and format asked for, with one small compressed block of zero rows.
Bytes png_header(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t colour_type)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put_u32_be(ihdr, width);
    put_u32_be(ihdr, height);
    ihdr.insert(ihdr.end(), {bit_depth, colour_type, 0, 0, 0});
    png_chunk(out, "IHDR", ihdr);
    Bytes zeros(1 << 16, 0);
    Bytes packed(compressBound(uLong(zeros.size())));
    uLongf packed_size = uLongf(packed.size());
    compress(packed.data(), &packed_size, zeros.data(), uLong(zeros.size()));
    packed.resize(packed_size);
    png_chunk(out, "IDAT", packed);
    png_chunk(out, "IEND", {});
    return out;
}

// A 26-byte GIF: a screen of the given size, no colour table, one frame of the given size.
Bytes gif_with_frame(uint16_t screen_w, uint16_t screen_h, uint16_t frame_w, uint16_t frame_h)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', uint8_t(screen_w), uint8_t(screen_w >> 8), uint8_t(screen_h),
               uint8_t(screen_h >> 8), 0, 0, 0, 0x2C, 0, 0, 0, 0, uint8_t(frame_w), uint8_t(frame_w >> 8),
               uint8_t(frame_h), uint8_t(frame_h >> 8), 0, 2, 0, 0x3B};
    return b;
}

struct Picture_Case {
    const char* what;
    const char* name;
    Bytes bytes;
    const char* log; // the failure's log text
};

} // namespace

TEST(Picture_Limits, HugePicturesAreRefusedFromTheirHeaders)
{
    const Picture_Case cases[] = {
        {"progressive jpeg 16384 x 16384", "a.jpg", progressive_jpeg(16384, 16384), "jpeg: picture size out of range"},
        {"progressive jpeg 12000 x 12000", "a.jpg", progressive_jpeg(12000, 12000), "jpeg: picture size out of range"},
        {"png 16-bit rgba 16384 x 16384", "a.png", png_header(16384, 16384, 16, 6), "png: only 8 bits per channel"},
        {"png rgba 12000 x 12000", "a.png", png_header(12000, 12000, 8, 6), "png: picture size out of range"},
        {"png grey and alpha 16000 x 16000", "a.png", png_header(16000, 16000, 8, 4), "png: picture size out of range"},
        {"gif frame far larger than its screen", "a.gif", gif_with_frame(1, 1, 16384, 16384),
         "tiny_gif: picture size out of range"},
        {"gif frame one row taller than its screen", "a.gif", gif_with_frame(4, 4, 4, 5),
         "tiny_gif: picture size out of range"},
    };
    for (const Picture_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log_Capture log;
        Image image;
        image.width = 7;
        EXPECT_FALSE(Image::load(c.name, c.bytes, image));
        EXPECT_EQ(image.width, 7);
        EXPECT_NE(log.err.find(c.log), std::string::npos) << log.err;
        // Nothing was decoded: the refusal came before the library read pixel data.
        EXPECT_EQ(log.err.find("libpng error"), std::string::npos) << log.err;
        EXPECT_EQ(log.err.find("jpeg warning"), std::string::npos) << log.err;
    }
}

TEST(Picture_Limits, PicturesWithinTheLimitsStillDecode)
{
    Image image;
    ASSERT_TRUE(Image::load("a.jpg", progressive_jpeg(8, 8), image));
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.bytes_per_pixel, 3);
    ASSERT_TRUE(Image::load("a.png", png_header(64, 32, 8, 6), image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.bytes_per_pixel, 4);
    ASSERT_TRUE(Image::load("a.gif", gif_with_frame(4, 4, 4, 4), image));
    EXPECT_EQ(image.width, 4);
}

// ---------------------------------------------------------------------------------------------
// Font descriptors with extreme values, and the letter pieces of a huge glyph box.

namespace {

std::string descriptor(const std::string& common, const std::string& chars, const std::string& kerning = "")
{
    return "<font><info size=\"12\"/><common " + common + "/><chars>" + chars + "</chars>" + kerning + "</font>";
}

std::string one_char(int id, const std::string& values)
{
    return "<char id=\"" + std::to_string(id) + "\" " + values + "/>";
}

} // namespace

TEST(Font_Descriptor, ValuesThatWouldOverflowAreRefused)
{
    const std::string common = "lineHeight=\"14\" scaleW=\"64\" scaleH=\"64\"";
    const std::string good = "x=\"1\" y=\"2\" width=\"3\" height=\"4\" xoffset=\"0\" yoffset=\"1\" xadvance=\"5\"";
    const std::string chars = one_char('A', good) +
                              one_char('B', "x=\"2147483647\" width=\"10\"") +
                              one_char('C', "y=\"16384\" height=\"-16384\" yoffset=\"-16384\"") +
                              one_char('D', "yoffset=\"-2147483648\"") + one_char('E', "xadvance=\"16385\"");
    const std::string kerning = "<kerning first=\"65\" second=\"66\" amount=\"-2147483648\"/>"
                                "<kerning first=\"65\" second=\"67\" amount=\"-3\"/>";
    TiXmlDocument document;
    ASSERT_TRUE(parse_xml_text(document, descriptor(common, chars, kerning)));
    Log_Capture log;
    Bmfont_Metrics m;
    ASSERT_TRUE(parse_bmfont(document, m));
    EXPECT_EQ(m.glyphs['A'].qy1, 14 - 1 - 4);
    EXPECT_EQ(m.glyphs['C'].qy1, 14 + 16384 + 16384);
    for (char skipped : {'B', 'D', 'E'}) {
        EXPECT_EQ(m.glyphs[uint8_t(skipped)].width, 0) << skipped;
        EXPECT_EQ(m.glyphs[uint8_t(skipped)].xadvance, 0) << skipped;
        EXPECT_NE(log.err.find("char " + std::to_string(int(skipped)) + " with values out of range skipped"),
                  std::string::npos);
    }
    EXPECT_EQ(m.kerning['A' * 256 + 'B'], 0);
    EXPECT_EQ(m.kerning['A' * 256 + 'C'], -3);

    for (const char* bad_common : {"lineHeight=\"2147483647\" scaleW=\"64\" scaleH=\"64\"",
                                   "lineHeight=\"14\" scaleW=\"-70000\" scaleH=\"64\"",
                                   "lineHeight=\"14\" scaleW=\"64\" scaleH=\"16385\""}) {
        TiXmlDocument bad;
        ASSERT_TRUE(parse_xml_text(bad, descriptor(bad_common, one_char('A', good))));
        EXPECT_FALSE(parse_bmfont(bad, m)) << bad_common;
    }
}

TEST(Letter_Font, AHugeGlyphBoxCostsNoMoreThanTheSheet)
{
    // A 4 x 2 sheet (8 bits) with three set pixels; glyph 'A' covers all of it from a box far
    // beyond, glyph 'B' sticks out on the left by one column.
    Letter_Font font;
    font.scale_w = 4;
    font.scale_h = 2;
    font.bits_per_pixel = 8;
    font.pixels = {1, 0, 0, 1, //
                   0, 0, 1, 0};
    font.glyphs['A'] = Letter_Glyph{-2000000000, -2000000000, 2147483647, 2147483647};
    font.glyphs['B'] = Letter_Glyph{-1, 0, 3, 2};
    Log_Capture log;
    std::vector<Piece> letters;
    Random_Generator random;
    make_font_pieces(&font, letters, 0, 4, random);
    ASSERT_EQ(letters.size(), 256u);
    EXPECT_EQ(letters['A'].cube_count, 3u);
    // 'B': columns -1..1 of rows 0..1: the pixels (0, 0) only; j = 1, i = 0, shifts 1 and -1.
    ASSERT_EQ(letters['B'].cube_count, 1u);
    EXPECT_EQ(letters['B'].cubes[0].x, 0.0f);
    EXPECT_EQ(letters['B'].cubes[0].y, 1.0f);
    EXPECT_NE(log.err.find("letter 65 lies partly outside the font sheet"), std::string::npos);
    EXPECT_NE(log.err.find("letter 66 lies partly outside the font sheet"), std::string::npos);
    EXPECT_EQ(log.err.find("letter 67"), std::string::npos);
}

TEST(Letter_Font, AllLettersTogetherLookAtABoundedPartOfTheSheet)
{
    // Every glyph is the whole 1024 x 1024 sheet, whose last pixel alone is set: each letter
    // would read the sheet to its end. Four sheets' worth are looked at, then no more.
    const int32_t side = 1024;
    Letter_Font font;
    font.scale_w = side;
    font.scale_h = side;
    font.bits_per_pixel = 8;
    font.pixels.assign(size_t(side) * side, 0);
    font.pixels.back() = 1;
    font.glyphs.assign(256, Letter_Glyph{0, 0, side, side});
    Log_Capture log;
    std::vector<Piece> letters;
    Random_Generator random;
    make_font_pieces(&font, letters, 0, 4, random);
    ASSERT_EQ(letters.size(), 256u);
    const int whole = int(letter_font_pixel_budget / (int64_t(side) * side));
    ASSERT_EQ(whole, 4);
    for (int code = 0; code < 256; ++code)
        ASSERT_EQ(letters[size_t(code)].cube_count, code < whole ? 1u : 0u) << code;
    EXPECT_NE(log.err.find("letter 4 and those after it are cut short"), std::string::npos) << log.err;
}

// ---------------------------------------------------------------------------------------------
// XML text that ends in a UTF-8 lead byte after the declaration

namespace {

// Parses the text placed at the very end of a readable page, followed by `padding` zero bytes
// (the first ends the text); the next page cannot be read, so reading past the padding faults.
void parse_at_page_end(const std::string& text, size_t padding)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    char* pages = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    const size_t size = text.size() + std::max<size_t>(padding, 1);
    ASSERT_LE(size, page);
    char* start = pages + page - size;
    std::memset(start, 0, size);
    std::memcpy(start, text.data(), text.size());
    TiXmlDocument document;
    document.Parse(start);
    munmap(pages, 2 * page);
}

const char* const texts_ending_in_a_lead_byte[] = {
    "<?xml version=\"1.0\"?><a>\xF0",
    "<?xml version=\"1.0\"?><a>\xC3",
    "<?xml version=\"1.0\"?><a b=\"\xE2",
    "<?xml version=\"1.0\"?><a>x\xF4",
};

} // namespace

TEST(Xml_Text, TheLibraryReadsPastAZeroAfterALeadByte)
{
    // This is why every parse goes through parse_xml_text: at the end of a page, the text's own
    // zero byte alone is not enough.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(parse_at_page_end(texts_ending_in_a_lead_byte[0], 1), "");
}

TEST(Xml_Text, ThePaddingOfEveryParseIsEnough)
{
    for (const char* text : texts_ending_in_a_lead_byte) {
        SCOPED_TRACE(text);
        parse_at_page_end(text, xml_text_padding);
    }
}

TEST(Xml_Text, ALeadByteAtTheEndIsReadSafely)
{
    for (const char* tail : {"\xC3", "\xE2", "\xF0", "\xF0\x9F", "<a>\xF0"}) {
        SCOPED_TRACE(tail);
        TiXmlDocument document;
        parse_xml_text(document, std::string("<?xml version=\"1.0\"?>") + tail);
        Letter_Font font;
        Log_Capture log;
        EXPECT_FALSE(parse_letter_font_descriptor(std::string("<?xml version=\"1.0\"?>") + tail, font));
    }
    TiXmlDocument good;
    ASSERT_TRUE(parse_xml_text(good, "<?xml version=\"1.0\"?><files><file fname=\"a\"/></files>"));
    EXPECT_STREQ(good.RootElement()->FirstChildElement("file")->Attribute("fname"), "a");
}

namespace {

std::string nested(size_t depth, const std::string& open, const std::string& close)
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += open;
    for (size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

} // namespace

namespace {

// The depth of the elements that the library builds from the text.
size_t library_depth(const std::string& text)
{
    std::vector<char> padded(text.begin(), text.end());
    padded.resize(text.size() + xml_text_padding, '\0');
    TiXmlDocument document;
    document.Parse(padded.data());
    return element_depth(document);
}

} // namespace

TEST(Xml_Text, NestingOneLevelOverTheLimitIsRefusedWhateverComesBeforeIt)
{
    // Each construct before the nesting ends where the library ends it, not where a count by
    // end marks would think.
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"nothing", "", ""},
        {"a processing instruction ends at its first '>'", "<?x >", "?>"},
        {"so does a declaration, outside quoted values", "<?xml version=\"1.0\">", "?>"},
        {"a declaration's quoted '>' does not end it", "<?xml version=\"1>0\" ?>", ""},
        {"an unknown tag ends at its first '>', quotes or not", "<1 \">", "\"/>"},
        {"a UTF-8 lead byte takes the quote after it",
         "<?xml version=\"1.0\"?><r a=\"\xC3\" b=\">", "\"/>"},
        {"a doctype", "<!DOCTYPE r SYSTEM \"r.dtd\">", ""},
        {"comments, CDATA and text", "<r><!-- <a><a> -->text<![CDATA[<b><b>]]>", "</r>"},
        {"an end tag with space before its '>'", "<r><s></s  >", "</r>"},
    };
    const size_t limit = xml_nesting_limit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string over = c.before + nested(limit + 1, "<a>", "</a>") + c.after;
        const size_t counted = xml_nesting_depth(over.data(), over.size(), false, limit);
        EXPECT_GT(counted, limit);
        // Not yet deep enough to harm: the library itself says how deep it nests.
        EXPECT_GT(library_depth(over), limit);
        EXPECT_EQ(xml_nesting_depth(over.data(), over.size(), false, 2 * limit), library_depth(over));
        TiXmlDocument document;
        Log_Capture log;
        EXPECT_FALSE(parse_xml_text(document, over));
        // Deep enough to overflow the stack if the library saw it.
        TiXmlDocument deep;
        EXPECT_FALSE(parse_xml_text(deep, c.before + nested(200000, "<a>", "")));
    }
}

TEST(Xml_Text, TheCountFollowsTheLibraryConstructByConstruct)
{
    // Where the library ends each construct decides how deep it nests: the count agrees with the
    // depth of what the library builds, also where the library stops early. The one stop it does
    // not look for (a repeated attribute) only makes it count more.
    struct Case {
        const char* name;
        std::string text;
        size_t library;
        size_t counted;
    };
    const auto with_zero = [](const char* text, size_t size) { return std::string(text, size); };
    const Case cases[] = {
        {"plain", "<a><b><c/></b></a>", 3, 3},
        {"attribute values hold '>' and '/>'", "<a k='>'><b j=\"/>\"><c/></b></a>", 3, 3},
        {"an entity is one character", "<a k='&quot;'><b>&amp;<c/></b></a>", 3, 3},
        {"a number entity runs to its ';'", "<a k='&#x2;'><b><c/></b></a>", 3, 3},
        {"a broken number entity stops the library", "<a k='&#x1z;'><b><c/></b></a>", 1, 1},
        {"a UTF-8 lead byte takes the '<' after it", "<?xml version='1.0'?><a>\xC3<b><c/></a>", 2, 2},
        {"single bytes by declaration", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xC3<b><c/></b></a>", 3, 3},
        {"the encoding named through an entity", "<?xml encoding='&#85;TF-8'?><a>\xC3<b><c/></a>", 2, 2},
        {"a byte order mark means UTF-8", "\xEF\xBB\xBF<a>\xE2<b>x<c/></a>", 2, 2},
        {"text after the root ends the parse", "<a/>x<b><c><d/></c></b>", 1, 1},
        {"an end tag of another name stops it", "<a><b></a><c><d><e/></d></c>", 2, 2},
        {"an unclosed comment takes the rest", "<a><!-- <b><c><d/>", 1, 1},
        {"CDATA at the top", "<![CDATA[<x>]]><a><b><c/></b></a>", 3, 3},
        {"a zero byte ends the text", with_zero("<a><b>\0<c><d><e/>", 17), 2, 2},
        {"a lead byte before a zero byte steps over it",
         with_zero("<?xml version='1.0'?><a><b>\xC3\0<c><d/></c></b></a>", 48), 4, 4},
        {"a repeated attribute stops the library", "<a k='1' k='2'><b><c/></b></a>", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(library_depth(c.text), c.library);
        EXPECT_EQ(xml_nesting_depth(c.text.data(), c.text.size(), false, 100), c.counted);
    }
}

TEST(Xml_Text, AnElementOfMoreAttributesThanTheLimitIsRefused)
{
    // The library compares each attribute of a tag with all before it: 66000 in one tag took ten
    // seconds.
    const auto element_of = [](size_t attributes) {
        std::string text = "<a";
        for (size_t i = 0; i < attributes; ++i)
            text += " k" + std::to_string(i) + "='v'";
        return text + "/>";
    };
    for (const size_t attributes : {xml_attribute_limit, xml_attribute_limit + 1}) {
        SCOPED_TRACE(attributes);
        TiXmlDocument document;
        testing::internal::CaptureStdout();
        EXPECT_EQ(parse_xml_text(document, "<r>" + element_of(attributes) + "</r>"), attributes <= xml_attribute_limit);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("an element with more than 100 attributes") != std::string::npos,
                  attributes > xml_attribute_limit) << out;
    }
    // A declaration's attributes are not kept in a set, and do not count.
    TiXmlDocument declared;
    EXPECT_TRUE(parse_xml_text(declared, "<?xml" + element_of(500).substr(2, 500 * 10) + "?><r/>"));
}

TEST(Xml_Text, TheNodeCountWeighsEachNodeByItsDepthAsTheLibraryWalksIt)
{
    // Every node the library makes (element, text, comment, CDATA, declaration, unknown tag)
    // counts with its depth: the library's parse of a node walks from it up to the document.
    struct Case {
        const char* name;
        std::string text;
        uint64_t depths;
    };
    const Case cases[] = {
        {"one element", "<a/>", 1},
        {"three levels", "<a><b><c/></b></a>", 1 + 2 + 3},
        {"text inside", "<a>x<b>y</b></a>", 1 + 2 + 2 + 3},
        {"comment, CDATA and unknown tag inside", "<a><b><!--c--><![CDATA[d]]><!e></b></a>", 1 + 2 + 3 * 3},
        {"nodes at the top", "<?xml version='1.0'?><!--c--><a><b/></a>", 1 + 1 + 1 + 2},
        {"empty unknown tags", "<a><b><><><></b></a>", 1 + 2 + 3 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t counted = 0;
        xml_nesting_depth(c.text.data(), c.text.size(), false, 100, nullptr, &counted);
        EXPECT_EQ(counted, c.depths);
        std::vector<char> padded(c.text.begin(), c.text.end());
        padded.resize(c.text.size() + xml_text_padding, '\0');
        TiXmlDocument document;
        document.Parse(padded.data());
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        uint64_t library = 0;
        element_depth(document, nullptr, &library);
        EXPECT_EQ(library, c.depths);
    }
}

TEST(Xml_Text, ManyNodesDeepDownAreRefusedBeforeTheLibraryWalksThem)
{
    // 999 nested elements hold n empty unknown tags ("<>"), two bytes each: the elements weigh
    // 1 + 2 + ... + 999, each tag 1000. A quarter of a million of them held the library for
    // seconds; as many in the root element take it a moment.
    const auto repeated = [](size_t n, const char* piece) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += piece;
        return text;
    };
    const auto deep_tags = [&repeated](size_t n) { return nested(999, "<a>", "</a>").insert(999 * 3, repeated(n, "<>")); };
    const uint64_t elements = 999 * 1000 / 2;
    const uint64_t at_limit = (xml_node_depth_limit - elements) / 1000;
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"up to the limit", deep_tags(at_limit), true},
        {"one tag more", deep_tags(at_limit + 1), false},
        {"258000 tags 1000 deep", deep_tags(258000), false},
        {"as many tags as the text limit holds, in the root", "<r>" + repeated((xml_text_limit - 7) / 2, "<>") + "</r>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.text.size(), xml_text_limit);
        TiXmlDocument document("list.xml");
        testing::internal::CaptureStdout();
        EXPECT_EQ(parse_xml_text(document, c.text), c.read);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("Error in list.xml: nodes nested ") != std::string::npos, !c.read) << out.substr(0, 200);
    }
}

TEST(Xml_Text, DeepNestingIsRefusedBeforeItOverflowsTheStack)
{
    const size_t limit = xml_nesting_limit;
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"at the limit", nested(limit, "<a>", "</a>"), true},
        {"one deeper", nested(limit + 1, "<a>", "</a>"), false},
        {"far deeper, never closed", nested(200000, "<a>", ""), false},
        {"attributes holding '>' and '/>'", nested(limit, "<a k=\"x>y\" j='/>'>", "</a>"), true},
        {"empty elements side by side", std::string("<r>") + nested(limit * 3, "<e/>", "") + "</r>", true},
        {"comments, declarations and CDATA", "<?xml version=\"1.0\"?><!DOCTYPE r><r><!-- <a><a><a> -->" +
                                                 nested(limit - 1, "<a><![CDATA[<b><b>]]>", "</a>") + "</r>",
         true},
        {"text between the tags", nested(limit + 1, "<a>text", "</a>"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiXmlDocument document;
        Log_Capture log;
        EXPECT_EQ(parse_xml_text(document, c.text), c.read);
    }
}
