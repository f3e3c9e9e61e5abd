// The drawing's logic without OpenGL: which walls get grid lines, popup texts, font metrics, word
// wrap, the 1-bit sheets and BMFont descriptors, the layout of the heads-up text, the sizes in
// the preview column and the place of the name line.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "settings/Player_Profile.h"
#include "render/Skybox.h"
#include "render/Builtin_Fonts.h"
#include "render/Gl_Strings.h"
#include "render/Heads_Up_Text.h"
#include "render/Playfield_Drawing.h"
#include "render/glFont.h"
#include "tests/Recording_Sink.h"
#include "tests/Well_Fixture.h"

namespace {

// The view of the default camera: the well centred, 31.5 units in front, 9 up.
Matrix4x4 view_of_centred_well(int w, int h, int d, float dx, float dy, float dz)
{
    Matrix4x4 m = Matrix4x4::identity();
    m(0, 3) = dx - 0.5f * float(w);
    m(1, 3) = dy - 0.5f * float(h);
    m(2, 3) = dz - 0.5f * float(d);
    return m;
}

size_t lines_with(const Recording_Sink& sink, const std::function<bool(const Vec3&, const Vec3&)>& test)
{
    size_t n = 0;
    const auto& v = sink.batches.at(0).vertices;
    for (size_t i = 0; i + 1 < v.size(); i += 2)
        n += test(v[i].position, v[i + 1].position);
    return n;
}

void menu_metrics(glFont_Kesh& font)
{
    font.set_metrics(false, 256, 256, builtin_menu_font_widths);
}

} // namespace

