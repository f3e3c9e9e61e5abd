// The cameras, the statistics panel, the blur layer and the video recorder through the WORLD
// under the X server that test.sh starts, with the program's own data: a camera turned by its
// keys shows the well from the side it turned to; the panel and a blur pulse show where they
// belong; a recording of the demonstration plays in a real player's tools, frame for frame the
// pictures read back from the window. Frames are saved as PNGs beside the test.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Program_Context.h"
#include "online/Highscore_File.h"
#include "app/Main_Loop.h"
#include "settings/Profiles_And_Settings.h"
#include "app/WORLD.h"
#include "gui/Online_Result.h"
#include "platform/System.h"
#include "render/Camera_base.h"
#include "render/Heads_Up_Text.h"
#include "render/World_Gl_State.h"
#include "setup/Message_Box.h"
#include "tests/Avi_Probe.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Gui_Recorder.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Files.h"
#include "tests/Window_Test.h"

namespace {

constexpr int window_width = 640;
constexpr int window_height = 480;

SDL_Event key_event(Uint8 type, int32_t sym)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    return e;
}

class Views : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(open_program_data());
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
    }
    void TearDown() override
    {
        world_.reset();
        set_choice_handler({});
    }

    // The world after its first frame, with the profile as `adjust` leaves it; its games run on
    // the fixture's clock.
    void open_world()
    {
        world_ = std::make_unique<WORLD>(exe_path(), 0, 0, window_width, window_height, false, 0, "");
        ASSERT_TRUE(world_->has_surface());
        world_->clock = [this] { return now_; };
        world_->draw();
    }

    Player_Profile& profile() { return profiles_and_settings().current_profile(); }

    // Logic steps as the main loop's ticks run them, 20 ms of clock each.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            now_ += 20;
            physics_tick(*world_);
        }
    }

    Frame draw_frame()
    {
        world_->draw();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return read_back_frame(window_width, window_height);
    }

    void press(int binding)
    {
        SDL_Event down = key_event(SDL_KEYDOWN, profile().current_binding_set().bindings[binding].key.sym);
        world_->handle_event(down);
    }
    void release(int binding)
    {
        SDL_Event up = key_event(SDL_KEYUP, profile().current_binding_set().bindings[binding].key.sym);
        world_->handle_event(up);
    }

    // Saved beside the test for a person to look at.
    void save(const Frame& frame, const std::string& name) { save_png(frame, png_dir_ + "/" + name); }

    // What the statistics panel's ranking table adds to the frame (against the same frame
    // without stored results), in window rows counted from the bottom: the top of the running
    // game's red row, the bottom of the white rows and how many rows hold white.
    struct Table_Ink {
        int red_top = -1;
        int white_bottom = 0;
        int white_rows = 0;
    };
    Table_Ink table_ink(const std::string& png_name);

    Temp_Dir dir_;
    const std::string png_dir_ = platform::current_directory();
    Scoped_Cwd cwd_{dir_.path()}; // recordings go to the working folder
    uint32_t now_ = 1000;
    std::unique_ptr<WORLD> world_;
};

// The window's clear colour (0.58, 0.62, 0.75).
bool background(const uint8_t* rgb)
{
    return std::abs(rgb[0] - 148) + std::abs(rgb[1] - 158) + std::abs(rgb[2] - 191) < 12;
}

// The horizontal extent on screen of the well's box (cells 0..size in each direction), drawn
// centred on the origin through the world's camera.
struct Extent { int x0, x1, y0, y1; };
Extent projected_well(WORLD& world)
{
    const Well_Grid& g = world.game.field.grid;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    world.camera->apply();
    glTranslatef(-0.5f * g.width, -0.5f * g.height, -0.5f * g.depth);
    const Gl_View view = current_gl_view();
    glPopMatrix();
    Extent e{100000, -100000, 100000, -100000};
    for (int corner = 0; corner < 8; ++corner) {
        GLdouble wx, wy, wz;
        gluProject(corner & 1 ? g.width : 0, corner & 2 ? g.height : 0, corner & 4 ? g.depth : 0, view.modelview,
                   view.projection, view.viewport, &wx, &wy, &wz);
        e.x0 = std::min(e.x0, int(std::floor(wx)));
        e.x1 = std::max(e.x1, int(std::ceil(wx)));
        e.y0 = std::min(e.y0, int(std::floor(wy)));
        e.y1 = std::max(e.y1, int(std::ceil(wy)));
    }
    return e;
}

int count_if_in_box(const Frame& frame, int x0, int y0, int x1, int y1, bool (*test)(const uint8_t*))
{
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, frame.height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, frame.width - 1); ++x)
            n += test(frame.at(x, y)) ? 1 : 0;
    return n;
}

bool white(const uint8_t* p)
{
    return std::min({p[0], p[1], p[2]}) > 200;
}

