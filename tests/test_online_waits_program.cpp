// The online actions of the built program (on an X server of the test's own, where no other
// test's window covers it or its frames) against a score server on 127.0.0.1 that misbehaves: one that accepts a connection and never answers,
// one that answers a byte a second, none at all, and one that marks its list anew each time.
// For every click: no gap between drawn frames longer than the click's wait and a little (the
// DAMAGE extension sees each frame), the waiting message on screen during the wait, six Escapes
// pressed during the wait without effect, and the failure shown inside the window afterwards;
// at the end "highscore.dat" and the settings file byte for byte as they were when no list came.
// The cases wait QM_SERVER_WAIT_MS = 3 s; one upload waits the real 15 s. Keys and clicks are
// sent to the window (XSendEvent), so the X server's pointer and focus stay where they are.
// Screens are saved as online_wait_<run>_<n>_<stage>.png in the test's working folder.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/Highscore_File.h"
#include "settings/Profiles_And_Settings.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Frame_Watch.h"
#include "tests/Own_X_Server.h"
#include "tests/Program_Runner.h"
#include "tests/Score_Server.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

constexpr double start_timeout = 90.0; // generous: the sanitizer build starts and draws slowly
constexpr double short_wait = 3.0;     // seconds a click waits in the cases (QM_SERVER_WAIT_MS)
constexpr double real_wait = 15.0;     // the program's own
// What a click may hold the window beyond its wait: the frames around it, on a loaded machine.
constexpr double frame_slack = 2.5;

// The menus' items as the program lays them out (the menu font's 16-pixel lines): the first
// item's middle 104 pixels below the window's top, each next one 48 lower, 123 from the left.
constexpr int item_x = 123;
int item_y(int index) { return 104 + 48 * index; }
// The highscore screen's buttons, under its ten rows.
constexpr int buttons_y = 247;
constexpr int upload_x = 95, refresh_x = 277;

void sleep_for(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A captured window, top row first, R, G, B.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    int level(int x, int y) const
    {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return (p[0] + p[1] + p[2]) / 3;
    }
    // A pixel of text in the big font: bright, with the font's dark outline within 3 pixels
    // (a cloud of the sky is bright too, but never beside a dark pixel).
    bool glyph(int x, int y) const
    {
        if (level(x, y) < 200)
            return false;
        for (int d = -3; d <= 3; ++d)
            if ((x + d >= 0 && x + d < width && level(x + d, y) < 80) ||
                (y + d >= 0 && y + d < height && level(x, y + d) < 80))
                return true;
        return false;
    }
    int count(int x0, int y0, int x1, int y1, const std::function<bool(int, int)>& test) const
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                n += test(x, y) ? 1 : 0;
        return n;
    }
    // The waiting message: a dark band across the whole window's middle, with text in it.
    bool shows_waiting() const
    {
        const int mid = height / 2;
        const int dark = count(0, mid - 8, width, mid + 8, [this](int x, int y) { return level(x, y) < 90; });
        const int text = count(width / 4, mid - 40, 3 * width / 4, mid + 40, [this](int x, int y) { return glyph(x, y); });
        return dark > width * 16 * 6 / 10 && text > 300;
    }
    // Text of a popup right of the well, in the rows a popup takes.
    int popup_text() const
    {
        return count(740, height / 2 - 250, width - 12, height / 2 + 150, [this](int x, int y) { return glyph(x, y); });
    }
    // Text at the window's left and right edges in those rows: a text wider than the window.
    int text_at_edges() const
    {
        auto test = [this](int x, int y) { return glyph(x, y); };
        return count(0, height / 2 - 250, 12, height / 2 + 150, test) +
               count(width - 12, height / 2 - 250, width, height / 2 + 150, test);
    }
    // The about menu's failure line: its text's warm colour, in the panel.
    int failure_line() const
    {
        return count(60, 50, 340, 260, [this](int x, int y) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            return p[0] > 180 && p[1] > 90 && p[1] < 190 && p[2] < p[1] && p[0] - p[2] > 70;
        });
    }
    // Grey and white item tabs of the menus in the rectangle.
    int tabs(int x0, int y0, int x1, int y1) const
    {
        return count(x0, y0, x1, y1, [this](int x, int y) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            return lo > 140 && hi - lo < 40;
        });
    }
    bool shows_highscore_buttons() const { return tabs(57, buttons_y - 6, 400, buttons_y + 6) > 1200; }
    bool shows_start_game_menu() const { return tabs(75, item_y(5) - 14, 245, item_y(6) + 14) > 4000; }
    // Its four items, wherever a failure line under the about text has moved them.
    bool shows_about_menu() const { return tabs(75, 170, 225, 340) > 3500; }
    // Rows of the highscore list that show text (16 pixels a row from 63 below the top).
    int list_rows() const
    {
        int rows = 0;
        for (int r = 0; r < 10; ++r)
            rows += count(57, 63 + 16 * r, 557, 79 + 16 * r, [this](int x, int y) { return level(x, y) > 200; }) > 150;
        return rows;
    }
};

