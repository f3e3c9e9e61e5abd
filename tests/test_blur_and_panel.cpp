// The blur texture's logic and the statistics panel's texts without OpenGL: texture sizes, the
// ageing and removal of pulses, the layers' texture coordinates, the time text, the piece rate
// and the rate graph's window.
#include <gtest/gtest.h>

#include <vector>

#include "gui/Stats_Panel.h"
#include "render/BlurTexture.h"

TEST(Blur, TextureSizeGrowsToThePowerOfTwoAboveTheWindow)
{
    struct Case { int current, w, h, size; };
    const Case cases[] = {
        {512, 512, 512, 512}, {512, 320, 200, 512}, {512, 800, 600, 1024}, {512, 1024, 768, 2048},
        {512, 1088, 836, 2048}, {512, 1920, 1080, 2048}, {512, 600, 2560, 4096}, {2048, 800, 600, 2048},
        {512, 513, 1, 1024},
    };
    for (const Case& c : cases) {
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
    auto pulse = [](float alpha, float delay, float fade, float time_left) {
        Blur_Pulse p;
        p.alpha = alpha;
        p.delay = delay;
        p.fade_rate = fade;
        p.time_left = time_left;
        return p;
    };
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
        BlurTexture blur;
        blur.pulses = c.before;
        for (int i = 0; i < c.steps; ++i)
            blur.update();
        ASSERT_EQ(blur.pulses.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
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
        for (int i = 0; i < 4 && c.drawn; ++i) {
            EXPECT_NEAR(layer.s[i], c.s[i], 1e-6) << i;
            EXPECT_NEAR(layer.t[i], c.t[i], 1e-6) << i;
        }
    }
}

TEST(Stats_Panel, TimeTextAndPieceRate)
{
    struct Time_Case { int32_t seconds; const char* text; };
    const Time_Case times[] = {{0, "000:00"}, {75, "001:15"}, {3599, "059:59"}, {6000, "100:00"}, {60000, "1000:00"}};
    for (const Time_Case& c : times)
        EXPECT_EQ(stats_time_text(c.seconds), c.text) << c.seconds;

    struct Rate_Case { int32_t level, time, bpm; };
    const Rate_Case rates[] = {{0, 0, 0}, {10, 0, 60000}, {30, 60, 29}, {120, 60, 119}, {1, 59, 1}};
    for (const Rate_Case& c : rates)
        EXPECT_EQ(stats_pieces_per_minute(c.level, c.time), c.bpm) << c.level << " pieces in " << c.time << " s";
}

TEST(Stats_Panel, TheGraphShowsTheLastTwoHundredRates)
{
    struct Case { size_t n, first, segments; };
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 1}, {200, 1, 199}, {201, 1, 200}, {250, 50, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const size_t first = stats_graph_first(c.n);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(c.n > first ? c.n - first : 0, c.segments);
    }
}
