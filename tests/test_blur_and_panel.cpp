// The blur texture's logic and the statistics panel without OpenGL: texture sizes, the ageing
// and removal of pulses, the layers' texture coordinates, the time text, the piece rate, the rate
// graph's window and the panel drawn through a recording draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Gui_Recorder.h"
#include "settings/Player_Profile.h"
#include "gui/Stats_Panel.h"
#include "render/BlurTexture.h"

// The table fixes the rule from both sides: 512x512 keeps 512 while 1024x768 already gives 2048. A
// smaller window never shrinks the current size (320x200 stays 512, and 800x600 stays 2048 from
// 2048). One side alone can decide it, as 513x1 gives 1024 and 600x2560 gives 4096.
TEST(Blur, TextureSizeGrowsToThePowerOfTwoAboveTheWindow)
{
    struct Case { int current, w, h, size; };
    const Case cases[] = {
        {512, 512, 512, 512}, {512, 320, 200, 512}, {512, 800, 600, 1024}, {512, 1024, 768, 2048},
        {512, 1088, 836, 2048}, {512, 1920, 1080, 2048}, {512, 600, 2560, 4096}, {2048, 800, 600, 2048},
        {512, 513, 1, 1024},
    };
    for (const Case& c : cases) {
        // Each failing expectation is tagged with the window size, since every case in the loop
        // reports from the same place.
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(blur_texture_size(c.current, c.w, c.h), c.size);
    }
}