enum class Action { upload, refresh, update_check };

const char* action_name(Action a)
{
    return a == Action::upload ? "upload" : a == Action::refresh ? "refresh" : "update_check";
}

// A fault of the server for one click; "refused" is no server at all.
struct Fault {
    const char* mode;
    bool waits; // the click waits the whole time
};
const Fault faults[] = {{"mute", true}, {"trickle", true}, {"refused", false}};

class Online_Waits_Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        x_server_ = std::make_unique<Own_X_Server>(1280, 1024);
        ASSERT_TRUE(x_server_->running()) << "Xvfb did not start";
        x11_ = std::make_unique<X11_Client>();
        ASSERT_TRUE(x11_->connected());
        std::filesystem::copy_file(QM_EXECUTABLE, dir_.file("quillmarn"));
        std::filesystem::create_directory(dir_.file("Desktop"));
        // Eve's profile with one result of her own, the best of its variant.
        auto settings = std::make_unique<Profiles_And_Settings>();
        settings->set_defaults();
        settings->current_profile_index = 0;
        std::strcpy(settings->current_profile().online.name, "Eve");
        ASSERT_TRUE(settings->save(dir_.file("quillmarn.dat")));
        Score_Record own;
        own.profile_index = 0;
        own.score = 99999;
        own.set_name("Eve");
        own.key = settings->current_profile().game_profiles[0].key();
        write_bytes(dir_.file("highscore.dat"), highscore_file_image({own}));
        // A first run without the server puts the settings in the form the program saves them
        // in (values brought into range, the window's place): what a run without lists leaves.
        Program_Runner first({dir_.file("quillmarn")}, dir_.path(), environment(""));
        ASSERT_TRUE(first.wait_for_output("\n entering vantomel...", start_timeout)) << first.err();
        const unsigned long window = x11_->wait_for_window(first.pid(), start_timeout);
        ASSERT_NE(window, 0u);
        x11_->send_delete_window(window);
        ASSERT_TRUE(first.wait_for_exit(start_timeout)) << first.out();
        settings_before_ = read_bytes(dir_.file("quillmarn.dat"));
        highscores_before_ = read_bytes(dir_.file("highscore.dat"));
    }
    std::vector<std::string> environment(const std::string& server) const
    {
        std::vector<std::string> out = {"DISPLAY=" + x_server_->display(), "QM_QUESTION_ANSWER=0",
                                        "XDG_DESKTOP_DIR=" + dir_.file("Desktop")};
        if (!server.empty())
            out.push_back("QM_SERVER=" + server);
        return out;
    }

    // Starts the program against the server; wait_ms 0 keeps the program's own wait.
    void start(const std::string& run, const Score_Server& server, int wait_ms)
    {
        run_ = run;
        std::vector<std::string> variables = environment(server.server().base);
        if (wait_ms > 0)
            variables.push_back("QM_SERVER_WAIT_MS=" + std::to_string(wait_ms));
        program_ = std::make_unique<Program_Runner>(std::vector<std::string>{dir_.file("quillmarn")}, dir_.path(),
                                                    variables);
        ASSERT_TRUE(program_->wait_for_output("\n entering vantomel...", start_timeout)) << program_->err();
        window_ = x11_->wait_for_window(program_->pid(), start_timeout);
        ASSERT_NE(window_, 0u);
        watch_ = std::make_unique<Frame_Watch>(x11_->drawing_window(window_));
        ASSERT_TRUE(watch_->ok()) << "the X server has no DAMAGE extension";
        // The profile menu: Return takes Eve's profile to the start menu.
        ASSERT_TRUE(wait_for("profile_menu", [](const Shot& s) { return s.tabs(75, 90, 245, 120) > 1500; }));
        x11_->send_key(window_, "Return");
        ASSERT_TRUE(wait_for("start_menu", [](const Shot& s) { return s.tabs(75, item_y(6) - 14, 245, item_y(6) + 14) > 1500; }));
    }
    // From the start menu: "Single Player Game", the first game profile, "Highscore List".
    void open_highscores_from_start_menu()
    {
        x11_->send_click(window_, item_x, item_y(0));
        sleep_for(1.0);
        x11_->send_click(window_, item_x, item_y(0));
        ASSERT_TRUE(wait_for("start_game_menu", [](const Shot& s) { return s.shows_start_game_menu(); }));
        open_highscores_from_start_game_menu();
    }
    void open_highscores_from_start_game_menu()
    {
        x11_->send_click(window_, item_x, item_y(5));
        ASSERT_TRUE(wait_for("highscores", [](const Shot& s) { return s.shows_highscore_buttons(); }));
    }
    // From the start menu: "About & Update", its second item ("Check for Updates") highlighted.
    void open_about_menu()
    {
        x11_->send_click(window_, item_x, item_y(5));
        ASSERT_TRUE(wait_for("about_menu", [](const Shot& s) { return s.shows_about_menu(); }));
        x11_->send_key(window_, "Down");
        sleep_for(0.5);
    }

    // Clicks the action and follows the wait. Returns the longest gap between frames from the
    // click until a second after the window drew again; `during` checks the screen in the wait.
    double click(Action action, const Fault& fault, double wait, const std::function<void(const Shot&)>& during)
    {
        const std::string stage = std::string(action_name(action)) + "_" + fault.mode;
        const double clicked = watch_->now();
        if (action == Action::update_check)
            x11_->send_key(window_, "Return");
        else
            x11_->send_click(window_, action == Action::upload ? upload_x : refresh_x, buttons_y);
        if (fault.waits) {
            sleep_for(wait / 3.0);
            const Shot waiting = shot();
            save(waiting, stage + "_waiting");
            during(waiting);
            // Keys at a window that waits: six Escapes would leave every menu and quit.
            for (int i = 0; i < 6; ++i)
                x11_->send_key(window_, "Escape");
        }
        // Until the window draws again (the wait's end), then a second more.
        double resumed = 0.0;
        // Long enough to see the whole freeze of three requests of the program's own 15 s.
        while (watch_->now() - clicked < 3 * real_wait + 10.0) {
            sleep_for(0.05);
            const double now = watch_->now();
            if (watch_->frames(clicked + (fault.waits ? wait / 2.0 : 0.3), now) >= 3) {
                resumed = now;
                break;
            }
        }
        EXPECT_GT(resumed, 0.0) << stage << ": the window never drew again";
        after_ = shot();
        save(after_, stage + "_after");
        // Two seconds later the menus have settled (a menu that the click left slides in) and
        // would have taken any key left over from the wait.
        sleep_for(2.0);
        EXPECT_TRUE(program_->running()) << stage << ": the keys pressed in the wait ended the program";
        settled_ = shot();
        const double gap = watch_->longest_gap(clicked, watch_->now());
        std::printf("\n%s: the longest time between frames was %.2f s\n", stage.c_str(), gap);
        return gap;
    }

    // Closes the window as a window manager does; the program saves and ends.
    void close()
    {
        watch_.reset();
        x11_->send_delete_window(window_);
        ASSERT_TRUE(program_->wait_for_exit(start_timeout)) << program_->out();
        EXPECT_EQ(program_->exit_status(), 0) << program_->err();
    }

    Shot shot()
    {
        Shot s;
        s.rgb = x11_->pixels_rgb(window_, s.width, s.height);
        return s;
    }
    bool wait_for(const std::string& stage, const std::function<bool(const Shot&)>& test, double timeout = 30.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        Shot s;
        bool ok = false;
        do {
            sleep_for(0.3);
            s = shot();
            ok = !s.rgb.empty() && test(s);
        } while (!ok && std::chrono::steady_clock::now() < end);
        save(s, stage);
        return ok;
    }
    void save(const Shot& s, const std::string& stage)
    {
        if (!s.rgb.empty())
            save_png_top_first(s.width, s.height, s.rgb,
                               "online_wait_" + run_ + "_" + std::to_string(++shots_) + "_" + stage + ".png");
    }

    // Each fault in turn; "refused" comes last, when the server has gone.
    // check_after sees the window right after the wait and two seconds later.
    void run_faults(Action action, std::unique_ptr<Score_Server>& server,
                    const std::function<void(const Shot&, const Shot&)>& check_after,
                    const std::function<void()>& before_each)
    {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(fault.mode);
            if (std::string(fault.mode) == "refused")
                server.reset(); // the port closes: no connection
            else
                server->set_mode(fault.mode);
            before_each();
            const double gap = click(action, fault, short_wait, [](const Shot& s) {
                EXPECT_TRUE(s.shows_waiting()) << "the waiting message during the wait";
            });
            EXPECT_LT(gap, (fault.waits ? short_wait : 0.0) + frame_slack) << "no longer frozen than the click's wait";
            if (fault.waits) {
                EXPECT_GT(gap, short_wait - 0.5) << "the click did wait for the silent server";
            }
            check_after(after_, settled_);
        }
    }
    void expect_files_unchanged()
    {
        EXPECT_EQ(read_bytes(dir_.file("highscore.dat")), highscores_before_);
        std::vector<uint8_t> settings = read_bytes(dir_.file("quillmarn.dat"));
        ASSERT_EQ(settings.size(), sizeof(Profiles_And_Settings));
        ASSERT_EQ(settings.size(), settings_before_.size());
        // Two things a run leaves in the file whatever it does: the sound events' OpenAL buffer
        // names (they mean nothing on disk) and the colour table's alphas (the drawing of the
        // pieces behind the menus sets them). They are not compared.
        auto ignore = [&](size_t at) {
            std::fill_n(&settings[at], 4, 0);
            std::fill_n(&settings_before_[at], 4, 0);
        };
        for (int p = 0; p < profile_count; ++p) {
            const size_t profile = offsetof(Profiles_And_Settings, profiles) + p * sizeof(Player_Profile);
            for (int e = 0; e < sound_event_count; ++e)
                ignore(profile + offsetof(Player_Profile, sounds) + e * sizeof(Sound_Event) +
                       offsetof(Sound_Event, buffer));
            for (int c = 0; c < profile_color_count; ++c)
                ignore(profile + offsetof(Player_Profile, colors) + (c * 4 + 3) * sizeof(float));
        }
        std::string changed;
        for (size_t i = 0; i < settings.size(); ++i)
            if (settings[i] != settings_before_[i])
                changed += " " + std::to_string(i);
        EXPECT_TRUE(changed.empty()) << "settings bytes changed at" << changed;
    }

    void TearDown() override
    {
        // The program and the clients go before their X server.
        watch_.reset();
        program_.reset();
        x11_.reset();
    }

    Temp_Dir dir_;
    std::unique_ptr<Own_X_Server> x_server_;
    std::unique_ptr<X11_Client> x11_;
    std::unique_ptr<Program_Runner> program_;
    std::unique_ptr<Frame_Watch> watch_;
    unsigned long window_ = 0;
    std::string run_;
    int shots_ = 0;
    Shot after_, settled_;
    std::vector<uint8_t> settings_before_, highscores_before_;
};