Views::Table_Ink Views::table_ink(const std::string& png_name)
{
    const Frame with_table = draw_frame();
    save(with_table, png_name);
    const std::vector<Score_Record> kept = world_->stored_scores;
    world_->stored_scores.clear();
    const Frame no_table = draw_frame();
    world_->stored_scores = kept;
    const int L = window_width - 220, H = window_height;
    const auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    Table_Ink ink;
    ink.white_bottom = H;
    for (int y = 0; y < H - 175; ++y) {
        bool white_row = false;
        for (int x = L; x < L + 200; ++x) {
            const uint8_t* p = with_table.at(x, y);
            if (red(p) && !red(no_table.at(x, y)))
                ink.red_top = std::max(ink.red_top, y);
            if (white(p) && !white(no_table.at(x, y))) {
                ink.white_bottom = std::min(ink.white_bottom, y);
                white_row = true;
            }
        }
        ink.white_rows += white_row;
    }
    return ink;
}

} // namespace

// F4 makes a key camera that the camera keys steer at once; holding "pan clockwise" for 65
// steps (1.56 radians) circles the eye to the well's side, which then shows its depth of one
// cell where its width stood.
TEST_F(Views, ACameraTurnedByItsKeysShowsTheWellFromTheSide)
{
    profile().skybox = 0;
    open_world();
    world_->game.next_seed = 77;
    start_game(*world_, true);
    world_->gui.hide();
    // The intro caption's strokes would cross the background this test looks at.
    world_->intro.ending = 1;
    world_->intro.alpha = 0.0f;
    ticks(20);
    SDL_Event f4 = key_event(SDL_KEYDOWN, SDLK_F4);
    world_->handle_event(f4);
    ASSERT_TRUE(world_->camera);
    const Frame front = draw_frame();
    save(front, "views_camera_front.png");
    const Extent before = projected_well(*world_);

    press(bind_camera_pan_cw);
    ticks(65);
    release(bind_camera_pan_cw);
    EXPECT_NEAR(world_->camera->angle2, 65 * 0.024f, 1e-3);
    const Frame side = draw_frame();
    save(side, "views_camera_side.png");
    const Extent after = projected_well(*world_);
    const Well_Grid& g = world_->game.field.grid;
    ASSERT_GT(g.width, 4 * g.depth) << "a well much wider than deep";
    EXPECT_LT(after.x1 - after.x0, (before.x1 - before.x0) / 3) << "the eye stands at the well's side";

    // Rows across the middle of the well: the well fills its projected extent, and on either
    // side of its narrow side view lies the background where its front stood before.
    for (int y : {before.y0 + (before.y1 - before.y0) / 4, (before.y0 + before.y1) / 2}) {
        SCOPED_TRACE("row " + std::to_string(y));
        const int centre = (after.x0 + after.x1) / 2;
        EXPECT_FALSE(background(side.at(centre, y)));
        for (int x : {after.x0 - 8, after.x1 + 8, before.x0 + 10, before.x1 - 10}) {
            SCOPED_TRACE("column " + std::to_string(x));
            EXPECT_TRUE(background(side.at(x, y)));
        }
        EXPECT_FALSE(background(front.at(before.x0 + 1, y))) << "the front view's left wall";
        EXPECT_FALSE(background(front.at(before.x1 - 1, y))) << "the front view's right wall";
    }
}