TEST(Wall_Grid, WallsSeenFromBehindGetNoLines)
{
    // From the front: the back wall faces the eye; the front wall (seen from outside) does not.
    const Matrix4x4 front = view_of_centred_well(10, 20, 1, 0, 9, -31.5f);
    EXPECT_TRUE(wall_faces_viewer(front, {0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(wall_faces_viewer(front, {0, 0, 1}, {0, 0, -1}));
    EXPECT_TRUE(wall_faces_viewer(front, {0, 0, 0}, {1, 0, 0}));
    // A point at the eye faces nothing.
    EXPECT_FALSE(wall_faces_viewer(Matrix4x4::identity(), {0, 0, 0}, {0, 0, 1}));

    Recording_Sink sink;
    emit_wall_grid(sink, front, 10, 20, 1);
    // Lines inside a wall of the plane z = k (its edges are shared with the neighbouring walls).
    auto horizontal_in = [](float k) {
        return [k](const Vec3& a, const Vec3& b) { return a.z == k && b.z == k && a.y == b.y && a.y > 0 && a.y < 20; };
    };
    auto vertical_in = [](float k) {
        return [k](const Vec3& a, const Vec3& b) { return a.z == k && b.z == k && a.x == b.x && a.x > 0 && a.x < 10; };
    };
    // The back wall: 21 rows and 11 columns, of which 19 and 9 lie inside it.
    EXPECT_EQ(lines_with(sink, horizontal_in(0)), 19u);
    EXPECT_EQ(lines_with(sink, vertical_in(0)), 9u);
    EXPECT_EQ(lines_with(sink, horizontal_in(1)), 0u);
    EXPECT_EQ(lines_with(sink, vertical_in(1)), 0u);
}

TEST(Popups, OneFrameTextsLastOneFrameAndTimedOnesFadeAndGo)
{
    Gl_Strings list; // no font: nothing is printed, the lists still run
    show_popup_text({10, 20, 0}, {0, 50, 0}, list, "once", 0.0f);
    show_popup_text({10, 20, 0}, {0, 50, 0}, list, "timed", 0.04f);
    EXPECT_EQ(list.one_frame.size(), 1u);
    ASSERT_EQ(list.timed.size(), 1u);
    EXPECT_EQ(list.timed.front().fade, 1);
    list.draw(640);
    EXPECT_TRUE(list.one_frame.empty());
    EXPECT_NEAR(list.timed.front().position.y, 21.0f, 1e-5f);
    list.draw(640);
    list.draw(640);
    EXPECT_TRUE(list.timed.empty());
}

TEST(Fonts, MenuFontWidthsAndFixedFontMetrics)
{
    glFont_Kesh menu;
    menu_metrics(menu);
    EXPECT_EQ(menu.char_width(' '), 4);
    EXPECT_EQ(menu.char_width('\t'), 56);
    EXPECT_EQ(menu.char_width('\n'), 0);
    EXPECT_EQ(menu.char_width('\r'), 0);
    EXPECT_EQ(menu.char_width(1), 13);
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_EQ(menu.char_width(uint8_t(d)), 9);
    for (int c = 33; c < 256; ++c)
        if (c < 127 || c > 159) {
            EXPECT_GE(menu.char_width(uint8_t(c)), 4);
            EXPECT_LE(menu.char_width(uint8_t(c)), 24);
        }
    EXPECT_EQ(menu.text_width(""), 0);
    EXPECT_EQ(menu.text_width("10"), 18);
    EXPECT_EQ(menu.line_height(), 16);

    glFont_Kesh fixed;
    const uint8_t six = 6;
    fixed.set_metrics(true, 128, 128, &six);
    EXPECT_EQ(fixed.text_width("abcd"), 24);
    EXPECT_EQ(fixed.char_width('W'), 6);
    EXPECT_EQ(fixed.line_height(), 8);
}

TEST(Fonts, WrapIsPerCharacterAndNeverLeavesTheFirstLineEmpty)
{
    glFont_Kesh menu;
    menu_metrics(menu);
    // "0000" is 36 wide: at 20 pixels two digits fit a line.
    const auto wrapped = wrap_text(menu, "0000", 20);
    ASSERT_EQ(wrapped.size(), 4u);
    EXPECT_EQ(wrapped[0].line, 0);
    EXPECT_EQ(wrapped[1].line, 0);
    EXPECT_EQ(wrapped[1].x, 9);
    EXPECT_EQ(wrapped[2].line, 1);
    EXPECT_EQ(wrapped[2].x, 0);
    EXPECT_EQ(wrapped[3].line, 1);
    // Narrower than one glyph: the first stays on the first line, each later one starts a line.
    const auto narrow = wrap_text(menu, "000", 3);
    EXPECT_EQ(narrow[0].line, 0);
    EXPECT_EQ(narrow[1].line, 1);
    EXPECT_EQ(narrow[2].line, 2);
    // A line feed is printed like any character (width 0).
    EXPECT_EQ(wrap_text(menu, "0\n0", 100)[2].line, 0);
}

TEST(Fonts, ExpandBitmapIsLeastSignificantBitFirst)
{
    const uint8_t bits[2] = {0x01, 0x80};
    const std::vector<uint8_t> out = expand_bitmap_1bpp(bits, 2);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0], 0xFF);
    for (int i = 1; i < 15; ++i)
        EXPECT_EQ(out[size_t(i)], 0x00) << i;
    EXPECT_EQ(out[15], 0xFF);
}

TEST(Fonts, BmfontDescriptorsParseAndOutOfRangeCodesAreSkipped)
{
    const char* xml = R"(<?xml version="1.0"?>
<font>
  <info size="20"/>
  <common lineHeight="24" base="19" scaleW="64" scaleH="32" pages="1"/>
  <chars count="3">
    <char id="65" x="8" y="4" width="10" height="12" xoffset="1" yoffset="2" xadvance="11" page="0"/>
    <char id="300" x="1" y="1" width="1" height="1" xoffset="0" yoffset="0" xadvance="5" page="0"/>
    <char id="-1" x="1" y="1" width="1" height="1" xoffset="0" yoffset="0" xadvance="5" page="0"/>
  </chars>
  <kerning first="65" second="65" amount="-2"/>
  <kerning first="65" second="999" amount="7"/>
</font>)";
    TiXmlDocument doc;
    doc.Parse(xml);
    Bmfont_Metrics m;
    ASSERT_TRUE(parse_bmfont(doc, m));
    EXPECT_EQ(m.size, 20);
    EXPECT_EQ(m.line_height, 24);
    ASSERT_EQ(m.glyphs.size(), 256u);
    const Font_Glyph& a = m.glyphs['A'];
    EXPECT_EQ(a.xadvance, 11);
    EXPECT_FLOAT_EQ(a.s0, 8.0f / 64);
    EXPECT_FLOAT_EQ(a.t1, 16.0f / 32);
    EXPECT_EQ(a.qy0, 22);
    EXPECT_EQ(a.qy1, 10);
    EXPECT_EQ(a.qx1, 11);
    ASSERT_EQ(m.kerning.size(), 65536u);
    EXPECT_EQ(m.kerning[65 * 256 + 65], -2);

    // Line height is the info size; char width the glyph's width, text width the advances.
    glFont_Angelscript font;
    font.glyphs = m.glyphs;
    font.size = m.size;
    EXPECT_EQ(font.line_height(), 20);
    EXPECT_EQ(font.char_width('A'), 10);
    EXPECT_EQ(font.text_width("AA"), 22);
    EXPECT_EQ(font.text_width(""), 0);

    // Missing elements leave the font empty.
    for (const char* broken : {"<font><info size='1'/><common/></font>", "<nofont/>",
                               "<font><common/><chars><char id='1'/></chars></font>"}) {
        TiXmlDocument d;
        d.Parse(broken);
        Bmfont_Metrics out;
        EXPECT_FALSE(parse_bmfont(d, out)) << broken;
    }
}