// The failure popup in full: its text right of the well, none cut at the window's edges.
void expect_popup_inside(const Shot& s)
{
    EXPECT_GT(s.popup_text(), 300) << "the failure is shown";
    EXPECT_EQ(s.text_at_edges(), 0) << "and fits the window";
}

} // namespace

TEST_F(Online_Waits_Program, RefreshAgainstEachFault)
{
    auto server = std::make_unique<Score_Server>();
    ASSERT_TRUE(server->running());
    ASSERT_NO_FATAL_FAILURE(start("refresh", *server, static_cast<int>(short_wait * 1000)));
    ASSERT_NO_FATAL_FAILURE(open_highscores_from_start_menu());
    run_faults(Action::refresh, server, [](const Shot& after, const Shot& settled) {
        expect_popup_inside(after);
        EXPECT_TRUE(settled.shows_highscore_buttons()) << "the screen stays";
    }, [] {});
    ASSERT_NO_FATAL_FAILURE(close());
    expect_files_unchanged();
}

TEST_F(Online_Waits_Program, UploadAgainstEachFault)
{
    auto server = std::make_unique<Score_Server>();
    ASSERT_TRUE(server->running());
    ASSERT_NO_FATAL_FAILURE(start("upload", *server, static_cast<int>(short_wait * 1000)));
    ASSERT_NO_FATAL_FAILURE(open_highscores_from_start_menu());
    bool first = true;
    run_faults(Action::upload, server, [](const Shot& after, const Shot& settled) {
        expect_popup_inside(after);
        EXPECT_TRUE(settled.shows_start_game_menu()) << "after the upload, back in the start-game menu";
    }, [&] {
        // The upload leaves the screen: the next one opens it again.
        if (!first)
            open_highscores_from_start_game_menu();
        first = false;
    });
    ASSERT_NO_FATAL_FAILURE(close());
    expect_files_unchanged();
}

