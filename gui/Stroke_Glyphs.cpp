// The stroke font's glyphs: each an outline of polylines on a small grid (x 0 to 4, baseline 0,
// capitals 6 high, descenders to -2), turned into the glyph table.
#include "gui/Stroke_Glyphs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

// One grid unit in glyph units (where 1 is the glyph width), and the advance: a glyph 4 units
// wide and a gap of 1.
constexpr float unit = 0.1f;
// Every glyph advances the pen by 5 grid units, 0.5 of the glyph width, whatever its drawn extent.
constexpr float advance = 5.0f * unit;

// The glyphs' outlines, by character code.
const std::pair<uint16_t, const char*> outline_table[] = {
    {' ', ""},
    {'!', "2,6 2,2|2,0.5 2,0"},
    {'"', "1,6 1,4.5|3,6 3,4.5"},
    {'#', "1,0 1.5,6|2.5,0 3,6|0,2 4,2|0,4 4,4"},
    {'$', "4,5 3,5.5 1,5.5 0,4.5 0,3.5 1,3 3,3 4,2.5 4,1.5 3,0.5 1,0.5 0,1|2,6 2,0"},
    {'%', "0,0 4,6|0,6 1,6 1,5 0,5 0,6|3,1 4,1 4,0 3,0 3,1"},
    {'&', "4,0 1,4 1,5 2,6 3,5 3,4 0,2 0,1 1,0 2,0 4,2"},
    {'\'', "2,6 2,4.5"},
    {'(', "3,6 2,5 1.5,3 2,1 3,0"},
    {')', "1,6 2,5 2.5,3 2,1 1,0"},
    {'*', "2,5 2,1|0.5,4 3.5,2|0.5,2 3.5,4"},
    {'+', "2,5 2,1|0,3 4,3"},
    {',', "2,0.5 2,0 1,-1"},
    {'-', "0.5,3 3.5,3"},
    {'.', "2,0.5 2,0"},
    {'/', "0,0 4,6"},
    {'0', "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|0,1 4,5"},
    {'1', "1,5 2,6 2,0|1,0 3,0"},
    {'2', "0,5 1,6 3,6 4,5 4,4 0,0 4,0"},
    {'3', "0,6 4,6 2,3.5 3,3.5 4,2.5 4,1 3,0 1,0 0,1"},
    {'4', "3,0 3,6 0,2 4,2"},
    {'5', "4,6 0,6 0,3.5 3,3.5 4,2.5 4,1 3,0 0,0"},
    {'6', "3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2.5 3,3.5 0,3.5"},
    {'7', "0,6 4,6 1.5,0"},
    {'8', "1,3.5 0,4.5 0,5 1,6 3,6 4,5 4,4.5 3,3.5 1,3.5 0,2.5 0,1 1,0 3,0 4,1 4,2.5 3,3.5"},
    {'9', "4,2.5 1,2.5 0,3.5 0,5 1,6 3,6 4,5 4,1 3,0 1,0"},
    {':', "2,4 2,3.5|2,0.5 2,0"},
    {';', "2,4 2,3.5|2,0.5 2,0 1,-1"},
    {'<', "4,5 0,3 4,1"},
    {'=', "0,4 4,4|0,2 4,2"},
    {'>', "0,5 4,3 0,1"},
    {'?', "0,5 1,6 3,6 4,5 4,4 2,3 2,2|2,0.5 2,0"},
    {'@', "3,2 3,4 1.5,4 1,3 1.5,2 3,2 4,3 4,5 3,6 1,6 0,5 0,1 1,0 4,0"},
    {'A', "0,0 0,4 2,6 4,4 4,0|0,3 4,3"},
    {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3|3,3 4,2 4,1 3,0 0,0"},
    {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
    {'F', "0,0 0,6 4,6|0,3 3,3"},
    {'G', "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "1,0 3,0|2,0 2,6|1,6 3,6"},
    {'J', "0,1 1,0 2,0 3,1 3,6|1,6 4,6"},
    {'K', "0,0 0,6|4,6 0,2|1.5,3.5 4,0"},
    {'L', "0,6 0,0 4,0"},
    {'M', "0,0 0,6 2,3 4,6 4,0"},
    {'N', "0,0 0,6 4,0 4,6"},
    {'O', "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0"},
    {'P', "0,0 0,6 3,6 4,5 4,4 3,3 0,3"},
    {'Q', "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|2.5,1.5 4,-0.5"},
    {'R', "0,0 0,6 3,6 4,5 4,4 3,3 0,3|2,3 4,0"},
    {'S', "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1"},
    {'T', "0,6 4,6|2,6 2,0"},
    {'U', "0,6 0,1 1,0 3,0 4,1 4,6"},
    {'V', "0,6 2,0 4,6"},
    {'W', "0,6 1,0 2,4 3,0 4,6"},
    {'X', "0,0 4,6|0,6 4,0"},
    {'Y', "0,6 2,3 4,6|2,3 2,0"},
    {'Z', "0,6 4,6 0,0 4,0"},
    {'[', "3,6 1.5,6 1.5,0 3,0"},
    {'\\', "0,6 4,0"},
    {']', "1,6 2.5,6 2.5,0 1,0"},
    {'^', "1,4.5 2,6 3,4.5"},
    {'_', "0,-1 4,-1"},
    {'`', "1.5,6 2.5,5"},
    {'a', "0.5,4 3,4 4,3 4,0|4,2 1,2 0,1.5 0,0.5 1,0 3,0 4,1"},
    {'b', "0,6 0,0 3,0 4,1 4,3 3,4 0,4"},
    {'c', "4,4 1,4 0,3 0,1 1,0 4,0"},
    {'d', "4,6 4,0 1,0 0,1 0,3 1,4 4,4"},
    {'e', "0,2 4,2 4,3 3,4 1,4 0,3 0,1 1,0 4,0"},
    {'f', "4,6 2.5,6 1.5,5 1.5,0|0,4 3,4"},
    {'g', "4,4 4,-1 3,-2 1,-2|4,1 3,0 1,0 0,1 0,3 1,4 4,4"},
    {'h', "0,6 0,0|0,3 1,4 3,4 4,3 4,0"},
    {'i', "2,4 2,0|2,5.5 2,5"},
    {'j', "3,4 3,-1 2,-2 1,-2|3,5.5 3,5"},
    {'k', "0,6 0,0|3.5,4 0,1.5|1.2,2.3 4,0"},
    {'l', "1.5,6 1.5,1 2.5,0"},
    {'m', "0,0 0,4|0,3 1,4 2,3 2,0|2,3 3,4 4,3 4,0"},
    {'n', "0,0 0,4|0,3 1,4 3,4 4,3 4,0"},
    {'o', "1,0 0,1 0,3 1,4 3,4 4,3 4,1 3,0 1,0"},
    {'p', "0,-2 0,4 3,4 4,3 4,1 3,0 0,0"},
    {'q', "4,-2 4,4 1,4 0,3 0,1 1,0 4,0"},
    {'r', "0,0 0,4|0,2.5 1.5,4 3.5,4"},
    {'s', "4,4 1,4 0,3 1,2 3,2 4,1 3,0 0,0"},
    {'t', "1.5,6 1.5,1 2.5,0 3.5,0|0,4 3,4"},
    {'u', "0,4 0,1 1,0 3,0 4,1|4,4 4,0"},
    {'v', "0,4 2,0 4,4"},
    {'w', "0,4 1,0 2,3 3,0 4,4"},
    {'x', "0,0 4,4|0,4 4,0"},
    {'y', "0,4 2,0|4,4 1,-2"},
    {'z', "0,4 4,4 0,0 4,0"},
    {'{', "3,6 2,5.5 2,3.5 1,3 2,2.5 2,0.5 3,0"},
    {'|', "2,6 2,-1"},
    {'}', "1,6 2,5.5 2,3.5 3,3 2,2.5 2,0.5 1,0"},
    {'~', "0,3 1,4 3,3 4,4"},
    {127, "0,0 4,0 4,6 0,6 0,0"},
};

const std::vector<std::pair<uint16_t, const char*>>& outlines()
{
    // Copied into a vector once, on the first call; later calls return the same table.
    static const std::vector<std::pair<uint16_t, const char*>> table(std::begin(outline_table),
                                                                     std::end(outline_table));
    return table;
}

// A grid value times 0.1 gives glyph units, and times 32768 the 16-bit fixed point, truncated
// toward zero: 4 gives 13107, -2 gives -6553. Grid values of 10 or more do not fit int16_t.
int16_t to_glyph_units(float grid) { return static_cast<int16_t>(grid * unit * 32768.0f); }

} // namespace

const Stroke_Glyph* Stroke_Glyph_Table::find(uint16_t code) const
{
    // lower_bound needs the glyphs sorted by code, which make_stroke_table guarantees; with
    // duplicate codes the one found is whichever the unstable sort put first.
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                     [](const Stroke_Glyph& g, uint16_t c) { return g.code < c; });
    // A code between table entries lands on the next higher glyph, so the code check returns null
    // for it.
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

Stroke_Glyph_Table make_stroke_table(const std::vector<std::pair<uint16_t, const char*>>& list)
{
    Stroke_Glyph_Table table;
    for (const auto& [code, outline] : list) {
        // A glyph with an empty outline keeps zero bounds and no strokes but still has the full
        // advance, so it spaces text.
        Stroke_Glyph glyph{0.0f, 0.0f, 0.0f, 0.0f, advance, code, {}};
        // The extremes start far out so the first point sets them; they stay in grid units and are
        // scaled to glyph units only after all strokes are read.
        float lo_x = 1e9f, lo_y = 1e9f, hi_x = -1e9f, hi_y = -1e9f;
        const std::string text(outline);
        size_t start = 0;
        while (start < text.size()) {
            // Each '|' separates polylines; the last part runs to the end of the text.
            size_t end = text.find('|', start);
            if (end == std::string::npos)
                end = text.size();
            Stroke stroke{Gui_Primitive::line_strip, {}};
            const std::string part = text.substr(start, end - start);
            const char* p = part.c_str();
            float gx = 0.0f, gy = 0.0f;
            int used = 0;
            // %n stores how many characters the pair used, so p can step past it; parsing stops at
            // the first text that is not an x,y pair, including the end of the part. For "1,0 3,0"
            // the points become (3276, 0) and (9830, 0).
            while (std::sscanf(p, " %f,%f%n", &gx, &gy, &used) == 2) {
                stroke.points.push_back(to_glyph_units(gx));
                stroke.points.push_back(to_glyph_units(gy));
                lo_x = std::min(lo_x, gx), hi_x = std::max(hi_x, gx);
                lo_y = std::min(lo_y, gy), hi_y = std::max(hi_y, gy);
                p += used;
            }
            // A single point (a dot) is drawn as a point.
            if (stroke.points.size() == 2)
                stroke.mode = Gui_Primitive::points;
            // Empty parts, as from "||" or a leading '|', add no stroke.
            if (!stroke.points.empty())
                glyph.strokes.push_back(std::move(stroke));
            // After the last part, end is text.size(), so start passes the size and the loop ends;
            // a trailing '|' leaves start at the size and ends it the same way.
            start = end + 1;
        }
        if (!glyph.strokes.empty()) {
            // Bounds are in glyph units: an outline of just "1,0 3,0" gives left 0.1, right 0.3,
            // and bottom and top 0.
            glyph.left = lo_x * unit;
            glyph.right = hi_x * unit;
            glyph.bottom = lo_y * unit;
            glyph.top = hi_y * unit;
        }
        table.glyphs.push_back(std::move(glyph));
    }
    // The sort puts the glyphs in code order whatever order the list had, which find relies on.
    std::sort(table.glyphs.begin(), table.glyphs.end(),
              [](const Stroke_Glyph& a, const Stroke_Glyph& b) { return a.code < b.code; });
    return table;
}

const Stroke_Glyph_Table& stroke_glyphs()
{
    // Parsed once, on the first call; the static then serves every later lookup.
    static const Stroke_Glyph_Table table = make_stroke_table(outlines());
    return table;
}