TEST(Heads_Up, LinesStandInTheUpperLeftCornerAndThePauseTextNearTheBottom)
{
    glFont_Kesh menu; // 16 pixels a line
    menu_metrics(menu);
    const std::vector<Heads_Up_Line> lines = heads_up_lines(menu, 1234, 56, 7, false, 1024, 768);
    ASSERT_EQ(lines.size(), 4u);
    // Each line 1.2 line heights below the last, truncated at every step (742 - 19.2 = 722.8).
    const Heads_Up_Line expected[] = {
        {10, 742, "SCORE:1234"}, {10, 722, "LEVEL:56"}, {10, 702, "LINES:7"}, {10, 682, "NEXT :"}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(lines[i].x, expected[i].x);
        EXPECT_EQ(lines[i].y, expected[i].y);
        EXPECT_EQ(lines[i].text, expected[i].text);
    }

    const std::vector<Heads_Up_Line> paused = heads_up_lines(menu, 0, 0, 0, true, 1024, 768);
    ASSERT_EQ(paused.size(), 5u);
    const Heads_Up_Line& pause = paused.back();
    EXPECT_EQ(pause.text, "paused. press PAUSE again to continue...");
    const int width = menu.text_width(pause.text);
    EXPECT_GE(2 * pause.x + width, 1023); // centred, the half pixel dropped
    EXPECT_LE(2 * pause.x + width, 1024);
    EXPECT_EQ(pause.y, 16) << "a line height above the window's bottom, under the menus";
}