// A game of two players has a view of its own: whatever F2 to F5 make of it there, the next
// one-player game (here the demonstration) shows the well as the one-player games did before,
// pixel for pixel.
TEST_F(Views, TheViewOfAGameOfSeveralPlayersStaysWithThatGame)
{
    profile().skybox = 0;
    profile().performance_preset = 0; // no logo, no statistics panel
    open_world();
    world_->intro.ending = 1;
    world_->intro.alpha = 0.0f;
    auto one_player_demo = [this] {
        profile().player_count = 1;
        world_->game.next_seed = 77;
        start_game(*world_, true);
        world_->gui.hide();
        return draw_frame();
    };
    const Frame single = one_player_demo();
    save(single, "views_single_before.png");
    const WORLD::View_Kind single_view = world_->view_kind();
    ASSERT_NE(single_view, WORLD::View_Kind::none);
    const Extent well = projected_well(*world_);

    struct Case { const char* name; SDLKey key; WORLD::View_Kind seen; };
    const Case cases[] = {{"F5", SDLK_F5, WORLD::View_Kind::none},
                          {"F3", SDLK_F3, WORLD::View_Kind::border_push},
                          {"F4", SDLK_F4, WORLD::View_Kind::keys}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().player_count = 2;
        start_game(*world_, false);
        world_->gui.hide();
        ticks(5);
        SDL_Event key = key_event(SDL_KEYDOWN, c.key);
        world_->handle_event(key);
        ASSERT_EQ(world_->view_kind(), c.seen) << "the key changes the view of the game of two";
        // Its demonstration afterwards (still two players) starts from the one-player view too.
        start_game(*world_, true);
        EXPECT_EQ(world_->view_kind(), single_view);

        const Frame after = one_player_demo();
        ASSERT_EQ(world_->view_kind(), single_view);
        const Extent again = projected_well(*world_);
        EXPECT_EQ(again.x0, well.x0);
        EXPECT_EQ(again.x1, well.x1);
        EXPECT_EQ(again.y0, well.y0);
        EXPECT_EQ(again.y1, well.y1);
        int differing = 0;
        for (int y = 0; y < window_height; ++y)
            for (int x = 0; x < window_width; ++x)
                for (int k = 0; k < 3; ++k)
                    differing += std::abs(int(single.at(x, y)[k]) - int(after.at(x, y)[k])) > 8 ? 1 : 0;
        if (differing != 0)
            save(after, std::string("views_single_after_") + c.name + ".png");
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Views, MouseCamerasGrabTheMouseThroughSwitchesAndTurnWithIt)
{
    open_world();
    world_->gui.hide();
    // The first camera shows the pointer until the right button switches look mode on.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    world_->handle_event(right);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    world_->handle_event(right);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    SDL_Event f2 = key_event(SDL_KEYDOWN, SDLK_F2);
    world_->handle_event(f2);
    EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_ON);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    world_->handle_event(f2);
    EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_ON) << "the old camera's end released the new one's grab";
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Mouse motion reaches the camera through the world and turns it.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.type = SDL_MOUSEMOTION;
    move.motion.xrel = 100;
    move.motion.yrel = -40;
    world_->handle_event(move);
    EXPECT_NEAR(world_->camera->angle1, -0.5f, 1e-5);
    EXPECT_NEAR(world_->camera->angle2, 0.2f, 1e-5);

    SDL_Event f5 = key_event(SDL_KEYDOWN, SDLK_F5);
    world_->handle_event(f5);
    EXPECT_FALSE(world_->camera);
    EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_OFF);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// The panel's box darkens the upper right corner between (W - 230, H - 185) and (W - 10,
