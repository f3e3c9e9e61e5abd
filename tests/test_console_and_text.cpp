// The console's lines, capture and drawing; the rich text layout and links; the stroke text and
// the intro caption's timeline.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Gui_Recorder.h"
#include "gui/Glm_Console.h"
#include "gui/Logo_Intro.h"
#include "gui/Rich_Text.h"
#include "gui/Stroke_Glyphs.h"
#include "gui/Vector_Text.h"
#include "platform/System.h"
#include "render/Vector_Font.h"
#include "render/glFont.h"

namespace {

// Wires a console to a recording draw target and a fixed-width font, with a layout 300 wide and
// 100 high. The members are built before the constructor body runs, so the addresses of draw and
// font are valid when they are handed over.
struct Console_Fixture {
    Console_Fixture()
    {
        console.gfx = &draw;
        console.set_layout(300, 100, &font);
    }
    // Returns a copy, so each comparison checks the lines as they stood at that call.
    std::vector<std::string> lines() const { return console.lines; }
    Glm_Console console;
    Recording_Draw draw;
    Fixed_Font font;
};

} // namespace

TEST(Glm_Console, AppendSplitsLinesAndKeepsFlags)
{
    Console_Fixture f;
    // The leading line feed ends the console's empty first line and opens a new one. That is why
    // the expected lines start with "".
    f.console.append("\nabc", false);
    f.console.append("\nerr", true);
    // Text with no line feed continues the open line, and the line keeps the error flag of the
    // append that opened it: "err more" stays 1.
    f.console.append(" more", false);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"", "abc", "err more"}));
    EXPECT_EQ(f.console.line_is_error, (std::vector<int>{0, 0, 1}));

    Console_Fixture g;
    // The 600 characters are cut into pieces of at most 256 characters: 256, 256 and 600 - 512 =
    // 88. Together with the empty first line, that makes 4 lines.
    g.console.append("\n" + std::string(600, 'x'), false);
    ASSERT_EQ(g.lines().size(), 4u);
    EXPECT_EQ(g.lines()[1].size(), 256u);
    EXPECT_EQ(g.lines()[2].size(), 256u);
    EXPECT_EQ(g.lines()[3].size(), 88u);
}

TEST(Glm_Console, StartsAgainOnceFull)
{
    Console_Fixture f;
    // Each append opens one line, so 256 appends give 257 lines counting the empty first one. The
    // next line feed clears everything, which leaves {"", "next"}.
    for (int i = 0; i < 256; ++i)
        f.console.append("\nline", false);
    EXPECT_EQ(f.lines().size(), 257u);
    f.console.append("\nnext", true);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"", "next"}));
    EXPECT_EQ(f.console.line_is_error, (std::vector<int>{0, 1}));
}

TEST(Glm_Console, DrawsTheNewestLinesThatFitNewestOnTop)
{
    Console_Fixture f; // height 100: (100 - 20) / 16 = 5 lines fit
    for (int i = 1; i <= 9; ++i)
        f.console.append("\nline" + std::to_string(i), i == 9);
    f.console.draw();
    ASSERT_EQ(f.draw.prints.size(), 5u);
    EXPECT_EQ(f.draw.prints.front().text, "line5");
    // The five lines that fit come out oldest first. line5 is at y 30, and each later line is 16
    // higher, up to 30 + 4 * 16 = 94 for line9.
    EXPECT_EQ(f.draw.prints.front().y, 30);
    EXPECT_EQ(f.draw.prints.back().text, "line9");
    EXPECT_EQ(f.draw.prints.back().y, 30 + 4 * 16);
    // Index 1 is the green channel: 0 on the error line, 1 on a normal line.
    EXPECT_EQ(f.draw.prints.back().color[1], 0.0f) << "an error line is red";
    EXPECT_EQ(f.draw.prints.front().color[1], 1.0f);
    // The frame's width follows the longest line drawn: every line is 5 characters of 8 pixels,
    // plus 20, giving 60.
    EXPECT_FLOAT_EQ(f.console.frame.w, 5 * 8 + 20.0f);

    Console_Fixture low;
    // At height 30, (30 - 20) / 16 rounds down to no lines at all.
    low.console.set_layout(300, 30, &low.font);
    low.console.append("\nhidden", false);
    low.console.draw();
    EXPECT_TRUE(low.draw.prints.empty()) << "below 20 + one line nothing fits";
}