// The pause text in windows narrower than it: in lines that keep 10 pixels from each side, each
// centred, stacked one line height apart down to a line height above the bottom, the words all
// there in their order.
TEST(Heads_Up, ThePauseTextWrapsToStayInsideANarrowWindow)
{
    glFont_Kesh menu; // 16 pixels a line
    menu_metrics(menu);
    const std::string text = "paused. press PAUSE again to continue...";
    ASSERT_GT(menu.text_width(text), 200);
    struct Case {
        int32_t width;
        size_t lines;
    };
    for (const Case c : {Case{1024, 1}, Case{menu.text_width(text) + 19, 2}, Case{200, 2}, Case{120, 0}}) {
        SCOPED_TRACE(c.width);
        const std::vector<Heads_Up_Line> all = heads_up_lines(menu, 0, 0, 0, true, c.width, 480);
        const std::vector<Heads_Up_Line> pause(all.begin() + 4, all.end());
        if (c.lines != 0)
            EXPECT_EQ(pause.size(), c.lines);
        else
            EXPECT_GT(pause.size(), 2u);
        std::string joined;
        for (size_t i = 0; i < pause.size(); ++i) {
            const Heads_Up_Line& line = pause[i];
            const int w = menu.text_width(line.text);
            EXPECT_GE(line.x, 10) << line.text;
            EXPECT_LE(line.x + w, c.width - 10) << line.text;
            EXPECT_LE(std::abs(2 * line.x + w - c.width), 1) << "centred: " << line.text;
            EXPECT_EQ(line.y, 16 * static_cast<int>(pause.size() - i)) << line.text;
            joined += (joined.empty() ? "" : " ") + line.text;
        }
        EXPECT_EQ(joined, text);
    }
}

// A popup's text keeps inside the window's sides: one that would run off the right edge moves
// left to end 10 pixels inside it, one wider than the window goes in lines under each other
// whose widest ends there, and one that fits where it is stays there.
TEST(Popups, TextsKeepInsideTheWindowsSides)
{
    glFont_Kesh font; // 16 pixels a line
    menu_metrics(font);
    const std::string bonus = "Silver Cube: +128 Silver Cube: +128 Silver Cube: +128";
    const int bonus_width = font.text_width(bonus);
    struct Case {
        int x, window_width;
        std::string text;
        int first_x;   // where the first line starts; -1: the widest ends 10 pixels inside the right edge
        size_t lines;  // 0: more than two
    };
    const Case cases[] = {
        {100, 1088, bonus, 100, 1},                                 // fits where it is
        {1000, 1088, bonus, 1088 - 10 - bonus_width, 1},            // moved in from the right edge
        {5, 1088, bonus, 5, 1},                                     // left of the margin, inside: kept
        {300, bonus_width + 10, bonus, -1, 2},                      // wider than the room: wrapped
        {300, 160, bonus, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " in " + std::to_string(c.window_width));
        const std::vector<Popup_Line> lines = popup_lines(font, c.x, 400, c.text, c.window_width);
        if (c.lines != 0)
            ASSERT_EQ(lines.size(), c.lines);
        else
            ASSERT_GT(lines.size(), 2u);
        int right = 0;
        for (const Popup_Line& line : lines)
            right = std::max(right, line.x + font.text_width(line.text));
        if (c.first_x >= 0)
            EXPECT_EQ(lines.front().x, c.first_x);
        else
            EXPECT_EQ(right, c.window_width - 10);
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].x, lines.front().x) << "lines start under each other";
            EXPECT_EQ(lines[i].y, 400 - 16 * static_cast<int>(i));
            EXPECT_GE(lines[i].x, 0) << lines[i].text;
            EXPECT_LE(lines[i].x + font.text_width(lines[i].text), c.window_width - 10) << lines[i].text;
            joined += (joined.empty() ? "" : " ") + lines[i].text;
        }
        EXPECT_EQ(joined, c.text);
    }
}

TEST(Previews, QueuedPiecesShrinkAboveTheWellAndTheNameLineKeepsItsEndInView)
{
    struct Scale_Case {
        float y;
        float scale;
    };
    const Scale_Case scales[] = {{20.0f, 1.0f}, {15.0f, 1.0f}, {25.0f, 0.5f}, {29.0f, 0.1f}, {30.0f, 0.0f}, {42.0f, 0.0f}};
    for (const Scale_Case& c : scales) {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(queued_piece_scale(c.y, 20), c.scale, 1e-6f);
    }
    struct Name_Case {
        int32_t text_width, window_width, x;
    };
    const Name_Case names[] = {{0, 640, 10}, {620, 640, 10}, {630, 640, 0}, {1000, 640, -370}, {200000, 640, -99990}};
    for (const Name_Case& c : names) {
        SCOPED_TRACE(c.text_width);
        EXPECT_EQ(name_line_x(c.text_width, c.window_width), c.x);
    }
}