// H - 10); the time and the rows are white; a clear statistic stands as a bar in its colour.
TEST_F(Views, ThePanelShowsInTheUpperRightCorner)
{
    profile().skybox = 0;
    open_world();
    world_->gui.hide();
    Score_Record& record = world_->game.field.stats.record;
    record.time = 75;
    record.level = 30;
    record.clear_statistics[1] = {5, 300}; // five clears of two lines
    const int W = window_width, H = window_height;
    Piece_Rate& rates = world_->game.field.stats.rates;
    for (int i = 0; i < 250; ++i) {
        rates.raw.push_back(40.0f + i % 20);
        rates.means.push_back(45.0f);
        rates.smoothed.push_back(50.0f);
    }
    const Frame with_panel = draw_frame();
    save(with_panel, "views_panel.png");
    const int L = W - 220;
    profile().performance_preset = 0;
    const Frame without = draw_frame();
    save(without, "views_no_panel.png");

    // The box: darker than the same place without it, away from its text and charts.
    for (auto [x, y] : {std::pair{W - 225, H - 180}, std::pair{W - 15, H - 15}, std::pair{W - 15, H - 180}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_LT(with_panel.brightness(x, y), without.brightness(x, y) * 0.8);
        EXPECT_TRUE(background(without.at(x, y)));
    }
    EXPECT_TRUE(background(with_panel.at(W - 235, H - 100))) << "nothing left of the box";
    // The time "001:15" in the big font and the rows in white.
    EXPECT_GT(count_if_in_box(with_panel, W - 205, H - 60, W - 60, H - 12, white), 100);
    EXPECT_EQ(count_if_in_box(without, W - 205, H - 60, W - 60, H - 12, white), 0);

    // The graph's green, blue and red rates right of its axis, at their heights above the base.
    int reddish = 0;
    for (int y = 0; y < H; ++y)
        for (int x = L + 1; x < L + 200; ++x) {
            const uint8_t* p = with_panel.at(x, y);
            reddish += p[0] > 150 && p[1] < 120 && p[2] < 120;
        }
    EXPECT_GT(reddish, 150) << "the smoothed rates, 200 segments";

    // The bar of two-line clears: colour entry 2, 18 x 20 pixels over the base line.
    // No stored results: no ranking table below the box.
    const int below_box = count_if_in_box(with_panel, L, 0, L + 200, H - 190, white);
    world_->stored_scores.resize(3);
    for (size_t i = 0; i < 3; ++i) {
        world_->stored_scores[i].set_name("champ");
        world_->stored_scores[i].score = 1000 * int32_t(3 - i);
    }
    profile().performance_preset = 1;
    const Frame ranked = draw_frame();
    save(ranked, "views_panel_ranking.png");
    EXPECT_GT(count_if_in_box(ranked, L, 0, L + 200, H - 190, white), below_box + 100) << "the ranking rows";

    const float* colour = profile().colors.rgba[2];
    EXPECT_FLOAT_EQ(colour[3], 0.6f) << "the bars leave their alpha in the colour table";
    int bar = 0;
    for (int y = 0; y < H - 100; ++y)
        for (int x = L + 2; x < L + 5; ++x)
            bar += nearest_piece_color(profile().colors, with_panel.at(x, y)) == 2 &&
                   !background(with_panel.at(x, y));
    EXPECT_GE(bar, 3 * 18);
}

// A pulse lays the last frame over the sky, before the well: a red plain copy at full alpha
// leaves only the red of the last frame where the sky was, and the well stays drawn over it.
TEST_F(Views, ABlurPulseLaysTheLastFrameOverTheSky)
{
    profile().motion_blur = 1;
    open_world();
    world_->gui.hide();
    EXPECT_EQ(world_->blur.texture_size, 1024);
    EXPECT_NE(world_->blur.texture, 0u);
    const Frame plain = draw_frame(); // also captured into the texture
    save(plain, "views_blur_off.png");

    Blur_Pulse pulse;
    pulse.kind = 0; // a plain copy
    pulse.red = 1.0f;
    pulse.green = 0.0f;
    pulse.blue = 0.0f;
    pulse.alpha = 1.0f;
    world_->blur.pulses.push_back(pulse);
    const Frame pulsed = draw_frame();
    save(pulsed, "views_blur_pulse.png");

    // The sky at the lower left and right, away from text and well: red only, as bright as the
    // red of the frame before.
    int checked = 0;
    for (auto [x, y] : {std::pair{150, 60}, std::pair{600, 60}, std::pair{600, 250}, std::pair{30, 200}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const uint8_t* before = plain.at(x, y);
        const uint8_t* after = pulsed.at(x, y);
        EXPECT_NEAR(after[0], before[0], 6);
        EXPECT_LT(after[1], 6);
        EXPECT_LT(after[2], 6);
        ++checked;
    }
    EXPECT_EQ(checked, 4);

    // The falling piece of the demonstration stays coloured where it is drawn after the layer.
    world_->blur.pulses.clear();
    const Frame cleared = draw_frame();
    int changed = 0;
    for (int y = 0; y < window_height; ++y)
        for (int x = 0; x < window_width; ++x)
            changed += std::abs(cleared.brightness(x, y) - plain.brightness(x, y)) > 30;
    EXPECT_LT(changed, window_width * window_height / 50) << "without a pulse the frame is as before";
}

namespace {

struct Recording_Case {
    const char* name;
    int answer;        // the codec box's button: 0 cancel, 1 uncompressed, 2 Motion JPEG
    const char* codec; // as ffprobe names it
    int tolerance;     // largest mean difference per byte from the frame read back
};

} // namespace

// The record key starts a recording of the demonstration and stops it; ffprobe and ffmpeg
// read the file: three seconds (75 frames) of 640 x 480 at 25 per second, drawn 25 times a
// second, each the frame read back from the window after it was drawn, but for the sign that
// a recording runs: that is on screen only.
TEST_F(Views, ARecordingOfTheDemonstrationPlaysFrameForFrame)
{
    const Recording_Case cases[] = {
        {"uncompressed", 1, "rawvideo", 0},
        {"motion jpeg", 2, "mjpeg", 3},
    };
    open_world();
    start_game(*world_, true);
    for (const Recording_Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_choice_handler([&c](const std::string&, const std::string&, const std::string&, const std::string&) {
            return c.answer;
        });
        Log_Capture log;
        const std::string name = next_free_avi_name();
        press(bind_record_video);
        ASSERT_TRUE(world_->recorder);
        EXPECT_NE(log.out.find("\nstarting recording..."), std::string::npos);
        std::vector<std::vector<uint8_t>> shown;
        constexpr int frames = 75;
        for (int i = 0; i < frames; ++i) {
            ticks(2);
            world_->draw();
            std::vector<uint8_t> bgr;
            read_frame_bgr(window_width, window_height, bgr);
            shown.push_back(std::move(bgr));
            world_->swap_buffers();
        }
        press(bind_record_video);
        EXPECT_FALSE(world_->recorder);
        EXPECT_NE(log.out.find("\n finished recording."), std::string::npos);
        EXPECT_EQ(log.err.find(" recerr "), std::string::npos);

        const Probed_Video v = probe_video(name);
        EXPECT_TRUE(v.ok) << v.errors;
        EXPECT_EQ(v.codec, c.codec);
        EXPECT_EQ(v.width, window_width);
        EXPECT_EQ(v.height, window_height);
        EXPECT_EQ(v.rate, "25/1");
        EXPECT_EQ(v.frames, frames);
        std::string errors;
        const auto decoded = decode_video(name, window_width, window_height, errors);
        EXPECT_EQ(errors, "");
        ASSERT_EQ(decoded.size(), shown.size());
        const Recording_Sign_Box sign = recording_sign_box(world_->menu_font, window_width);
        const auto in_sign = [&sign](size_t i) {
            const int x = static_cast<int>(i / 3 % window_width), y = static_cast<int>(i / 3 / window_width);
            return x >= sign.x && x < sign.x + sign.width && y >= sign.y && y < sign.y + sign.height;
        };
        // Strong red (the bytes are blue, green, red) in the sign's box.
        const auto red_in_sign = [&](const std::vector<uint8_t>& bgr) {
            int n = 0;
            for (size_t i = 0; i + 2 < bgr.size(); i += 3)
                n += in_sign(i) && bgr[i + 2] > 200 && bgr[i + 1] < 80 && bgr[i] < 80;
            return n;
        };
        for (size_t f = 0; f < shown.size(); ++f) {
            double total = 0;
            for (size_t i = 0; i < shown[f].size(); ++i)
                total += in_sign(i) ? 0 : std::abs(int(decoded[f][i]) - int(shown[f][i]));
            EXPECT_LE(total / shown[f].size(), c.tolerance) << "frame " << f;
            ASSERT_GT(red_in_sign(shown[f]), 20) << "frame " << f << ": the sign is on screen";
            EXPECT_LT(red_in_sign(decoded[f]), 5) << "frame " << f << ": the sign is not in the file";
        }
        if (c.answer == 2) {
            Frame frame{window_width, window_height, {}};
            frame.rgb = decoded.back();
            save(frame, "views_recorded_last_frame.png");
            frame.rgb = shown.back();
            for (size_t i = 0; i + 2 < frame.rgb.size(); i += 3)
                std::swap(frame.rgb[i], frame.rgb[i + 2]);
            save(frame, "views_recording_sign_on_screen.png");
        }
    }
}

// Cancel in the codec box records nothing (no file, no sign, no failure in the log), and the
// twelve seconds the box held the window do not count in the game's time, as a pause's do not.
TEST_F(Views, CancelInTheCodecBoxRecordsNothingAndTheBoxsTimeIsAPause)
{
    open_world();
    world_->gui.hide();
    start_game(*world_, false);
    ticks(100);
    const Score_Record& record = world_->game.field.stats.record;
    ASSERT_EQ(record.time, 2);
    int asked = 0;
    set_choice_handler([this, &asked](const std::string&, const std::string&, const std::string&, const std::string&) {
        ++asked;
        now_ += 12000; // the player reads the question for twelve seconds
        return 0;
    });
    Log_Capture log;
    press(bind_record_video);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(world_->recorder);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_NE(entry.path().extension(), ".avi") << entry.path();
    EXPECT_EQ(log.err.find("recording failed"), std::string::npos) << log.err;
    EXPECT_EQ(log.out.find("starting recording"), std::string::npos);
    ticks(100);
    EXPECT_EQ(record.time, 4) << "the box's time counted in the game";

    // Paused, the game's time stands still all the same; the box adds nothing after the resume.
    world_->game.pause(now_);
    press(bind_record_video);
    ticks(10);
    world_->game.resume(now_);
    ticks(50);
    EXPECT_EQ(record.time, 5);
}

// A resized window ends the recording, whose frames keep their size; a world that ends while
// recording finishes the file.
TEST_F(Views, ARecordingEndsPlayableWhenTheWindowChangesOrTheWorldEnds)
{
    set_choice_handler([](const std::string&, const std::string&, const std::string&, const std::string&) { return 1; });
    open_world();
    start_game(*world_, true);
    press(bind_record_video);
    ASSERT_TRUE(world_->recorder);
    for (int i = 0; i < 3; ++i) {
        ticks(2);
        world_->draw();
    }
    Log_Capture log;
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 500;
    resize.resize.h = 400;
    world_->handle_event(resize);
    ASSERT_EQ(world_->width, 500);
    world_->draw();
    EXPECT_FALSE(world_->recorder);
    EXPECT_NE(log.err.find("recording stopped"), std::string::npos);
    Probed_Video v = probe_video("output0.avi");
    EXPECT_TRUE(v.ok) << v.errors;
    EXPECT_EQ(v.width, window_width);
    EXPECT_EQ(v.frames, 3);

    press(bind_record_video);
    ASSERT_TRUE(world_->recorder);
    world_->draw();
    ticks(2);
    world_->draw();
    world_.reset();
    v = probe_video("output1.avi");
    EXPECT_TRUE(v.ok) << v.errors;
    EXPECT_EQ(v.width, 500);
    EXPECT_EQ(v.height, 400);
    EXPECT_EQ(v.frames, 2);
}

// apply gives the transpose of the view's rotation, then the eye moved to the origin.
TEST_F(Views, ApplyTurnsBackThenMovesTheEyeToTheOrigin)
{
    open_world();
    Camera_base& camera = *world_->camera;
    camera.set(1, 2, 3, 20, 30, 40, 8, 12, 3);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera.apply();
    float got[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, got);
    glPopMatrix();
    // OpenGL's matrices are column-major: element (row r, column c) at c * 4 + r.
    const Matrix4x4 inverse = camera.view.transposed();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c * 4 + r], inverse(r, c), 1e-6) << r << "," << c;
        const float moved = -(inverse(r, 0) * 1 + inverse(r, 1) * 2 + inverse(r, 2) * 3);
        EXPECT_NEAR(got[12 + r], moved, 1e-5) << "row " << r;
    }
}