TEST_F(Online_Waits_Program, UpdateCheckAgainstEachFault)
{
    auto server = std::make_unique<Score_Server>();
    ASSERT_TRUE(server->running());
    ASSERT_NO_FATAL_FAILURE(start("update_check", *server, static_cast<int>(short_wait * 1000)));
    ASSERT_NO_FATAL_FAILURE(open_about_menu());
    run_faults(Action::update_check, server, [](const Shot& after, const Shot& settled) {
        EXPECT_GT(after.failure_line(), 100) << "the failed check says so in the menu";
        EXPECT_TRUE(settled.shows_about_menu()) << "the menu stays";
    }, [] {});
    ASSERT_NO_FATAL_FAILURE(close());
    expect_files_unchanged();
}

// A server that marks its list anew at every request: the variant keeps one list, so the file
// holds Eve's own result and the list's two entries, however often it is refreshed.
TEST_F(Online_Waits_Program, ListsWithANewMarkerEachTime)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    std::vector<uint8_t> list = {0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    for (const char* name : {"Bob", "Cy"}) {
        for (int w = 0; w < 13; ++w)
            list.insert(list.end(), {static_cast<uint8_t>(w == 0 ? 50 : 0), 0, 0, 0});
        list.insert(list.end(), {static_cast<uint8_t>(std::strlen(name)), 0, 0, 0});
        list.insert(list.end(), name, name + std::strlen(name));
        list.insert(list.end(), 12, 0); // no comment, no pairs, no squares
    }
    server.serve("list.bin", list);
    server.set_mode("newmarker");
    ASSERT_NO_FATAL_FAILURE(start("new_marker", server, static_cast<int>(short_wait * 1000)));
    ASSERT_NO_FATAL_FAILURE(open_highscores_from_start_menu());
    const Fault answers = {"newmarker", false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(click(Action::refresh, answers, short_wait, [](const Shot&) {}), frame_slack);
        EXPECT_EQ(after_.list_rows(), 3) << "Eve's result and the list";
    }
    EXPECT_LT(click(Action::upload, answers, short_wait, [](const Shot&) {}), frame_slack);
    EXPECT_EQ(server.uploads(), 1);
    ASSERT_NO_FATAL_FAILURE(close());
    EXPECT_EQ(read_bytes(dir_.file("highscore.dat")).size(), highscore_header_size + 3 * sizeof(Score_Record));
}