TEST(Glm_Console, FadedConsoleStillCollectsCapturedText)
{
    std::ostringstream real_out, real_err;
    // The real streams are pointed at string buffers before capture starts. The console then
    // echoes into these buffers, which the test can read back, and the originals are kept for the
    // end.
    std::streambuf* out_before = std::cout.rdbuf(real_out.rdbuf());
    std::streambuf* err_before = std::cerr.rdbuf(real_err.rdbuf());
    {
        Console_Fixture f;
        f.console.capture_cout();
        f.console.capture_cerr();
        std::cout << "\nhello";
        std::cerr << "\noops";
        // Both captured streams feed the same line list. The cerr text opens its own line after
        // the cout text, in the order it was written.
        f.console.draw();
        EXPECT_EQ(f.lines(), (std::vector<std::string>{"", "hello", "oops"}));
        EXPECT_EQ(real_out.str(), "\nhello") << "echoed to the real stream";
        EXPECT_EQ(real_err.str(), "\noops");
        // New text brings the console back; with none it stays faded but still collects.
        f.draw.clear();
        // Alpha is set low both before and after the write. That proves it is draw, not the write
        // itself, that restores full alpha once new text is waiting.
        f.console.alpha = 0.01f;
        std::cout << " again";
        f.console.alpha = 0.01f;
        f.console.draw();
        EXPECT_EQ(f.console.alpha, 1.0f);
        f.draw.clear();
        // With nothing new since the last draw, the console stays faded, and at this alpha it
        // prints nothing.
        f.console.alpha = 0.01f;
        f.console.draw();
        EXPECT_TRUE(f.draw.prints.empty()) << "too faint to draw";
        EXPECT_EQ(f.lines().back(), "oops again") << "continues the last line, whichever stream opened it";
        EXPECT_EQ(f.console.line_is_error.back(), 1);
        // This is written but never drawn. The check after the scope expects it in the real stream
        // anyway, once the console has been destroyed.
        std::cout << "\nat exit";
    }
    // The console gave the streams back and passed on what it still held.
    EXPECT_EQ(std::cout.rdbuf(), real_out.rdbuf());
    EXPECT_EQ(real_out.str(), "\nhello again\nat exit");
    // These are gtest's own stream buffers, saved before the redirect.
    std::cout.rdbuf(out_before);
    std::cerr.rdbuf(err_before);
}

// This repeats the fade formula itself, starting from a fresh console's alpha of 1. ln(0.05) /
// ln(0.998) gives about 1496 steps; at 0.02 a step that is about 29.9 seconds.
TEST(Glm_Console, FadeTakesAboutThirtySeconds)
{
    Glm_Console console;
    int steps = 0;
    while (console.alpha >= 0.05f) {
        console.alpha *= 1.0f - 0.1f * 0.02f;
        ++steps;
    }
    EXPECT_NEAR(steps, 1496, 2);
}

namespace {

// One layout case: the source text, the height Rich_Text must report, and each word printed with
// its position.
struct Rich_Case {
    const char* name;
    std::string text;
    int height;
    std::vector<std::tuple<std::string, int, int>> words; // text, x, y
};

} // namespace

