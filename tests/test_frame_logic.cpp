// The arithmetic and rules of the window, the main loop, the world's event routing, the
// start-up questions, the desktop shortcut and the resource loaders (no display needed).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "base/Data_Archive.h"
#include "app/Main_Loop.h"
#include "app/Owned_Files.h"
#include "base/Player_Notices.h"
#include "settings/Profiles_And_Settings.h"
#include "app/Resource_Loaders.h"
#include "gui/Menu_Input.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "platform/Desktop_Entry.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "base/Image.h"
#include "render/Sdl_Gl_Window.h"
#include "render/World_Gl_State.h"
#include "setup/Message_Box.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Files.h"

namespace {

// Sets an environment variable for the lifetime of the object.
class Scoped_Environment {
public:
    // Reads whether the variable is set, and its old value, before overwriting it, so the
    // destructor can put the environment back as it was.
    Scoped_Environment(const std::string& name, const std::string& value)
        : name_(name), had_(std::getenv(name.c_str()) != nullptr), old_(platform::environment_value(name))
    {
        platform::set_environment(name, value);
    }
    ~Scoped_Environment()
    {
        // A variable that was set, even to an empty string, gets its old value back. One that was
        // not set is removed rather than left empty.
        if (had_)
            platform::set_environment(name_, old_);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // True when the variable existed before construction. It decides between restoring and
    // unsetting.
    bool had_;
    std::string old_;
};

// Answers the question boxes with a fixed answer and records what they asked.
class Scripted_Questions {
public:
    explicit Scripted_Questions(int answer)
    {
        // The handler captures this, so each call writes into this object: it appends the question
        // text, overwrites buttons with the two labels joined by "|", and returns the fixed
        // answer, for example 1 for the second button.
        set_question_handler([this, answer](const std::string& text, const std::string& first,
                                            const std::string& second) {
            asked.push_back(text);
            buttons = first + "|" + second;
            return answer;
        });
    }
    // Clearing the handler on destruction keeps later questions from calling into a destroyed
    // object through the captured this.
    ~Scripted_Questions() { set_question_handler({}); }

    // Every question text, in the order asked. Tests compare its size with the number of boxes
    // expected.
    std::vector<std::string> asked;
    // Holds only the last question's labels, for example "No|Yes".
    std::string buttons;
};

} // namespace

TEST(Window, SizeChosenFromTheDesktop)
{
    // A w or h of 0 asks for a size taken from the desktop. A nonzero side is kept as given,
    // independently of the other.
    struct Case { int32_t w, h, desktop_w, desktop_h, expect_w, expect_h; };
    // The width is 85% of the desktop's (1280 * 0.85 = 1088, 1920 * 0.85 = 1632). The height is
    // 85% of the desktop's, truncated, less 34 (870 - 34 = 836, 918 - 34 = 884).
    const Case cases[] = {
        {0, 0, 1280, 1024, 1088, 836},
        {0, 0, 1920, 1080, 1632, 884},
        {800, 0, 1280, 1024, 800, 836},
        {0, 600, 1280, 1024, 1088, 600},
        {640, 480, 1920, 1080, 640, 480},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, since the loop alone would report only the line.
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(c.desktop_w));
        int32_t w = 0, h = 0;
        window_size_for_desktop(c.w, c.h, c.desktop_w, c.desktop_h, w, h);
        EXPECT_EQ(w, c.expect_w);
        EXPECT_EQ(h, c.expect_h);
    }
}

TEST(Window, CentredPositionAndResizeClamp)
{
    int32_t x = 0, y = 0;
    // The spare room is halved on each axis: (1280 - 1088) / 2 = 96 and (1024 - 836) / 2 = 94.
    centred_window_position(1088, 836, 1280, 1024, x, y);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(y, 94);
    centred_window_position(641, 480, 1280, 1024, x, y);
    EXPECT_EQ(x, 319); // (1280 - 641) / 2 = 319.5, truncated

    struct Case { int32_t w, h, expect_w, expect_h; };
    // Each side is raised to at least 200 on its own. 150 x 120 becomes 200 x 200, 199 becomes
    // 200, a negative width becomes 200, and 1024 x 700 is left as it is.
    const Case cases[] = {{150, 120, 200, 200}, {200, 199, 200, 200}, {1024, 700, 1024, 700}, {-5, 300, 200, 300}};
    for (const Case& c : cases) {
        int32_t w = c.w, h = c.h;
        clamp_window_size(w, h);
        EXPECT_EQ(w, c.expect_w);
        EXPECT_EQ(h, c.expect_h);
    }
}