TEST(Blur, PulsesWaitAgeFadeAndLeaveFromTheEndOnly)
{
    struct Case {
        const char* name;
        std::vector<Blur_Pulse> before;
        int steps;
        std::vector<Blur_Pulse> after; // compared by delay, alpha and time left
    };
    // Sets only the four fields the cases vary; kind and speed keep their defaults.
    auto pulse = [](float alpha, float delay, float fade, float time_left) {
        Blur_Pulse p;
        p.alpha = alpha;
        p.delay = delay;
        p.fade_rate = fade;
        p.time_left = time_left;
        return p;
    };
    // The last two cases fix the removal order: spent pulses are dropped only while they sit at
    // the back of the list. A spent pulse below a live one survives every step, while two spent
    // pulses at the back both go in a single update.
    const Case cases[] = {
        {"the delay counts down first", {pulse(1, 0.05f, 1, 1)}, 2, {pulse(1, 0.01f, 1, 1)}},
        {"then time and alpha", {pulse(1, 0, 2, 1)}, 1, {pulse(0.96f, 0, 2, 0.98f)}},
        {"unlimited stays", {pulse(1, 0, 0, -1)}, 100, {pulse(1, 0, 0, -1)}},
        {"unlimited fades", {pulse(1, 0, 1, -1)}, 10, {pulse(0.8f, 0, 1, -1)}},
        {"run out: removed a step later", {pulse(1, 0, 0, 0.02f)}, 2, {}},
        {"faded out: removed", {pulse(0.01f, 0, 1, -1)}, 2, {}},
        {"a spent pulse under a live one stays", {pulse(0, 0, 0, -1), pulse(1, 0, 0, -1)}, 3,
         {pulse(0, 0, 0, -1), pulse(1, 0, 0, -1)}},
        {"spent pulses leave from the end down", {pulse(1, 0, 0, -1), pulse(0, 0, 0, -1), pulse(0, 0, 0, 0.5f)}, 1,
         {pulse(1, 0, 0, -1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh BlurTexture for each case, so pulses from one case never reach the next.
        BlurTexture blur;
        blur.pulses = c.before;
        for (int i = 0; i < c.steps; ++i)
            blur.update();
        // ASSERT rather than EXPECT: on a size mismatch the indexed loop below would read past the
        // end of the shorter vector, so the whole test stops instead.
        ASSERT_EQ(blur.pulses.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            // The tolerance absorbs the float rounding of repeated 0.02 steps.
            EXPECT_NEAR(blur.pulses[i].delay, c.after[i].delay, 1e-5);
            EXPECT_NEAR(blur.pulses[i].alpha, c.after[i].alpha, 1e-5);
            EXPECT_NEAR(blur.pulses[i].time_left, c.after[i].time_left, 1e-5);
        }
    }
}

TEST(Blur, EachKindLaysItsOwnTextureCoordinates)
{
    struct Case { uint32_t kind; bool drawn; bool rotated; float s[4]; float t[4]; };
    const float z = 0.1f; // speed 5 x 0.02
    // Kinds 1 and 3 inset every edge by z, and kind 2 shortens only the upper end of t. Kind 3 is
    // also rotated, and kinds 4 and 7 are not drawn. Kind 8 lays the same full quad as kind 0.
    const Case cases[] = {
        {0, true, false, {0, 1, 1, 0}, {0, 0, 1, 1}},
        {1, true, false, {z, 1 - z, 1 - z, z}, {z, z, 1 - z, 1 - z}},
        {2, true, false, {0, 1, 1, 0}, {0, 0, 1 - z, 1 - z}},
        {3, true, true, {z, 1 - z, 1 - z, z}, {z, z, 1 - z, 1 - z}},
        {4, false, false, {}, {}},
        {7, false, false, {}, {}},
        {8, true, false, {0, 1, 1, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Blur_Pulse pulse;
        pulse.kind = c.kind;
        pulse.speed = 5.0f;
        const Blur_Layer layer = blur_layer(pulse);
        EXPECT_EQ(layer.drawn, c.drawn);
        EXPECT_EQ(layer.rotated, c.rotated);
        // The coordinates of an undrawn layer are not checked, so the empty arrays in those cases
        // carry no meaning.
        for (int i = 0; i < 4 && c.drawn; ++i) {
            EXPECT_NEAR(layer.s[i], c.s[i], 1e-6) << i;
            EXPECT_NEAR(layer.t[i], c.t[i], 1e-6) << i;
        }
    }
}

TEST(Stats_Panel, TimeTextAndPieceRate)
{
    struct Time_Case { int32_t seconds; const char* text; };
    // Minutes are padded to three digits and grow past them: 6000 s is "100:00" and 60000 s is
    // "1000:00".
    const Time_Case times[] = {{0, "000:00"}, {75, "001:15"}, {3599, "059:59"}, {6000, "100:00"}, {60000, "1000:00"}};
    for (const Time_Case& c : times)
        EXPECT_EQ(stats_time_text(c.seconds), c.text) << c.seconds;

    struct Rate_Case { int32_t level, time, bpm; };
    // Compared exactly, so the integer result is pinned: 30 pieces in 60 s gives 29 and 120 gives
    // 119. A time of zero gives 0 for no pieces and 60000 for ten.
    const Rate_Case rates[] = {{0, 0, 0}, {10, 0, 60000}, {30, 60, 29}, {120, 60, 119}, {1, 59, 1}};
    for (const Rate_Case& c : rates)
        EXPECT_EQ(stats_pieces_per_minute(c.level, c.time), c.bpm) << c.level << " pieces in " << c.time << " s";
}

TEST(Stats_Panel, TheGraphShowsTheLastTwoHundredRates)
{
    struct Case { size_t n, first, segments; };
    // The segment count is the number of rates from first to the end. With 250 rates the window
    // starts at 50 and keeps 200 segments, and below two rates there is nothing to join.
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 1}, {200, 1, 199}, {201, 1, 200}, {250, 50, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const size_t first = stats_graph_first(c.n);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(c.n > first ? c.n - first : 0, c.segments);
    }
}

namespace {

// Stored results under two names, ranked above the running game; the panel's fixed-metric fonts
// draw through a recorder in a 640 x 480 window.
struct Panel_Scene {
    // Copies at most score_name_size - 1 characters of the name. Both records share score and time
    // 4321, so the rows differ only in their names and their widths.
    explicit Panel_Scene(const char* first_name)
    {
        colors.set_defaults();
        stored.resize(2);
        std::strncpy(stored[0].name, first_name, score_name_size - 1);
        std::strncpy(stored[1].name, "Bo", score_name_size - 1);
        stored[0].score = stored[1].score = stored[0].time = stored[1].time = 4321;
        stats.live_rank = 5;
        // view keeps pointers to this scene's own members, so a Panel_Scene must stay where it was
        // built; a copy would still point into the original.
        view = {640, 480, &font, &font, &colors, &stored, &draw};
    }
    // The x of the value printed in the first row of the ranking table.
    int value_x() const
    {
        // The loop stops two short of the end so that prints[i + 2] exists; the value is the
        // second print after the "1." rank label.
        for (size_t i = 0; i + 2 < draw.prints.size(); ++i)
            if (draw.prints[i].text == "1.")
                return draw.prints[i + 2].x;
        // -1 means no ranking row was found; the tests expect it to be at least 0.
        return -1;
    }
    Fixed_Font font;
    Recording_Draw draw;
    Profile_Colors colors;
    std::vector<Score_Record> stored;
    Game_Stats stats;
    Stats_Panel_View view;
};

} // namespace

TEST(Stats_Panel, DrawsThroughTheGivenDrawing)
{
    Panel_Scene scene("Ann");
    // 75 seconds is what the "001:15" time text below is made from.
    scene.stats.record.time = 75;
    Stats_Panel panel;
    panel.draw(scene.stats, scene.view);
    EXPECT_NE(scene.draw.find_print("001:15"), nullptr);
    EXPECT_NE(scene.draw.find_print("avg. bpm:"), nullptr);
    ASSERT_FALSE(scene.draw.shapes.empty());
    // The box must be the first shape recorded and its alpha must be 0.3, so it is drawn before
    // every other shape.
    EXPECT_EQ(scene.draw.shapes.front().primitive, Gui_Primitive::polygon) << "the box first";
    EXPECT_FLOAT_EQ(scene.draw.shapes.front().color[3], 0.3f);
    EXPECT_GE(scene.value_x(), 0) << "the ranking table too";
}

// Each panel keeps the width of the widest name it has drawn in this game: a new game, or
// another panel, starts from its own names.
TEST(Stats_Panel, TheValueColumnFollowsTheWidestNameOfThisGame)
{
    // The row: place "1." (4 characters wide), 2 pixels, the name column, one "W", the value.
    const int x = 640 - 220, narrow = x + 32 + 2 + 8 * 3 + 8, wide = x + 32 + 2 + 8 * 15 + 8;
    // With x = 420, the narrow column is 420 + 32 + 2 + 24 + 8 = 486 for "Ann", and the wide one
    // is 420 + 32 + 2 + 120 + 8 = 582 for the 15-letter name, at 8 pixels per character.
    Stats_Panel first, second;
    Panel_Scene long_name("AVeryLongNameXY"), short_name("Ann");
    first.draw(long_name.stats, long_name.view);
    EXPECT_EQ(long_name.value_x(), wide);
    second.draw(short_name.stats, short_name.view);
    EXPECT_EQ(short_name.value_x(), narrow) << "another panel";
    // Emptying the recording makes value_x find this draw's row instead of the one left by the
    // earlier draw.
    short_name.draw.clear();
    first.draw(short_name.stats, short_name.view);
    EXPECT_EQ(short_name.value_x(), wide) << "never narrower within a game";
    // new_game forgets the widest name, so the same panel goes back to the width of "Ann".
    first.new_game();
    short_name.draw.clear();
    first.draw(short_name.stats, short_name.view);
    EXPECT_EQ(short_name.value_x(), narrow) << "a new game";
}