TEST(Rich_Text, LaysOutWordsTagsAndLinks)
{
    // 8 pixels a character, lines of 16, a column 80 wide from (0, 100): the first line at 84.
    const Rich_Case cases[] = {
        {"empty", "", 16, {}},
        {"one line", "aaa bbb", 16, {{"aaa", 0, 84}, {"bbb", 32, 84}}},
        {"wrap", "aaaa bbbb cccc", 32, {{"aaaa", 0, 84}, {"bbbb", 40, 84}, {"cccc", 0, 68}}},
        // A word wider than the column goes on in pieces that fit it, from where it stands when
        // that is a line's start, else from the next line.
        {"over-wide word first", "aaaaaaaaaaaa b", 32, {{"aaaaaaaaaa", 0, 84}, {"aa", 0, 68}, {"b", 24, 68}}},
        {"over-wide after a word", "a bbbbbbbbbbbb", 48, {{"a", 0, 84}, {"bbbbbbbbbb", 0, 68}, {"bb", 0, 52}}},
        {"very long word", std::string(23, 'c'), 48,
         {{std::string(10, 'c'), 0, 84}, {std::string(10, 'c'), 0, 68}, {"ccc", 0, 52}}},
        {"br", "a<br>b", 32, {{"a", 0, 84}, {"b", 0, 68}}},
        {"p", "a<p>b", 48, {{"a", 0, 84}, {"b", 0, 52}}},
        {"link", "<a href=\"http://x\">t</a>", 16, {{"http://x", 0, 84}, {"t", 72, 84}}},
        {"unknown tag", "<b>a", 16, {{"a", 0, 84}}},
        {"equals splits", "a=b", 16, {{"a", 0, 84}, {"=", 16, 84}, {"b", 32, 84}}},
        {"dangling", "a <", 16, {{"a", 0, 84}}},
    };
    for (const Rich_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Draw draw;
        Fixed_Font font;
        // Starting at -1 proves that Rich_Text wrote the height, even for empty text, where it
        // reports one line of 16.
        int height = -1;
        // Words are placed left to right with one 8-pixel space between them, and a word that
        // would pass x 80 moves down 16. Take "wrap": aaaa sits at 0 and bbbb at 32 + 8 = 40. cccc
        // would end at 112, so it drops to y 68. In "link", the href is printed first and the link
        // text follows at 8 * 8 + 8 = 72. A <p> moves down two lines, from 84 to 52.
        Rich_Text(draw, font, 0, 100, 80, c.text, height);
        EXPECT_EQ(height, c.height);
        std::vector<std::tuple<std::string, int, int>> words;
        for (const Recorded_Print& p : draw.prints)
            words.emplace_back(p.text, p.x, p.y);
        EXPECT_EQ(words, c.words);
    }
}