TEST(Window, MouseYTurnedUpwardsOnlyForMouseEvents)
{
    // Zero-initialising the events keeps the memcmp below from comparing uninitialised bytes.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.y = 0;
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.y = 99;
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 640;
    resize.resize.h = 480;

    struct Case { const char* name; SDL_Event* event; int handed_y; };
    // With a window height of 600 the handed y is 600 - 1 - y. Row 0 becomes 599 and row 99
    // becomes 500, so y counts up from the bottom row.
    const Case cases[] = {{"motion at the top row", &motion, 599}, {"button", &button, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy taken before the call lets the test check that the event differs only inside the
        // callback and that every byte is restored afterwards.
        const SDL_Event before = *c.event;
        int seen = -1;
        with_upward_mouse_y(*c.event, 600, [&](const SDL_Event& e) {
            seen = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        });
        EXPECT_EQ(seen, c.handed_y);
        EXPECT_EQ(std::memcmp(&before, c.event, sizeof before), 0) << "the event's own y is put back";
    }
    // The bytes that hold a mouse y elsewhere are part of the width in a resize event.
    int seen_width = 0;
    // A resize event must reach the callback untouched, because a flipped y written into it would
    // change the width stored in those bytes.
    with_upward_mouse_y(resize, 600, [&](const SDL_Event& e) { seen_width = e.resize.w; });
    EXPECT_EQ(seen_width, 640);
}

TEST(World, ViewDistanceFactor)
{
    struct Case { int32_t w, h; float f; };
    // The cases fit the larger of (w + 5) / 10 and (h + 5) / 20. For example, 10 x 20 gives
    // max(1.5, 1.25) = 1.5, and 7 x 60 gives max(1.2, 3.25) = 3.25.
    const Case cases[] = {{10, 20, 1.5f}, {6, 12, 1.1f}, {20, 10, 2.5f}, {7, 60, 3.25f}, {15, 35, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(view_distance_factor(c.w, c.h), c.f);
    }
    // Double-precision division: (6 + 5) / 10 is not integer 1.
    EXPECT_GT(view_distance_factor(6, 1), 1.0f);
}

TEST(World, PickRayThroughTheMouse)
{
    // Identity view and a symmetric frustum: the ray through the window centre runs along -z.
    double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // glFrustum(-1, 1, -1, 1, 1, 100), column-major.
    const double n = 1.0, f = 100.0;
    // The column-major glFrustum matrix with near 1 and far 100, so the near plane spans -1..1 in
    // x and y at z = -1.
    double frustum[16] = {n, 0, 0, 0, 0, n, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    const int32_t viewport[4] = {0, 0, 200, 100};
    Vec3 origin, direction;
    // Pixel (100, 50) is the centre of the 200 x 100 viewport, and window depth 0.0 is the near
    // plane. The ray therefore starts at (0, 0, -1), and its direction comes back normalised.
    ASSERT_TRUE(pick_ray_from(identity, frustum, viewport, 100, 50, 0.0, origin, direction));
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.z, -1.0f, 1e-5f);
    EXPECT_NEAR(direction.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(direction.z, -1.0f, 1e-5f);

    // The window row is counted from the top and turned with viewport height - y (not - 1):
    // row 0 is the top edge of the near plane.
    ASSERT_TRUE(pick_ray_from(identity, frustum, viewport, 200, 0, 0.0, origin, direction));
    // Pixel (200, 0) maps to x = 1 across the full width. Its row 0 turns into 100 - 0 = 100 rows
    // from the bottom, which is y = 1, the near plane's top right corner.
    EXPECT_NEAR(origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 1.0f, 1e-5f);

    // A matrix that cannot be inverted leaves the outputs alone.
    double zero[16] = {};
    Vec3 kept(7, 8, 9);
    // The all-zero view matrix makes the combined matrix singular, so the call returns false and
    // origin keeps its previous value.
    EXPECT_FALSE(pick_ray_from(zero, frustum, viewport, 1, 1, 0.0, kept, direction));
    EXPECT_EQ(kept, Vec3(7, 8, 9));
}

TEST(MainLoop, StepsPerPass)
{
    // Readings of the frame timer (seconds) after a start at 10.0, and what each pass does.
    struct Pass { float now; int steps; bool warning; };
    struct Case { const char* name; std::vector<Pass> passes; };
    // Stands for a broken timer reading, which must not poison the collected time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the second case 10.021 gives one step with 0.001 left, and the next 0.024 brings that to
    // 0.025, one more step. A five-second stall is limited to ten steps, and advance returns true
    // only on the limited pass. A NaN reading is handled the same way.
    const Case cases[] = {
        {"less than a step draws without a tick", {{10.019f, 0, false}}},
        {"one step, the remainder carries over", {{10.021f, 1, false}, {10.045f, 1, false}}},
        {"a stall of five seconds gives ten steps and one warning", {{15.0f, 10, true}, {15.001f, 0, false}}},
        {"a reading that is not a number counts as 0.2 s", {{nan, 10, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh accumulator per case. start sets the reading that the first advance measures
        // from.
        Step_Accumulator steps;
        steps.start(10.0f);
        for (const Pass& p : c.passes) {
            // advance only collects time and reports a warning. Steps are taken separately by
            // draining take_step until it returns false.
            EXPECT_EQ(steps.advance(p.now), p.warning);
            int taken = 0;
            while (steps.take_step())
                ++taken;
            EXPECT_EQ(taken, p.steps);
            // After draining, less than one step stays collected, whatever the pass did.
            EXPECT_LT(steps.collected(), 0.02f);
        }
    }
}

TEST(MainLoop, RemainderIsNeverReset)
{
    // 0.013 s per pass: what is left after each step counts towards the next one.
    Step_Accumulator steps;
    steps.start(0.0f);
    std::vector<int> per_pass;
    for (int pass = 1; pass <= 10; ++pass) {
        // advance gets absolute timer readings, not intervals: 0.013 * pass is the time since
        // start.
        steps.advance(0.013f * pass);
        int taken = 0;
        while (steps.take_step())
            ++taken;
        per_pass.push_back(taken);
    }
    // Traced: 0.013 gives 0; 0.026 gives 1 with 0.006 left; 0.019 gives 0; 0.032 gives 1 with
    // 0.012 left; 0.025 gives 1 with 0.005 left; 0.018 gives 0; and so on, for six steps in ten
    // passes.
    EXPECT_EQ(per_pass, (std::vector<int>{0, 1, 0, 1, 1, 0, 1, 1, 0, 1}));
}

TEST(MainLoop, Caption)
{
    // Physics loops per frame is the second argument divided by the first, printed with six
    // significant digits: 50 / 60 = 0.833333 and 10 / 1 = 10.
    EXPECT_EQ(frame_rate_caption(60, 50, 3),
              "www.quillmarn.example fps:60 physics loops per frame: 0.833333 nr billboards:3");
    EXPECT_EQ(frame_rate_caption(1, 10, 0), "www.quillmarn.example fps:1 physics loops per frame: 10 nr billboards:0");
}

TEST(World, MouseHoldEndsOnKeyEventsOnly)
{
    struct Case { const char* name; SDL_Event event; bool ends; };
    std::vector<Case> cases;
    SDL_Event e{};
    // Key presses and releases that carry a real symbol end a hold.
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    cases.push_back({"key press", e, true});
    e.type = SDL_KEYUP;
    cases.push_back({"key release", e, true});
    e.key.keysym.sym = SDLK_UNKNOWN;
    // Same event type but SDLK_UNKNOWN, so the symbol as well as the type decides.
    cases.push_back({"key without a symbol", e, false});
    // The held piece follows the mouse: moving it must not let go.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 3;
    cases.push_back({"mouse moved", e, false});
    // Filling the event with 0xAB puts nonzero bytes where a key's symbol would sit. The following
    // cases then show that non-key events are judged by their type, not by leftover key fields.
    std::memset(&e, 0xAB, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    cases.push_back({"mouse button", e, false});
    e.type = SDL_JOYAXISMOTION;
    cases.push_back({"joystick axis", e, false});
    e.type = SDL_QUIT;
    cases.push_back({"quit", e, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ends_mouse_hold(c.event), c.ends);
    }
}

TEST(World, FirstFreeRecordingName)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    // Names are tried from output0.avi upwards in the working directory, and the first missing one
    // is returned. With 0, 1 and 3 present, the gap at 2 is chosen.
    EXPECT_EQ(next_free_avi_name(), "output0.avi");
    write_text(dir.file("output0.avi"), "x");
    write_text(dir.file("output1.avi"), "x");
    write_text(dir.file("output3.avi"), "x");
    EXPECT_EQ(next_free_avi_name(), "output2.avi");
}

TEST(Startup, FullScreenQuestion)
{
    // answer is the index of the pressed button: 0 for "No", 1 for "Yes".
    struct Case { const char* name; uint8_t full_screen; int answer; bool asked; uint8_t full_after; int32_t w_after; };
    const Case cases[] = {
        {"windowed: not asked", 0, 1, false, 0, 800},
        {"no: windowed, size chosen by the window", 1, 0, true, 0, 0},
        {"yes: unchanged", 1, 1, true, 1, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = std::make_unique<Player_Profile>();
        profile->full_screen = c.full_screen;
        profile->screen_width = 800;
        profile->screen_height = 600;
        Scripted_Questions questions(c.answer);
        ask_full_screen_question(*profile);
        ASSERT_EQ(questions.asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(profile->full_screen, c.full_after);
        EXPECT_EQ(profile->screen_width, c.w_after);
        // Height follows width: both are zeroed together or both are kept.
        EXPECT_EQ(profile->screen_height, c.w_after == 0 ? 0 : 600);
        if (c.asked) {
            // The question quotes the profile's stored resolution, here 800x600.
            EXPECT_EQ(questions.asked[0], "Start in fullscreen mode?\nselected fullscreen resolution is: 800x600\n\n"
                                          "Press \"yes\" to play fullscreen or press \"no\" to play windowed.");
            EXPECT_EQ(questions.buttons, "No|Yes");
        }
    }
}

TEST(Startup, ShortcutQuestionAskedOnceAndSavedAtOnce)
{
    // stored -1 means the question was never answered. An earlier 0 or 1 keeps it from being asked
    // again.
    struct Case { const char* name; int32_t stored; int answer; bool asked; int32_t after; };
    const Case cases[] = {
        {"not asked yet, yes", -1, 1, true, 1},
        {"not asked yet, no", -1, 0, true, 0},
        {"not asked yet, box closed", -1, -1, true, 0},
        {"answered no before", 0, 1, false, 0},
        {"answered yes before", 1, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Dir dir;
        const std::string file = dir.file("quillmarn.dat");
        auto settings = std::make_unique<Profiles_And_Settings>();
        settings->shortcut_answer = c.stored;
        Scripted_Questions questions(c.answer);
        // The answer is written to the given settings file at once, not at exit.
        ask_shortcut_question(*settings, file);
        EXPECT_EQ(questions.asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(settings->shortcut_answer, c.after);
        const std::vector<uint8_t> saved = read_bytes(file);
        // When nothing was asked the file is not written at all, so read_bytes gives nothing.
        if (!c.asked) {
            EXPECT_TRUE(saved.empty()) << "nothing to save";
            continue;
        }
        // The saved file has a fixed size, and the answer is the four bytes at offset 383488, read
        // in host byte order.
        ASSERT_EQ(saved.size(), 383500u);
        int32_t stored = 0;
        std::memcpy(&stored, saved.data() + 383488, 4);
        EXPECT_EQ(stored, c.after);
    }
}

TEST(Startup, ScriptedRunsAnswerTheStartAndEndQuestionsOnly)
{
    struct Case {
        const char* value; // of QM_QUESTION_ANSWER ("": not set)
        bool asked;        // the two questions shown in a box (answered "Yes" here)
        uint8_t full_screen;
        int32_t shortcut;
    };
    // Only "1" and "0" answer both questions without a box, each with that same value. An empty
    // value, "2" or "yes" leaves both shown, here answered 1 by the scripted handler.
    const Case cases[] = {
        {"1", false, 1, 1},
        {"0", false, 0, 0},
        {"", true, 1, 1},
        {"2", true, 1, 1},
        {"yes", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"");
        // Sets the variable to c.value, even the empty string, and restores it at the end of each
        // iteration.
        Scoped_Environment scripted("QM_QUESTION_ANSWER", c.value);
        Temp_Dir dir;
        auto settings = std::make_unique<Profiles_And_Settings>();
        // The full-screen question works on the current profile of the same settings object whose
        // shortcut answer is checked.
        Player_Profile& profile = settings->current_profile();
        profile.full_screen = 1;
        profile.screen_width = 800;
        Scripted_Questions questions(1);
        ask_full_screen_question(profile);
        ask_shortcut_question(*settings, dir.file("quillmarn.dat"));
        EXPECT_EQ(questions.asked.size(), c.asked ? 2u : 0u);
        EXPECT_EQ(profile.full_screen, c.full_screen);
        EXPECT_EQ(settings->shortcut_answer, c.shortcut);
    }

    // Every other question is asked, also in a scripted run: a reset is never answered "Yes" by
    // the variable (without a display a box answers the first button).
    Scoped_Environment scripted("QM_QUESTION_ANSWER", "1");
    // An empty DISPLAY means no display, so a box that is shown answers with its first button.
    Scoped_Environment no_display("DISPLAY", "");
    // The variable says "1", yet the reset question returns 0: the box was shown and took the
    // first button, "No".
    EXPECT_EQ(ask_question("do you really want to reset EVERYTHING in this profile?", "No", "Yes"), 0);
    // A three-button choice behaves likewise, returning index 0 for "Cancel".
    EXPECT_EQ(ask_choice("Record the video with which codec?", "Cancel", "Uncompressed", "Motion JPEG"), 0);
    Scripted_Questions questions(0);
    // With a handler installed, the reset question reaches it, which shows it was asked rather
    // than answered by the variable.
    ask_question("do you really want to reset the general game settings?", "No", "Yes");
    EXPECT_EQ(questions.asked.size(), 1u);
}

TEST(DesktopShortcut, ExecArgumentIsOneSafeArgument)
{
    struct Case { const char* path; const char* exec; };
    const Case cases[] = {
        {"/opt/games/quillmarn", "\"/opt/games/quillmarn\""},
        {"/home/a b/quillmarn", "\"/home/a b/quillmarn\""},
        {"/x/\"q\"", "\"/x/\\\\\"q\\\\\"\""},        // " -> \" -> \\" in the file
        {"/x/$HOME`id`", "\"/x/\\\\$HOME\\\\`id\\\\`\""}, // no expansion, no command
        {"/x/100%", "\"/x/100%%\""},                 // not a field code
        {"/x/a\\b", "\"/x/a\\\\\\\\b\""},            // one backslash becomes four
        {"/x/line\nbreak", "\"/x/line\\nbreak\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::desktop_exec_argument(c.path), c.exec);
    }
}

TEST(DesktopShortcut, WritesAnEntryIntoTheDesktopFolder)
{
    Temp_Dir desktop;
    Temp_Dir work;
    Scoped_Cwd cwd(work.path());
    Scoped_Environment folder("XDG_DESKTOP_DIR", desktop.path());
    // XDG_DESKTOP_DIR points the entry at a temporary folder. The entry's file name is the item
    // name plus ".desktop".
    ASSERT_TRUE(desktop_shortcut("/opt/q m/quillmarn", "Quillmarn - 3D Brenix v.20090305"));
    const std::string entry = desktop.file("Quillmarn - 3D Brenix v.20090305.desktop");
    const std::vector<uint8_t> bytes = read_bytes(entry);
    const std::string text(bytes.begin(), bytes.end());
    // Path is the working directory at the time of the call, here the work folder.
    EXPECT_EQ(text, "[Desktop Entry]\nType=Application\nName=Quillmarn - 3D Brenix v.20090305\n"
                    "Exec=\"/opt/q m/quillmarn\"\nPath=" + platform::current_directory() + "\n");
    struct stat info {};
    ASSERT_EQ(stat(entry.c_str(), &info), 0);
    // The owner's execute bit is set on the written entry.
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    // Written again when its content would change, and only then.
    write_text(entry, "old");
    bool written = false;
    EXPECT_TRUE(desktop_shortcut("/opt/q m/quillmarn", "Quillmarn - 3D Brenix v.20090305", &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(read_bytes(entry), bytes);
    ASSERT_EQ(stat(entry.c_str(), &info), 0);
    // An unchanged entry must keep its inode, showing it was neither rewritten nor replaced.
    const ino_t inode = info.st_ino;
    EXPECT_TRUE(desktop_shortcut("/opt/q m/quillmarn", "Quillmarn - 3D Brenix v.20090305", &written));
    EXPECT_FALSE(written) << "the same entry is not written again";
    ASSERT_EQ(stat(entry.c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, inode);
    // Losing the owner's execute bit counts as a reason to write again, though the text is the
    // same.
    ASSERT_EQ(chmod(entry.c_str(), 0644), 0);
    EXPECT_TRUE(desktop_shortcut("/opt/q m/quillmarn", "Quillmarn - 3D Brenix v.20090305", &written));
    EXPECT_TRUE(written) << "an entry that could no longer start the game";
}

// The answer "Yes" with no desktop folder: the shortcut cannot be made, which the log says and
// the player is told when the answer was given in this run (not at every later exit).
TEST(DesktopShortcut, NoDesktopFolderIsToldWhenTheAnswerIsGiven)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    // The desktop folder is named but does not exist.
    Scoped_Environment folder("XDG_DESKTOP_DIR", dir.file("Desktop"));
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->shortcut_answer = 1;
    // Empties the notice queue of anything left by earlier tests, so the check below sees only
    // this call's notice.
    take_player_notices();
    Log_Capture log;
    // true marks an answer given in this run, so the failure reaches the player as a notice as
    // well as the log.
    make_desktop_shortcut(*settings, true);
    const std::string why = "there is no desktop folder " + dir.file("Desktop");
    EXPECT_NE(log.err.find("\nthe desktop shortcut cannot be made: " + why), std::string::npos) << log.err;
    EXPECT_EQ(take_player_notices(), std::vector<std::string>{"The desktop shortcut cannot be made: " + why + "."});
    // false marks an answer from an earlier run, and no notice is queued.
    make_desktop_shortcut(*settings, false);
    EXPECT_TRUE(take_player_notices().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("Desktop"))) << "the folder is not made";

    // With the folder there: made once, and logged when written.
    std::filesystem::create_directory(dir.file("Desktop"));
    Log_Capture made;
    make_desktop_shortcut(*settings, false);
    make_desktop_shortcut(*settings, false);
    EXPECT_NE(made.out.find("\ndesktop shortcut created."), std::string::npos);
    // Equal first and last positions mean the creation line appears once: the second call found
    // the same entry and wrote nothing.
    EXPECT_EQ(made.out.find("\ndesktop shortcut created."), made.out.rfind("\ndesktop shortcut created."));
    EXPECT_TRUE(take_player_notices().empty());
}

// Two copies of the program on the same files: a copy holds every lock of its files or none, and
// only the holder of a file's lock removes what an interrupted save of that file left.
TEST(OwnedFiles, ACopySavesAllItsFilesOrNone)
{
    struct Case {
        const char* name;
        // Index into groups of the lock that another copy takes first; -1 leaves every lock free.
        int held_elsewhere; // the group whose lock another copy holds; -1 none
    };
    const Case cases[] = {{"alone", -1}, {"the settings held", 0}, {"the highscores held", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Dir dir;
        // Each group pairs a lock file with the files it guards and a size. The highscore group
        // guards two files under one lock.
        const std::vector<Owned_Files> groups = {
            {dir.file("quillmarn.dat.lock"), {dir.file("quillmarn.dat")}, 383500},
            {dir.file("highscore.dat.lock"), {dir.file("highscore.dat"), dir.file("highscore.html")}, 2488}};
        // Leftovers of interrupted saves, named as a group's file plus .tmp and a suffix.
        const std::vector<std::string> leftovers = {dir.file("quillmarn.dat.tmpAb3dE9"),
                                                    dir.file("highscore.dat.tmp0Zz9Yq")};
        for (const std::string& file : leftovers)
            write_text(file, "part of a killed save");
        platform::File_Lock other;
        if (c.held_elsewhere >= 0) {
            // other keeps its lock for the whole iteration, so take_owned_files finds it held.
            ASSERT_EQ(other.take(groups[c.held_elsewhere].lock_file), platform::File_Lock::Result::taken);
        }

        Log_Capture log;
        // All or nothing: alone, one lock per group comes back; with either lock held elsewhere
        // none does, not even for the free group.
        const std::vector<platform::File_Lock> locks = take_owned_files(groups);
        const bool alone = c.held_elsewhere < 0;
        EXPECT_EQ(locks.size(), alone ? groups.size() : 0u);
        for (const Owned_Files& group : groups) {
            // A lock not held by the copy can be taken by a third.
            platform::File_Lock third;
            const platform::File_Lock::Result result = third.take(group.lock_file);
            const bool held_by_another = c.held_elsewhere >= 0 && group.lock_file == groups[c.held_elsewhere].lock_file;
            // True when the third take failed and the lock is not the one that other holds.
            const bool held_by_the_copy = result != platform::File_Lock::Result::taken && !held_by_another;
            EXPECT_EQ(held_by_the_copy, alone) << group.lock_file;
            for (const std::string& file : group.files) {
                // When the copy is not alone, every file of every group is marked kept unwritten,
                // with one log line per file.
                EXPECT_EQ(platform::kept_unwritten(file), !alone) << file;
                EXPECT_EQ(log.err.find("\nanother copy of Quillmarn uses " + file + ": this copy does not save it") !=
                              std::string::npos,
                          !alone)
                    << log.err;
            }
        }
        // Only a copy holding all locks removes the leftovers; otherwise they stay for the holder.
        for (const std::string& file : leftovers)
            EXPECT_EQ(std::filesystem::exists(file), !alone) << file;
    }
}

// A folder that cannot take the file now: the run leaves it as it is, for a reason the start
// tells.
TEST(OwnedFiles, AFolderThatTakesNoFileKeepsItUnwritten)
{
    Temp_Dir dir;
    // The third member is a size tried in the folder. 383500 fits, 1 << 62 bytes fails with "File
    // too large", and a missing folder fails with "No such file or directory".
    const std::vector<Owned_Files> groups = {
        {dir.file("quillmarn.dat.lock"), {dir.file("quillmarn.dat")}, 383500},
        {dir.file("gone/highscore.dat.lock"), {dir.file("gone/highscore.dat"), dir.file("gone/highscore.html")}, 2488},
        {dir.file("big.lock"), {dir.file("big.dat")}, uint64_t{1} << 62},
    };
    Log_Capture log;
    // Files that fail are marked kept unwritten with the reason, and the reason is logged. Files
    // that pass get an empty reason.
    check_owned_files_can_be_saved(groups);
    EXPECT_EQ(platform::why_kept_unwritten(dir.file("quillmarn.dat")), "");
    for (const char* file : {"gone/highscore.dat", "gone/highscore.html"})
        EXPECT_EQ(platform::why_kept_unwritten(dir.file(file)), "it cannot be saved here: No such file or directory");
    EXPECT_EQ(platform::why_kept_unwritten(dir.file("big.dat")), "it cannot be saved here: File too large");
    EXPECT_NE(log.err.find("\n" + dir.file("gone/highscore.dat") +
                           " cannot be saved in this run: No such file or directory"),
              std::string::npos)
        << log.err;
    // The folder is empty afterwards: the trial files were removed and no lock file was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 0)
        << "the trial files are gone";
}

// A link planted at the entry's path is replaced by the entry; its target stays as it was, with
// its own permission bits.
TEST(DesktopShortcut, ALinkAtTheEntrysPathIsReplacedNotFollowed)
{
    Temp_Dir desktop;
    Temp_Dir elsewhere;
    Scoped_Environment folder("XDG_DESKTOP_DIR", desktop.path());
    const std::string target = elsewhere.file("notes.txt");
    write_text(target, "mine");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    const std::string entry = desktop.file("item.desktop");
    // The entry's path becomes a symbolic link to a file outside the desktop folder.
    std::filesystem::create_symlink(target, entry);

    ASSERT_TRUE(desktop_shortcut("/opt/q", "item"));
    // The target keeps its content and its 0600 mode, so the write did not go through the link.
    EXPECT_EQ(read_bytes(target), bytes_of("mine"));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // lstat reads the path itself rather than a link's target, so this sees what now sits at the
    // entry's path.
    ASSERT_EQ(lstat(entry.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the entry is a file of its own now";
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    const std::vector<uint8_t> bytes = read_bytes(entry);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind("[Desktop Entry]\n", 0), 0u);
}

TEST(DesktopShortcut, Failures)
{
    Log_Capture log;
    // An empty path or an empty item name returns false, and both log the same message.
    EXPECT_FALSE(desktop_shortcut("", "item"));
    EXPECT_FALSE(desktop_shortcut("/bin/q", ""));
    EXPECT_NE(log.err.find("create shortcut failed, empty  item- or file name string."), std::string::npos);

    Temp_Dir dir;
    Scoped_Environment folder("XDG_DESKTOP_DIR", dir.file("missing"));
    // A missing desktop folder makes the call fail rather than create the folder.
    EXPECT_FALSE(desktop_shortcut("/bin/q", "item")) << "a desktop folder that does not exist is not made";
}

TEST(ResourceLoaders, FileList)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    write_text(dir.file("data/list.xml"), "<files><file fname=\"a.png\" description=\"first\"/>"
                                          "<file fname=\"b.png\"/><other fname=\"c.png\"/></files>");
    write_text(dir.file("data/other.xml"), "<textures><file fname=\"a.png\"/></textures>");
    write_text(dir.file("data/broken.xml"), "<files><file fname=\"a.png\">");
    // A default archive; the list files are written loose in the working directory and read by
    // their relative paths.
    Data_Archive loose_files;

    File_List list;
    ASSERT_TRUE(read_file_list_xml(loose_files, "data/list.xml", list));
    EXPECT_EQ(list.file_names, (std::vector<std::string>{"a.png", "b.png"}));
    // Descriptions are collected only from entries that have one, so the two vectors can differ in
    // length.
    EXPECT_EQ(list.descriptions, (std::vector<std::string>{"first"}));

    // A wrong root element, XML that does not close, and a missing file each give false and leave
    // the list empty.
    for (const char* name : {"data/other.xml", "data/broken.xml", "data/missing.xml"}) {
        SCOPED_TRACE(name);
        File_List none;
        EXPECT_FALSE(read_file_list_xml(loose_files, name, none));
        EXPECT_TRUE(none.file_names.empty());
    }
}

TEST(ResourceLoaders, ResizeImageNearest)
{
    // A 4 x 2 picture, one byte per pixel, each pixel its own index.
    Image image;
    image.width = 4;
    image.height = 2;
    image.bytes_per_pixel = 1;
    image.pixels = {0, 1, 2, 3, 4, 5, 6, 7};
    // Each new column takes source column x * 4 / 2, so columns 0 and 2 of each row survive.
    resize_image_nearest(image, 2, 2);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 2, 4, 6})) << "every second column";
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);

    // Growing repeats pixels; all bytes of a pixel travel together.
    Image rgb;
    rgb.width = 2;
    rgb.height = 1;
    rgb.bytes_per_pixel = 3;
    rgb.pixels = {1, 2, 3, 4, 5, 6};
    // Growing 2 x 1 to 5 x 2 maps columns by x * 2 / 5, giving 0, 0, 0, 1, 1. Both rows come from
    // the single source row.
    resize_image_nearest(rgb, 5, 2);
    EXPECT_EQ(rgb.pixels, (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6,
                                                1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));

    // The avatar case: 3 x 2 up to 128 x 128 stays within the source.
    Image small;
    small.width = 3;
    small.height = 2;
    small.bytes_per_pixel = 4;
    small.pixels.assign(3 * 2 * 4, 9);
    resize_image_nearest(small, 128, 128);
    EXPECT_EQ(small.pixels.size(), 128u * 128u * 4u);

    // A picture whose pixels do not match its size is left alone.
    Image bad;
    bad.width = 100;
    bad.height = 100;
    bad.bytes_per_pixel = 3;
    bad.pixels.assign(10, 0);
    // 10 bytes cannot hold 100 x 100 pixels of 3 bytes each, so the call changes neither the size
    // nor the pixels.
    resize_image_nearest(bad, 10, 10);
    EXPECT_EQ(bad.width, 100);
    EXPECT_EQ(bad.pixels.size(), 10u);
}

TEST(World, AGameOfSeveralPlayersHasItsOwnCameraPlace)
{
    Game_Profile rules;
    // Fills the rules with defaults; their camera_position is the single player's place checked at
    // the end.
    rules.set_defaults(0);
    struct Case {
        uint32_t players;
        std::array<float, 3> at;
    };
    // Each player count has its own place, moving up and back as players are added.
    const Case cases[] = {{1, {0.0f, 1.8f, 23.0f}}, {2, {0.0f, 10.0f, 40.0f}}, {3, {0.0f, 15.0f, 60.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        // Asks for the place for this count; the last check shows the rules are left unchanged.
        EXPECT_EQ(game_camera_position(rules, c.players), c.at);
    }
    EXPECT_EQ(rules.camera_position[1], 1.8f) << "the game profile keeps the single player's place";
}
