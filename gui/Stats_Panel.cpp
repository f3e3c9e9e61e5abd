// The statistics panel and the live ranking table.
#include "gui/Stats_Panel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Shared_Helpers.h"
#include "settings/Player_Profile.h"
#include "gui/Glm_Widget.h"
#include "gui/Gui_Draw.h"
#include "render/glFont.h"

namespace {

// The graph's width in pixels: at most 200 segments are drawn, and the x axis drawn in
// draw_rate_graph is 200 long to match.
constexpr size_t graph_width = 200; // rates shown, one pixel each

// Separate line segments (point pairs) in one colour (its alpha times `alpha`), sent at once.
void draw_lines(Gui_Draw& gfx, const std::vector<float>& xy, const float colour[4], float alpha)
{
    if (xy.empty())
        return;
    gfx.color(colour[0], colour[1], colour[2], colour[3] * alpha);
    // Each x, y pair is one vertex, and all of them go out as one batch starting at vertex 0,
    // which the lines primitive pairs into segments.
    const int first = 0, count = static_cast<int>(xy.size() / 2);
    gfx.primitives(Gui_Primitive::lines, xy.data(), &first, &count, 1);
}

// One series of the rate graph: segments j - 1 to j, one pixel apart.
std::vector<float> series_lines(const std::vector<float>& series, size_t first, size_t n, int left, int base)
{
    std::vector<float> xy;
    // Starting at first (at least 1, from stats_graph_first) keeps j - 1 in range; the size check
    // stops at the shorter of n and this series, so a shorter series draws fewer segments.
    for (size_t j = first; j < n && j < series.size(); ++j) {
        const float x = static_cast<float>(left + static_cast<int>(j - first));
        xy.insert(xy.end(), {x, base + series[j - 1], x + 1, base + series[j]});
    }
    return xy;
}

// The axes, the raw, mean and smoothed rates and the bar of the average rate; the bar's red
// stays the current colour.
void draw_rate_graph(Gui_Draw& gfx, const Piece_Rate& rates, int left, int base, int bpm, float alpha)
{
    const float l = static_cast<float>(left), b = static_cast<float>(base);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f}, raw[4] = {0.0f, 1.0f, 0.0f, 0.3f};
    const float means[4] = {0.0f, 0.0f, 1.0f, 0.6f}, smoothed[4] = {1.0f, 0.0f, 0.0f, 0.8f};
    const float average[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Two axes from the origin (left, base): the x axis 200 pixels to the right, the y axis 100
    // pixels up.
    draw_lines(gfx, {l, b, l + 200.0f, b, l, b, l, b + 100.0f}, white, alpha);
    const size_t n = rates.raw.size();
    const size_t first = stats_graph_first(n);
    draw_lines(gfx, series_lines(rates.raw, first, n, left, base), raw, alpha);
    draw_lines(gfx, series_lines(rates.means, first, n, left, base), means, alpha);
    draw_lines(gfx, series_lines(rates.smoothed, first, n, left, base), smoothed, alpha);
    draw_lines(gfx, {l, b, l, b + static_cast<float>(bpm)}, average, alpha);
}

// The bars of the clears by size (count, and points in the narrow inner bar) in the colour
// table's colours, whose alpha they set, with their sizes under and counts over them.
void draw_clear_bars(Gui_Draw& gfx, glFont& font, const Score_Record& record, Profile_Colors& colors, int left,
                     int base, float alpha)
{
    const float b = static_cast<float>(base);
    for (int i = 1; i <= 9; ++i) {
        const float x0 = static_cast<float>(left + 1 + 20 * (i - 1));
        // The entry is i % 7 + 1, so the nine sizes cycle through the table: i = 1 takes entry 2,
        // i = 6 takes entry 7, i = 7 takes entry 1, i = 8 takes entry 2 again.
        float* colour = colors.rgba[i % 7 + 1];
        // The alpha is written into the profile's table before the empty check, so every entry
        // picked here ends at 0.6, even for sizes never cleared.
        colour[3] = 0.6f;
        const Score_Count& clears = record.clear_statistics[i];
        if (clears.count == 0)
            continue;
        gfx.color(colour[0], colour[1], colour[2], colour[3] * alpha);
        // Outer bar 4 pixels per clear, inner bar 0.1 pixel per point: 3 clears worth 250 points
        // give an outer bar 12 high and an inner bar 25 high.
        const float top = b + 4.0f * clears.count, points = b + 0.1f * clears.points;
        const std::array<float, 16> xy{x0, b, x0 + 18, b, x0 + 18, top, x0, top,
                                       x0 + 5, b, x0 + 13, b, x0 + 13, points, x0 + 5, points};
        gfx.begin(Gui_Primitive::quads);
        for (size_t k = 0; k < xy.size(); k += 2)
            gfx.vertex(xy[k], xy[k + 1]);
        gfx.end();
    }
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, alpha);
    for (int i = 1; i <= 9; ++i) {
        const int c = left + 10 + 20 * (i - 1);
        // Each label is centred on its bar's middle, x0 + 9, by subtracting half its width; the
        // sizes printed are i + 1, so 2 to 10.
        gfx.print(font, c - font.text_width(to_string(i + 1)) / 2, base - 14, to_string(i + 1));
        const std::string count = to_string(record.clear_statistics[i].count);
        if (record.clear_statistics[i].count != 0)
            gfx.print(font, c - font.text_width(count) / 2, base + 2, count);
    }
}

} // namespace