// The mouse-look camera's crosshair: white arms about the window's centre and black ones 5
// pixels further out; the toggle camera draws it only in look mode.
TEST_F(Views, TheCrosshairShowsWhileLookingAround)
{
    profile().skybox = 0;
    profile().performance_preset = 0;
    open_world();
    world_->gui.hide();
    // The horizontal arms lie on the line y = h / 2, which the rasteriser puts on one of the two
    // rows beside it.
    auto arms = [](const Frame& f, bool (*test)(const uint8_t*), int from, int to) {
        int n = 0;
        for (int y = window_height / 2 - 1; y <= window_height / 2; ++y)
            for (int d = from; d <= to; ++d)
                n += test(f.at(window_width / 2 - d, y)) + test(f.at(window_width / 2 + d, y));
        return n;
    };
    auto black = [](const uint8_t* p) { return std::max({p[0], p[1], p[2]}) < 40; };
    // The horizontal arms run from 0.01 w to 0.05 w (6 to 32 pixels) from the centre.
    const Frame off = draw_frame();
    EXPECT_EQ(arms(off, white, 8, 30), 0);

    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    world_->handle_event(right);
    const Frame on = draw_frame();
    save(on, "views_crosshair.png");
    // Stippled five on, five off: the black arms, 5 pixels further out, fill the white ones' gaps.
    EXPECT_GT(arms(on, white, 8, 30), 16) << "white arms";
    EXPECT_GT(arms(on, black, 8, 35), 16) << "black arms";
    EXPECT_EQ(arms(on, white, 34, 60), 0) << "the white arms end at 0.05 w";
}