TEST(Sky, ListGivesAtMostSixPicturesUnderData)
{
    TiXmlDocument list;
    list.Parse("<skybox><image file=\"sky/a.jpg\"/><image file=\"b.jpg\"/><image file=\"c.jpg\"/>"
               "<image file=\"d.jpg\"/><image file=\"e.jpg\"/><image file=\"f.jpg\"/>"
               "<image file=\"seventh.jpg\"/></skybox>");
    ASSERT_FALSE(list.Error());
    EXPECT_EQ(sky_picture_names(list), (std::vector<std::string>{"data/sky/a.jpg", "data/b.jpg", "data/c.jpg",
                                                                  "data/d.jpg", "data/e.jpg", "data/f.jpg"}));
    TiXmlDocument other;
    other.Parse("<files><image file=\"x.jpg\"/></files>");
    EXPECT_TRUE(sky_picture_names(other).empty());
}

// The landed pieces go before the walls only where the picture cannot change: every landed
// cube opaque and inside the well's box, back faces culled, the walls drawn. One row per
// reason to keep the old order.
TEST(Playfield_Order, LandedPiecesGoFirstOnlyWhenOpaqueAndInsideTheBox)
{
    struct Order_Case {
        const char* name;
        std::function<void(Well_Fixture&, Player_Profile&, bool& culling)> change;
        bool first;
    };
    const Order_Case cases[] = {
        {"opaque cubes inside", [](Well_Fixture&, Player_Profile&, bool&) {}, true},
        {"no culling: near walls are drawn", [](Well_Fixture&, Player_Profile&, bool& c) { c = false; }, false},
        {"no walls", [](Well_Fixture&, Player_Profile& p, bool&) { p.draw_well_walls = 0; }, false},
        {"boxes style (textured)", [](Well_Fixture&, Player_Profile& p, bool&) { p.block_style = 2; }, false},
        {"a clearing cube", [](Well_Fixture& w, Player_Profile&, bool&) { w.piece('a').cubes[0].clearing = 1; },
         false},
        {"a shrunk piece", [](Well_Fixture& w, Player_Profile&, bool&) { w.piece('a').scale = 0.9f; }, false},
        {"a shrunk cube", [](Well_Fixture& w, Player_Profile&, bool&) { w.piece('b').cubes[1].scale = 0.5f; },
         false},
        {"a turning piece", [](Well_Fixture& w, Player_Profile&, bool&) { w.piece('b').display_angles.y = 3; },
         false},
        {"moving in the 3D style",
         [](Well_Fixture& w, Player_Profile&, bool&) {
             w.field.game_profile.overall_style = style_3d;
             w.piece('a').landed = 0;
         },
         false},
        {"at rest in the 3D style",
         [](Well_Fixture& w, Player_Profile&, bool&) { w.field.game_profile.overall_style = style_3d; }, true},
        {"above the top", [](Well_Fixture& w, Player_Profile&, bool&) { w.piece('a').display_position.y = 5; },
         false},
        {"left of the well", [](Well_Fixture& w, Player_Profile&, bool&) { w.piece('b').display_position.x = -1; },
         false},
        {"in front of the well", [](Well_Fixture& w, Player_Profile&, bool&) { w.piece('a').display_position.z = 1; },
         false},
    };
    for (const Order_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture well({"....", "a...", "aabb"});
        Player_Profile profile;
        profile.set_defaults();
        bool culling = true;
        c.change(well, profile, culling);
        EXPECT_EQ(landed_pieces_hide_walls(well.field, profile, culling), c.first);
    }
}