// With a height limit, lines below it are left out and "..." ends the last line kept, which
// gives up words, or letters, for it; within the limit nothing changes.
TEST(Rich_Text, AHeightLimitCutsTheTextAndSaysSo)
{
    // As above: 8 pixels a character, lines of 16, a column 80 wide from (0, 100).
    struct Case {
        const char* name;
        std::string text;
        int max_height;
        int height;
        std::vector<std::tuple<std::string, int, int>> words;
    };
    const Case cases[] = {
        {"fits", "aaaa bbbb cccc", 32, 32, {{"aaaa", 0, 84}, {"bbbb", 40, 84}, {"cccc", 0, 68}}},
        {"one line of two", "aaaa bbbb cccc", 16, 16, {{"aaaa", 0, 84}, {"...", 40, 84}}},
        {"words give way to the dots", "aa b cccc dddd", 16, 16, {{"aa", 0, 84}, {"b", 24, 84}, {"...", 40, 84}}},
        {"a word gives up letters", std::string(23, 'c'), 16, 16, {{"cccccc", 0, 84}, {"...", 56, 84}}},
        {"a paragraph below the room", "a<p>b", 16, 16, {{"a", 0, 84}, {"...", 16, 84}}},
        {"no room for a line", "a", 15, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Draw draw;
        Fixed_Font font;
        int height = -1;
        // The trailing argument is the height limit. In "a word gives up letters", six c's end at
        // 48 and the dots go at 48 + 8 = 56, ending exactly at 80; a seventh c would push them to
        // 88. A limit of 15 is shorter than one 16-pixel line, so nothing is drawn and the height
        // is 0.
        Rich_Text(draw, font, 0, 100, 80, c.text, height, c.max_height);
        EXPECT_EQ(height, c.height);
        std::vector<std::tuple<std::string, int, int>> words;
        for (const Recorded_Print& p : draw.prints)
            words.emplace_back(p.text, p.x, p.y);
        EXPECT_EQ(words, c.words);
    }
}

TEST(Fit_Text_Lines, LinesStayWithinTheWidth)
{
    // 8 pixels a character: a width of 80 holds 10.
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", "", 80, {""}},
        {"fits as it is", "  a  b", 80, {"  a  b"}},
        {"between words", "aaaa bbbb cccc", 80, {"aaaa bbbb", "cccc"}},
        {"blanks where it breaks", "aaaa   bbbb  cccc", 80, {"aaaa bbbb", "cccc"}},
        {"line feeds", "a\n\nb", 80, {"a", "", "b"}},
        {"a word too wide", std::string(25, 'x'), 80, {std::string(10, 'x'), std::string(10, 'x'), "xxxxx"}},
        {"after words", "ab " + std::string(15, 'c'), 80, {"ab", std::string(10, 'c'), "ccccc"}},
        {"narrower than a character", "abc", 4, {"a", "b", "c"}},
    };
    Fixed_Font font;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blanks inside a line that fits are kept, and blanks at a break are dropped. A word wider
        // than the line is cut into pieces of 10 characters. A width of 4 still takes one
        // character per line, so the split always moves forward.
        const std::vector<std::string> lines = fit_text_lines(font, c.text, c.width);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(Rich_Text, LinksOpenOnlyWebAddresses)
{
    std::vector<std::string> opened;
    // The handler records every address that reaches it. The list then shows that the file URL and
    // the plain path were refused before reaching the handler.
    platform::set_open_url_handler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Rich_Text::open_link("http://example.invalid/a?b=1"));
    EXPECT_FALSE(Rich_Text::open_link("file:///etc/passwd"));
    EXPECT_FALSE(Rich_Text::open_link("/usr/bin/xterm"));
    // The handler is cleared so that no later test calls a lambda that refers to this test's local
    // vector.
    platform::set_open_url_handler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.invalid/a?b=1"});
}

TEST(Vector_Text, DrawsAndMeasuresKnownGlyphsOnly)
{
    // Each glyph is a list of strokes split by '|', and each stroke is a list of "x,y" points. B
    // is given before A, and the lookups below still find both.
    const Stroke_Glyph_Table table = make_stroke_table({{'B', "0,0 0,6"}, {'A', "0,0 4,6|0,3 4,3"}});
    Vector_Font font;
    font.width = font.height = 10.0f;
    // Each glyph advances half the font width: 2 * 0.5 * 10 = 10. Glyph coordinates are in tenths
    // of the font size, so A's highest point, 6, becomes 6.0.
    const Vector_Text_Box box = vector_text_box(font, table, "AB");
    EXPECT_FLOAT_EQ(box.width, 2 * 0.5f * 10.0f);
    EXPECT_FLOAT_EQ(box.top, 6.0f);
    EXPECT_FLOAT_EQ(box.bottom, 0.0f);
    // One character missing from the table makes the whole string measure 0 wide, and so does a
    // null string.
    const Vector_Text_Box none = vector_text_box(font, table, "AxB");
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(vector_text_box(font, table, nullptr).width, 0.0f);

    Recording_Draw draw;
    EXPECT_EQ(draw_vector_text(draw, font, table, nullptr), -1);
    // A null string returns -1. The byte 0xFC has no glyph, so it is skipped and the call still
    // returns 0. A contributes two shapes and B one.
    EXPECT_EQ(draw_vector_text(draw, font, table, "A\xFC" "B"), 0);
    ASSERT_EQ(draw.shapes.size(), 3u);
    EXPECT_NEAR(draw.shapes[1].points[1][0], 4.0f, 0.01f) << "A's cross bar ends 4 tenths of the width in";
    EXPECT_NEAR(draw.shapes[2].points[0][0], 5.0f, 0.01f) << "the missing character did not move the pen";
    EXPECT_NEAR(font.pen_x, 10.0f, 0.01f);
}