// The stored results of the game's variant rank the running game: the table under the panel
// lists them (and none of another variant's).
TEST_F(Views, ThePanelRanksTheGameAmongTheStoredResultsOfItsVariant)
{
    profile().skybox = 0;
    std::vector<Score_Record> records;
    for (int i = 0; i < 5; ++i) {
        Score_Record r;
        r.set_name(i < 3 ? "champ" : "other");
        r.score = 1000 * (i + 1);
        r.key = profile().current_game_profile().key();
        if (i >= 3)
            r.key.width += 2; // another well: another variant
        records.push_back(r);
    }
    write_bytes(dir_.file("highscore.dat"), highscore_file_image(records)); // the working folder
    open_world();
    world_->gui.hide();
    start_game(*world_, false);
    ASSERT_EQ(world_->stored_scores.size(), 3u);
    EXPECT_EQ(world_->stored_scores[0].score, 3000) << "best first";
    EXPECT_STREQ(world_->stored_scores[2].name, "champ");
    const int W = window_width, H = window_height, L = W - 220;

    // The game's first frame, at score 0: its red row stands below the three white ones (the
    // white pixels that the table adds, against the same frame without stored results).
    const Table_Ink ink = table_ink("views_panel_ranking_at_the_start.png");
    ASSERT_GE(ink.red_top, 0) << "the running game's row";
    EXPECT_LT(ink.red_top, ink.white_bottom) << "rows are counted from the bottom: red is below every white row";
    EXPECT_GT(ink.white_rows, 20) << "three rows of white text";

    ticks(5);
    const Frame ranked = draw_frame();
    save(ranked, "views_panel_ranking_of_the_variant.png");
    std::vector<Score_Record> kept = world_->stored_scores;
    world_->stored_scores.clear();
    const Frame unranked = draw_frame();
    world_->stored_scores = kept;
    EXPECT_GT(count_if_in_box(ranked, L, 0, L + 200, H - 190, white),
              count_if_in_box(unranked, L, 0, L + 200, H - 190, white) + 100)
        << "the ranking rows";
}