std::string stats_time_text(int32_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%03d:%02d", seconds / 60, seconds % 60);
    return text;
}

int32_t stats_pieces_per_minute(int32_t level, int32_t time)
{
    // The 0.01 keeps a zero time from dividing by zero: level 30 at time 0 gives 180000; at time
    // 60 it gives 1800 / 60.01 = 29.99, truncated to 29.
    return static_cast<int32_t>(60.0 * level / (time + 0.01));
}

size_t stats_graph_first(size_t n)
{
    // With 250 rates, first is 50 and segments 50 to 249 give the last 200; with 10, first is 1
    // and 9 segments are drawn; it is never 0, so j - 1 stays valid.
    return n > graph_width ? n - graph_width : 1;
}

void Stats_Panel::draw(const Game_Stats& stats, const Stats_Panel_View& view)
{
    // Any missing font, colour table or drawing interface makes the panel draw nothing.
    if (!view.menu_font || !view.big_font || !view.colors || !view.gfx)
        return;
    Gui_Draw& gfx = *view.gfx;
    glFont& menu = *view.menu_font;
    glFont& big = *view.big_font;
    const Score_Record& record = stats.record;
    // The content starts 220 pixels from the right edge and 10 below the top; y grows upwards, so
    // each line further down has a smaller y.
    const int L = view.width - 220;
    const int T = view.height - 10;
    const int lh = menu.line_height();
    const int LH = lh + 1;
    const float a = view.alpha;

    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, 0.3f * a);
    gfx.begin(Gui_Primitive::polygon);
    emit_rounded_rect(gfx, L - 10, T - 175, L + 210, T, 10, 10);
    gfx.end();
    gfx.texturing(true);

    const int32_t bpm = stats_pieces_per_minute(record.level, record.time);
    gfx.color(1.0f, 1.0f, 1.0f, a);
    gfx.switch_font(big);
    const int y0 = T - 1 - big.line_height();
    gfx.print(big, L + 15, y0, stats_time_text(record.time));
    gfx.switch_font(menu);

    const int y1 = y0 - 2 - lh;
    gfx.print(menu, L + 20, y1, "avg. bpm:");
    gfx.print(menu, L + 106, y1, to_string(bpm));
    const int y2 = y1 - LH;
    gfx.print(menu, L + 20, y2, "squares:");
    gfx.print(menu, L + 106, y2, "4x4: " + to_string(record.squares_4x4.count));
    const int y3 = y2 - LH;
    gfx.print(menu, L + 106, y3, "4x8: " + to_string(record.squares_4x8.count));
    const int y4 = y3 - LH;
    gfx.print(menu, L + 106, y4, "8x8: " + to_string(record.squares_8x8.count));
    // B, one line below the last squares line, is the common base of the rate graph, the clear
    // bars and, 60 below it, the ranking table.
    const int B = y4 - LH;

    gfx.texturing(false);
    draw_rate_graph(gfx, stats.rates, L, B, bpm, a);
    draw_clear_bars(gfx, menu, record, *view.colors, L, B, a);
    draw_live_ranking(stats, view, L, B - 60);
}

void Stats_Panel::draw_live_ranking(const Game_Stats& stats, const Stats_Panel_View& view, int x, int y)
{
    if (!view.stored || !view.menu_font || !view.gfx)
        return;
    const std::vector<Live_Ranking_Row> rows = live_ranking_rows(stats, *view.stored);
    if (rows.empty())
        return;
    Gui_Draw& gfx = *view.gfx;
    glFont& font = *view.menu_font;
    const int step = font.line_height() + 1;
    // The rank column is as wide as "999.", so ranks up to three digits keep the names aligned;
    // the width of "W" is the gap before the values.
    const int w1 = font.text_width("999.");
    const int w2 = font.text_width("W");
    for (const Live_Ranking_Row& row : rows) {
        if (row.live)
            gfx.color(1.0f, 0.0f, 0.0f, view.alpha);
        else
            gfx.color(1.0f, 1.0f, 1.0f, view.alpha);
        // strnlen reads at most score_name_size characters, so a name filling its field without a
        // terminator still gives a bounded string; a null name prints as empty.
        const std::string name = row.name ? std::string(row.name, strnlen(row.name, score_name_size)) : "";
        // Never narrower within a game, so the value column stays put.
        widest_name_ = std::max(widest_name_, font.text_width(name));
        gfx.print(font, x, y, to_string(row.index + 1) + ".");
        gfx.print(font, x + w1 + 2, y, name);
        // Because widest_name_ grows before this row prints, a longer name moves its own and later
        // values right, while rows already printed this frame keep the narrower column until the
        // next draw.
        gfx.print(font, x + w1 + 2 + widest_name_ + w2, y, to_string(row.value));
        y -= step;
    }
}