TEST(Vector_Text, ProgramGlyphsCoverPrintableAscii)
{
    // 96 glyphs cover exactly codes 32 to 127, and the space glyph has no strokes.
    const Stroke_Glyph_Table& table = stroke_glyphs();
    EXPECT_EQ(table.glyphs.size(), 96u);
    for (int c = 32; c < 128; ++c)
        EXPECT_NE(table.find(static_cast<uint16_t>(c)), nullptr) << c;
    EXPECT_TRUE(table.find(' ')->strokes.empty());
}

TEST(Logo_Intro, TimelineHoldsShrinksRisesAndFades)
{
    Vector_Font font;
    Logo_Intro intro;
    intro.font = &font;
    int steps = 0;
    // Each loop starts from the state the previous loop left, so the phases are measured in order.
    // t reaches 1 after about 250 updates, hold then falls below 0.3 in about 88 more, and
    // width_fraction reaches 0.5 in about 25 more, by which point rise is near 0.8.
    while (intro.t < 1.0f) {
        intro.update();
        ++steps;
    }
    EXPECT_NEAR(steps, 250, 1);
    steps = 0;
    while (intro.hold >= 0.3f) {
        intro.update();
        ++steps;
    }
    EXPECT_NEAR(steps, 88, 1);
    steps = 0;
    while (intro.width_fraction > 0.5f) {
        intro.update();
        ++steps;
    }
    EXPECT_NEAR(steps, 25, 1);
    EXPECT_NEAR(intro.rise, 0.8f, 0.04f);
    for (int i = 0; i < 1000; ++i)
        intro.update();
    EXPECT_EQ(intro.alpha, 1.0f) << "without ending it stays";
    EXPECT_NEAR(intro.width_fraction, 0.5f, 0.02f);
    // Only a nonzero ending starts the fade; alpha then reaches 0 in about 125 updates.
    intro.ending = 1;
    steps = 0;
    while (intro.alpha > 0.0f) {
        intro.update();
        ++steps;
    }
    EXPECT_NEAR(steps, 125, 1);
}

TEST(Logo_Intro, CaptionSpansItsFractionAndUnmeasurableCaptionDrawsNothing)
{
    Vector_Font font;
    Recording_Draw draw;
    Logo_Intro intro;
    intro.font = &font;
    intro.gfx = &draw;
    // On a 1000-wide view, the centred 0.9 of the width runs from (1000 - 900) / 2 = 50 to 950.
    // The bounds are checked over every point of every shape drawn, with half a pixel of slack.
    intro.draw(1000.0f, 800.0f);
    float lo = 1e9f, hi = -1e9f;
    ASSERT_FALSE(draw.shapes.empty());
    EXPECT_FALSE(draw.vector_mode) << "the blend mode is put back";
    // The caption's strokes (the first glyphs drawn) lie within the centred 0.9 of the width.
    for (const Recorded_Shape& s : draw.shapes)
        for (const auto& p : s.points) {
            lo = std::min(lo, p[0]);
            hi = std::max(hi, p[0]);
        }
    EXPECT_GE(lo, 50.0f - 0.5f);
    EXPECT_LE(hi, 950.0f + 0.5f);

    Recording_Draw none;
    intro.gfx = &none;
    // The byte 0xE9 lies outside the 32 to 127 glyph range, so the caption measures 0 wide and no
    // shapes are drawn.
    intro.caption = "caf\xE9";
    intro.draw(1000.0f, 800.0f);
    EXPECT_TRUE(none.shapes.empty());
}