// A race to 400 cubes against three stored races of 120, 180 and 240 s: two seconds in, the
// running game has no result yet, and its red row stands below the three finished ones.
TEST_F(Views, ARaceThatHasNotFinishedRanksBelowEveryFinishedOne)
{
    profile().skybox = 0;
    profile().current_game_profile().goal = goal_400_cubes;
    std::vector<Score_Record> records;
    for (int i = 0; i < 3; ++i) {
        Score_Record r;
        r.set_name(("racer" + std::to_string(i + 1)).c_str());
        r.time = 120 + 60 * i;
        r.cubes = 400;
        r.key = profile().current_game_profile().key();
        records.push_back(r);
    }
    write_bytes(dir_.file("highscore.dat"), highscore_file_image(records));
    open_world();
    world_->gui.hide();
    start_game(*world_, false);
    ASSERT_EQ(world_->stored_scores.size(), 3u);
    ticks(100);
    ASSERT_EQ(world_->game.field.stats.record.time, 2);
    const Table_Ink ink = table_ink("views_panel_race_ranking.png");
    ASSERT_GE(ink.red_top, 0) << "the running game's row";
    EXPECT_LT(ink.red_top, ink.white_bottom) << "red is below every white row";
    EXPECT_GT(ink.white_rows, 20) << "three rows of white text";
}

namespace {

// Pixels that differ by more than a little between two frames in the box (window pixels, y up).
int changed_in_box(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x)
            n += std::abs(a.brightness(x, y) - b.brightness(x, y)) > 24;
    return n;
}

bool pure_white(const uint8_t* p)
{
    return std::min({p[0], p[1], p[2]}) > 235;
}

} // namespace

// The menus' texts are readable over the game's: shown in full, the menus hide the score lines
// and the statistics panel (their values change nothing there), which show again as the menus
// go.
TEST_F(Views, TheMenusHideTheScoreLinesAndThePanelUnderThem)
{
    open_world();
    start_game(*world_, true);
    ticks(100); // the menus have slid in
    Game_Stats& stats = world_->game.field.stats;
    const auto frame_with = [&](int32_t score, int32_t time) {
        stats.displayed_score = score; // the score line's value (the level would move the well's gauge)
        stats.record.time = time;       // the panel's
        return draw_frame();
    };
    const int W = window_width, H = window_height;
    for (const float fade : {1.0f, 0.0f}) {
        SCOPED_TRACE(fade == 1.0f ? "menus shown" : "menus gone");
        world_->gui.set_fade(fade);
        frame_with(0, 0);
        const Frame low = frame_with(0, 0);
        const Frame high = frame_with(88888888, 3599);
        if (fade == 1.0f)
            save(high, "views_menus_over_the_game.png");
        // The score line's box, wide enough for the longer score (the menus' items, whose
        // highlight moves from frame to frame, lie lower).
        const Heads_Up_Line score = heads_up_lines(world_->big_font, 88888888, 0, 0, false, W, H).front();
        const int lines = changed_in_box(low, high, score.x, score.y, score.x + world_->big_font.text_width(score.text),
                                         score.y + world_->big_font.line_height());
        const int panel = changed_in_box(low, high, W - 230, H - 190, W, H);
        if (fade == 1.0f) {
            EXPECT_EQ(lines, 0) << "the score lines show through the menus";
            EXPECT_EQ(panel, 0) << "the panel shows through the menus";
        } else {
            EXPECT_GT(lines, 200);
            EXPECT_GT(panel, 50);
        }
    }
}

