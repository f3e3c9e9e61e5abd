// The statistics panel and the live ranking table.
#include "gui/Stats_Panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "base/Shared_Helpers.h"
#include "settings/Player_Profile.h"
#include "gui/Glm_Widget.h"
#include "gui/Gui_Draw.h"
#include "render/glFont.h"

namespace {

constexpr size_t graph_width = 200; // rates shown, one pixel each

// The graph's lines with their colours, sent as one array: the same vertices and colours as
// one GL_LINES block with a colour change before each series.
struct Graph_Lines {
    std::vector<float> xy, rgba;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    void set_colour(float r, float g, float b, float a)
    {
        colour[0] = r, colour[1] = g, colour[2] = b, colour[3] = a;
    }
    void vertex(float x, float y)
    {
        xy.push_back(x);
        xy.push_back(y);
        rgba.insert(rgba.end(), colour, colour + 4);
    }
    void draw() const
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, xy.data());
        glColorPointer(4, GL_FLOAT, 0, rgba.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(xy.size() / 2));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // The block would leave its last colour current.
        glColor4fv(colour);
    }
};

void graph_series(Graph_Lines& lines, const std::vector<float>& series, size_t first, size_t n, int left, int base)
{
    for (size_t j = first; j < n && j < series.size(); ++j) {
        const float x = static_cast<float>(left + static_cast<int>(j - first));
        lines.vertex(x, base + series[j - 1]);
        lines.vertex(x + 1, base + series[j]);
    }
}

void print_centred(glFont& font, int centre, int y, const std::string& text)
{
    font.print(centre - font.text_width(text) / 2, y, text);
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
    return static_cast<int32_t>(60.0 * level / (time + 0.01));
}

size_t stats_graph_first(size_t n)
{
    return n > graph_width ? n - graph_width : 1;
}

void draw_game_stats_panel(const Game_Stats& stats, const Stats_Panel_View& view)
{
    if (!view.menu_font || !view.big_font || !view.colors)
        return;
    glFont& menu = *view.menu_font;
    glFont& big = *view.big_font;
    const Score_Record& record = stats.record;
    const int L = view.width - 220;
    const int T = view.height - 10;
    const int lh = menu.line_height();
    const int LH = lh + 1;

    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.3f);
    glBegin(GL_POLYGON);
    emit_rounded_rect(gl_gui_draw(), L - 10, T - 175, L + 210, T, 10, 10);
    glEnd();
    glEnable(GL_TEXTURE_2D);

    const int32_t bpm = stats_pieces_per_minute(record.level, record.time);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, big.texture);
    const int y0 = T - 1 - big.line_height();
    big.print(L + 15, y0, stats_time_text(record.time));
    glBindTexture(GL_TEXTURE_2D, menu.texture);

    const int y1 = y0 - 2 - lh;
    menu.print(L + 20, y1, "avg. bpm:");
    menu.print(L + 106, y1, to_string(bpm));
    const int y2 = y1 - LH;
    menu.print(L + 20, y2, "squares:");
    menu.print(L + 106, y2, "4x4: " + to_string(record.squares_4x4.count));
    const int y3 = y2 - LH;
    menu.print(L + 106, y3, "4x8: " + to_string(record.squares_4x8.count));
    const int y4 = y3 - LH;
    menu.print(L + 106, y4, "8x8: " + to_string(record.squares_8x8.count));
    const int B = y4 - LH;

    glDisable(GL_TEXTURE_2D);
    // The axes in the current colour, white.
    Graph_Lines lines;
    lines.vertex(L, B);
    lines.vertex(L + 200, B);
    lines.vertex(L, B);
    lines.vertex(L, B + 100);
    const Piece_Rate& rates = stats.rates;
    const size_t n = rates.raw.size();
    const size_t first = stats_graph_first(n);
    lines.set_colour(0.0f, 1.0f, 0.0f, 0.3f);
    graph_series(lines, rates.raw, first, n, L, B);
    lines.set_colour(0.0f, 0.0f, 1.0f, 0.6f);
    graph_series(lines, rates.means, first, n, L, B);
    lines.set_colour(1.0f, 0.0f, 0.0f, 0.8f);
    graph_series(lines, rates.smoothed, first, n, L, B);
    lines.set_colour(1.0f, 0.0f, 0.0f, 1.0f);
    lines.vertex(L, B);
    lines.vertex(L, B + bpm);
    lines.draw();

    glBegin(GL_QUADS);
    for (int i = 1; i <= 9; ++i) {
        const float x0 = static_cast<float>(L + 1 + 20 * (i - 1));
        float* colour = view.colors->rgba[i % 7 + 1];
        colour[3] = 0.6f;
        glColor4fv(colour);
        const Score_Count& clears = record.clear_statistics[i];
        if (clears.count == 0)
            continue;
        const float top = B + 4.0f * clears.count;
        glVertex2f(x0, B); glVertex2f(x0 + 18, B); glVertex2f(x0 + 18, top); glVertex2f(x0, top);
        const float points = B + 0.1f * clears.points;
        glVertex2f(x0 + 5, B); glVertex2f(x0 + 13, B); glVertex2f(x0 + 13, points); glVertex2f(x0 + 5, points);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (int i = 1; i <= 9; ++i) {
        const int c = L + 10 + 20 * (i - 1);
        print_centred(menu, c, B - 14, to_string(i + 1));
        if (record.clear_statistics[i].count != 0)
            print_centred(menu, c, B + 2, to_string(record.clear_statistics[i].count));
    }

    draw_live_ranking(stats, view, L, B - 60);
}

void draw_live_ranking(const Game_Stats& stats, const Stats_Panel_View& view, int x, int y)
{
    if (!view.stored || !view.menu_font)
        return;
    const std::vector<Live_Ranking_Row> rows = live_ranking_rows(stats, *view.stored);
    if (rows.empty())
        return;
    glFont& font = *view.menu_font;
    const int step = font.line_height() + 1;
    const int w1 = font.text_width("999.");
    const int w2 = font.text_width("W");
    // The widest name seen so far; never narrows, so the value column stays put.
    static int widest_name = 0;
    for (const Live_Ranking_Row& row : rows) {
        if (row.live)
            glColor3f(1.0f, 0.0f, 0.0f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        const std::string name = row.name ? std::string(row.name, strnlen(row.name, score_name_size)) : "";
        widest_name = std::max(widest_name, font.text_width(name));
        font.print(x, y, to_string(row.index + 1) + ".");
        font.print(x + w1 + 2, y, name);
        font.print(x + w1 + 2 + widest_name + w2, y, to_string(row.value));
        y -= step;
    }
}