// The program's own wait: an upload to a server that never answers holds the window no longer
// than 15 s and a little, for all of its three requests.
TEST_F(Online_Waits_Program, AnUploadWaitsTheRealFifteenSecondsAtMost)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    server.set_mode("mute");
    ASSERT_NO_FATAL_FAILURE(start("real_wait", server, 0));
    ASSERT_NO_FATAL_FAILURE(open_highscores_from_start_menu());
    const double gap = click(Action::upload, faults[0], real_wait, [](const Shot& s) {
        EXPECT_TRUE(s.shows_waiting());
    });
    EXPECT_LT(gap, 17.5);
    EXPECT_GT(gap, real_wait - 0.5);
    expect_popup_inside(after_);
    ASSERT_NO_FATAL_FAILURE(close());
    expect_files_unchanged();
}

// A request to end the program while a click waits for a silent server: the transfer stops, and
// the program saves and ends as at any request from outside, without waiting out the click.
TEST_F(Online_Waits_Program, AnEndAskedForDuringTheWaitEndsTheProgramAtOnce)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    server.set_mode("mute");
    ASSERT_NO_FATAL_FAILURE(start("end_in_wait", server, 0));
    ASSERT_NO_FATAL_FAILURE(open_highscores_from_start_menu());
    std::filesystem::remove(dir_.file("quillmarn.dat"));
    watch_.reset();
    x11_->send_click(window_, refresh_x, buttons_y);
    sleep_for(2.0);
    ASSERT_TRUE(program_->running());
    const auto asked = std::chrono::steady_clock::now();
    kill(program_->pid(), SIGTERM);
    ASSERT_TRUE(program_->wait_for_exit(real_wait)) << "still waiting for the server";
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    std::printf("\nthe program ended %.2f s after SIGTERM\n", took);
    EXPECT_LT(took, 2.0 + frame_slack);
    EXPECT_EQ(program_->exit_status(), 0) << program_->err();
    EXPECT_NE(program_->out().find("ending as asked from outside."), std::string::npos);
    EXPECT_EQ(read_bytes(dir_.file("quillmarn.dat")).size(), sizeof(Profiles_And_Settings)) << "the settings saved";
    EXPECT_EQ(read_bytes(dir_.file("highscore.dat")), highscores_before_);
}