// What a menu action says (the refresh's failure) lies over the menus' panel, in white, not
// under it; the pause text lies over the menus' how-to-play picture.
TEST_F(Views, MenuPopupsAndThePauseTextLieOverTheMenus)
{
    const std::string old_server = platform::environment_value("QM_SERVER");
    platform::set_environment("QM_SERVER", "http://127.0.0.1:1");
    std::vector<Score_Record> records(10);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].set_name("Ann");
        records[i].score = 1000 - 10 * static_cast<int32_t>(i);
        records[i].key = profile().current_game_profile().key();
    }
    write_bytes(dir_.file("highscore.dat"), highscore_file_image(records)); // the working folder
    open_world();
    start_game(*world_, true);
    world_->highscore_screen.open_list(world_->gui);
    ticks(50); // the screen has faded in
    world_->gui.set_fade(1.0f);
    const Frame before = draw_frame();
    ASSERT_TRUE(world_->highscore_screen.refresh);
    world_->highscore_screen.refresh();
    draw_frame();
    world_->run_server_wait();
    const Frame with_popup = draw_frame();
    save(with_popup, "views_menu_popup_over_the_menus.png");
    platform::set_environment("QM_SERVER", old_server);
    int white = 0;
    for (int y = 0; y < window_height; ++y)
        for (int x = 0; x < window_width; ++x)
            white += pure_white(with_popup.at(x, y)) && !pure_white(before.at(x, y));
    // About 3700 white pixels over the panel; under it, only the 1200 or so beside it are.
    EXPECT_GT(white, 2500) << "the popup's text in white over the panel";

    // A player's game paused with Escape: the paused-game menu with the how-to-play picture.
    world_->menu_popups.timed.clear();
    profile().current_binding_set_index = 1;
    world_->gui.hide();
    start_game(*world_, false);
    ticks(5);
    SDL_Event escape = key_event(SDL_KEYDOWN, SDLK_ESCAPE);
    world_->handle_event(escape);
    ASSERT_TRUE(world_->game.paused);
    ticks(50);
    world_->gui.set_fade(1.0f);
    const Frame paused = draw_frame();
    save(paused, "views_pause_text_over_the_menus.png");
    world_->game.paused = 0;
    const Frame unpaused = draw_frame();
    world_->game.paused = 1;
    // Every line of the pause text lies inside the window, shows its letters in white, and lies
    // on nothing the menus drew: their panel, items or the how-to-play picture.
    const std::vector<Heads_Up_Line> all = heads_up_lines(world_->big_font, 0, 0, 0, true, window_width, window_height);
    const int lh = world_->big_font.line_height();
    // What the menus draw in this frame, recorded: the boxes of their filled shapes and pictures.
    Recording_Draw menus;
    world_->gui.use_draw(menus);
    world_->gui.run();
    world_->gui.use_draw(gl_gui_draw());
    struct Drawn {
        float x0, y0, x1, y1;
    };
    std::vector<Drawn> drawn;
    for (const Recorded_Shape& shape : menus.shapes) {
        if ((shape.primitive != Gui_Primitive::quads && shape.primitive != Gui_Primitive::polygon) ||
            shape.points.empty() || shape.color[3] <= 0.0f)
            continue;
        Drawn d{shape.points[0][0], shape.points[0][1], shape.points[0][0], shape.points[0][1]};
        for (const auto& p : shape.points)
            d = {std::min(d.x0, p[0]), std::min(d.y0, p[1]), std::max(d.x1, p[0]), std::max(d.y1, p[1])};
        drawn.push_back(d);
    }
    for (const Recording_Draw::Quad& q : menus.quads)
        drawn.push_back({q.x0, q.y0, q.x1, q.y1});
    ASSERT_FALSE(menus.quads.empty()) << "the how-to-play picture shows";
    ASSERT_GT(all.size(), 4u);
    for (size_t i = 4; i < all.size(); ++i) {
        const Heads_Up_Line& pause = all[i];
        SCOPED_TRACE(pause.text);
        const int width = world_->big_font.text_width(pause.text);
        EXPECT_GE(pause.x, 0);
        EXPECT_LE(pause.x + width, window_width);
        EXPECT_GE(pause.y, 0);
        EXPECT_LE(pause.y + lh, window_height);
        // Its letters in white: each half of the line shows some.
        for (int half = 0; half < 2; ++half) {
            const int x0 = pause.x + width * half / 2, x1 = pause.x + width * (half + 1) / 2;
            int white_letters = 0;
            for (int y = pause.y; y < pause.y + lh; ++y)
                for (int x = x0; x < x1; ++x)
                    white_letters += pure_white(paused.at(x, y)) && !pure_white(unpaused.at(x, y));
            EXPECT_GT(white_letters, 40) << "half " << half;
        }
        for (const Drawn& d : drawn)
            EXPECT_TRUE(d.x1 <= pause.x || d.x0 >= pause.x + width || d.y1 <= pause.y || d.y0 >= pause.y + lh)
                << "the line lies on what the menus drew from " << d.x0 << ", " << d.y0 << " to " << d.x1 << ", "
                << d.y1;
    }
}

// An upload's answer comes with the box that offers a newer version: it shows over the box,
// not hidden under it.
TEST_F(Views, AnUploadsAnswerShowsOverTheNewerVersionBox)
{
    open_world();
    world_->menu_system.show_message(newer_version_question(20090306.0f), "yes", "no", nullptr);
    for (int i = 0; i < 60; ++i) {
        ticks(1);
        draw_frame(); // the box lays itself out as it is drawn
    }
    ASSERT_TRUE(world_->menu_system.has_boxes());
    const Frame box_only = draw_frame();
    Online_Result_View view{world_->menu_popups, world_->menu_system, window_width, window_height};
    show_centred_popup(view, "score saved");
    const Frame with_answer = draw_frame();
    save(with_answer, "views_upload_answer_over_the_box.png");
    const Glm_Widget_Box& box = *world_->menu_system.widgets.front();
    int white = 0, inside_box = 0;
    for (int y = 0; y < window_height; ++y)
        for (int x = 0; x < window_width; ++x) {
            if (!pure_white(with_answer.at(x, y)) || pure_white(box_only.at(x, y)))
                continue;
            ++white;
            inside_box += x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
        }
    EXPECT_GT(white, 150) << "the answer's letters show";
    EXPECT_GT(inside_box, white / 2) << "over the box";
}
