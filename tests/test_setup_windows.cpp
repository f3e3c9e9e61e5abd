// The setup windows in-process: widget values are set and their callbacks run as the toolkit
// would, then the settings block is checked at its byte offsets, so that a wrong field, a wrong
// profile or an overflow into a neighbour shows. No window is shown, but the help views measure
// their text with the display's fonts, so the fixture needs the X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Value_Slider.H>

#include "settings/Default_Settings.h"
#include "settings/Profiles_And_Settings.h"
#include "platform/Files.h"
#include "setup/Fill_Menu_Items.h"
#include "setup/Message_Box.h"
#include "setup/Setup_UI.h"
#include "setup/Setup_World.h"
#include "tests/Block_Fields.h"
#include "tests/Display_Check.h"
#include "tests/Log_Capture.h"
#include "tests/Recording_Setup_World.h"
#include "tests/Row_Sweep.h"
#include "tests/Test_Files.h"
#include "tests/Widget_Input.h"

namespace {

// Offsets of the settings file: a 4-byte head, then four profiles of 95,868 bytes.
constexpr size_t block_size = 383500;
// The whole block is 383,500 bytes: 4 + 4 × 95,868 = 383,476 for the head and the profiles, which
// leaves a 24-byte tail after the last profile; the current profile index and the shortcut answer
// sit in that tail.
constexpr size_t profile_size = 95868;
constexpr int edited = 2; // the current profile in these tests: not the first, to catch a wrong one
// Maps an offset inside a profile to its place in the block for the edited slot. For example, the
// sleep field at 50728 lands at 4 + 2 × 95,868 + 50,728 = 242,468.
constexpr size_t in_profile(size_t offset) { return 4 + edited * profile_size + offset; }

// These offsets are relative to the start of a profile, and in_profile places them in slot 2. So a
// widget that writes to another slot changes bytes outside the fields these tests expect, and the
// check fails.
constexpr size_t show_console_at = in_profile(50725);
constexpr size_t sleep_at = in_profile(50728);
constexpr size_t preset_at = in_profile(50732);
constexpr size_t sound_device_at = in_profile(82604);
constexpr size_t full_screen_at = in_profile(95697);
constexpr size_t antialiasing_at = in_profile(95700);
constexpr size_t width_at = in_profile(95744);
constexpr size_t height_at = in_profile(95748);
constexpr size_t name_at = in_profile(43);
// These two are absolute offsets in the tail, beyond 4 + 4 × 95,868, so there is one value for the
// whole file rather than one per profile.
constexpr size_t shortcut_at = 383488;
constexpr size_t current_profile_at = 383484;

// A device list whose names the toolkit would merge, read as paths or drop.
const std::vector<std::string> awkward_devices{"Speakers & Co", "Speakers & Co", "USB/Headset", ""};

// Builds a Setup_UI on its own settings block and file in a temporary folder. The machine queries
// are seamed, and the question and message boxes are routed to recorders, so callbacks can be run
// and their effects read back without a user.
class Setup_Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // When display_for_test() reports false, SetUp returns before it builds the UI, and ui_
        // stays empty.
        if (!display_for_test())
            return;
        // The slot is made current before the UI is built, so the windows first show slot 2 rather
        // than slot 0.
        settings_->current_profile_index = edited;
        // The seams fix the work area at 1280 × 1024 and the display modes at two listed sizes.
        // The size clamps and the mode text expected below come from these values. The file
        // choosers return nothing.
        Setup_Seams seams;
        seams.work_area = [] { return Work_Area{0, 0, 1280, 1024}; };
        seams.display_modes = [] {
            Display_Modes modes;
            modes.kind = Display_Modes::Kind::listed;
            modes.sizes = {{1280, 1024}, {800, 600}};
            return modes;
        };
        seams.choose_file = [](const std::string&, const std::string&) { return std::string(); };
        seams.choose_picture = [](const std::string&) { return Chosen_File{}; };
        // The settings path is passed as a lambda that reads settings_file_ each time it is
        // called. A test that reassigns settings_file_ after construction, as the failed-save test
        // does, therefore changes where the next save goes.
        ui_ = std::make_unique<Setup_UI>(*settings_, restart_, [this] { return settings_file_; }, seams);
        // Each question's text is recorded and answered with answer_, so a test picks "Yes" or
        // "No" by setting answer_ before the callback runs.
        set_question_handler([this](const std::string& text, const std::string&, const std::string&) {
            questions_.push_back(text);
            return answer_;
        });
        set_message_handler([this](const std::string& text) { messages_.push_back(text); });
    }
    // Both handlers capture this, so they are cleared before the fixture is destroyed.
    void TearDown() override
    {
        set_question_handler({});
        set_message_handler({});
    }

    Settings_Widgets& widgets() { return ui_->game_settings; }
    Player_Profile& profile() { return settings_->profiles[edited]; }

    // Members are initialised in declaration order. dir_ must come before settings_file_, which is
    // built from dir_.file().
    Temp_Dir dir_;
    std::string settings_file_ = dir_.file("quillmarn.dat");
    std::unique_ptr<Profiles_And_Settings> settings_ = std::make_unique<Profiles_And_Settings>();
    // The UI is given this byte, and the tests read it after OK callbacks to see whether a restart
    // was requested. Each case resets it to 0 first.
    uint8_t restart_ = 0;
    std::unique_ptr<Setup_UI> ui_;
    int answer_ = 0;
    std::vector<std::string> questions_;
    std::vector<std::string> messages_;
};

// One row of the per-widget table: the widget action to run, the block fields it may change with
// their expected values afterwards, and the expected profile-changed flag.
struct Widget_Case {
    const char* name;
    std::function<void(Setup_UI&)> act;
    std::vector<Field> fields; // every byte of the block that may change, with its value after
    uint8_t marks_changed;     // the profile-changed flag afterwards
};

// 1e12 lies beyond every range tested. The table shows sleep clamping it to 60 and anti-aliasing
// clamping it to 16.
const double huge = 1e12;
// A NaN value is stored as the lower bound in the table below: 0 ms of sleep and 0 for
// anti-aliasing.
const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The typed-size rows start from 640 × 480, so the untouched side stays 480 or 640. The width
// parses a leading decimal number: "0640" gives 640, " 1024px" gives 1024, and "1e12" reads as 1
// and is raised to the 320 minimum. An overflowing number is capped to the work area's 1280, while
// a negative, empty or non-numeric width stores 0. Anti-aliasing 7 goes to 8. A 300-character
// device name keeps 127 characters plus the terminator in its 128-byte field. Only the display
// rows expect the flag to be set.
const Widget_Case widget_cases[] = {
    {"sleep", [](Setup_UI& ui) { set_value(ui.game_settings.sleep, 17); }, {f32_at(sleep_at, 17.0f)}, 0},
    {"sleep rounds to whole ms", [](Setup_UI& ui) { set_value(ui.game_settings.sleep, 12.6); },
     {f32_at(sleep_at, 13.0f)}, 0},
    {"sleep above range", [](Setup_UI& ui) { set_value(ui.game_settings.sleep, huge); }, {f32_at(sleep_at, 60.0f)}, 0},
    {"sleep below range", [](Setup_UI& ui) { set_value(ui.game_settings.sleep, -5); }, {f32_at(sleep_at, 0.0f)}, 0},
    {"sleep not a number", [](Setup_UI& ui) { set_value(ui.game_settings.sleep, not_a_number); },
     {f32_at(sleep_at, 0.0f)}, 0},
    {"console on", [](Setup_UI& ui) { set_checked(ui.game_settings.show_console, true); },
     {u8_at(show_console_at, 1)}, 0},
    {"console off", [](Setup_UI& ui) { set_checked(ui.game_settings.show_console, false); },
     {u8_at(show_console_at, 0)}, 0},
    {"shortcut on", [](Setup_UI& ui) { set_checked(ui.game_settings.create_shortcut, true); },
     {i32_at(shortcut_at, 1)}, 0},
    {"shortcut off", [](Setup_UI& ui) { set_checked(ui.game_settings.create_shortcut, false); },
     {i32_at(shortcut_at, 0)}, 0},
    {"full screen on", [](Setup_UI& ui) { set_checked(ui.game_settings.fullscreen, true); },
     {u8_at(full_screen_at, 1)}, 1},
    {"full screen off", [](Setup_UI& ui) { set_checked(ui.game_settings.fullscreen, false); },
     {u8_at(full_screen_at, 0)}, 1},
    {"anti-aliasing", [](Setup_UI& ui) { set_value(ui.game_settings.antialiasing, 6); },
     {i32_at(antialiasing_at, 6)}, 1},
    {"anti-aliasing odd goes to its step", [](Setup_UI& ui) { set_value(ui.game_settings.antialiasing, 7); },
     {i32_at(antialiasing_at, 8)}, 1},
    {"anti-aliasing above range", [](Setup_UI& ui) { set_value(ui.game_settings.antialiasing, huge); },
     {i32_at(antialiasing_at, 16)}, 1},
    {"anti-aliasing below range", [](Setup_UI& ui) { set_value(ui.game_settings.antialiasing, -huge); },
     {i32_at(antialiasing_at, 0)}, 1},
    {"anti-aliasing not a number", [](Setup_UI& ui) { set_value(ui.game_settings.antialiasing, not_a_number); },
     {i32_at(antialiasing_at, 0)}, 1},
    {"standard resolution full HD", [](Setup_UI& ui) { pick_item(ui.game_settings.standard_resolution, 13); },
     {i32_at(width_at, 1920), i32_at(height_at, 1080)}, 1},
    {"typed width", [](Setup_UI& ui) { type_text(ui.game_settings.width, "800"); },
     {i32_at(width_at, 800), i32_at(height_at, 480)}, 1},
    {"typed height", [](Setup_UI& ui) { type_text(ui.game_settings.height, "600"); },
     {i32_at(width_at, 640), i32_at(height_at, 600)}, 1},
    {"width from its menu", [](Setup_UI& ui) { pick_item(ui.game_settings.width->menubutton(), 4); },
     {i32_at(width_at, 1024), i32_at(height_at, 480)}, 1},
    {"height from its menu, beyond the work area",
     [](Setup_UI& ui) { pick_item(ui.game_settings.height->menubutton(), 10); },
     {i32_at(width_at, 640), i32_at(height_at, 1024)}, 1},
    {"width cleared", [](Setup_UI& ui) { type_text(ui.game_settings.width, ""); },
     {i32_at(width_at, 0), i32_at(height_at, 480)}, 1},
    {"width not a number", [](Setup_UI& ui) { type_text(ui.game_settings.width, "abc"); },
     {i32_at(width_at, 0), i32_at(height_at, 480)}, 1},
    {"width with a leading zero is decimal", [](Setup_UI& ui) { type_text(ui.game_settings.width, "0640"); },
     {i32_at(width_at, 640), i32_at(height_at, 480)}, 1},
    {"width in exponent form is 1, and at least 320",
     [](Setup_UI& ui) { type_text(ui.game_settings.width, "1e12"); }, {i32_at(width_at, 320), i32_at(height_at, 480)},
     1},
    {"width too large, within the work area",
     [](Setup_UI& ui) { type_text(ui.game_settings.width, "99999999999999999999999"); },
     {i32_at(width_at, 1280), i32_at(height_at, 480)}, 1},
    {"width negative", [](Setup_UI& ui) { type_text(ui.game_settings.width, "-640"); },
     {i32_at(width_at, 0), i32_at(height_at, 480)}, 1},
    {"width with blanks and a unit", [](Setup_UI& ui) { type_text(ui.game_settings.width, " 1024px"); },
     {i32_at(width_at, 1024), i32_at(height_at, 480)}, 1},
    {"audio device typed", [](Setup_UI& ui) { type_text(ui.game_settings.audio_device, "OpenAL Soft"); },
     {text_at(sound_device_at, 128, "OpenAL Soft")}, 0},
    {"audio device name longer than the field",
     [](Setup_UI& ui) { type_text(ui.game_settings.audio_device, std::string(300, 'd')); },
     {text_at(sound_device_at, 128, std::string(127, 'd'))}, 0},
    {"audio device from the menu", [](Setup_UI& ui) { pick_item(ui.game_settings.audio_device->menubutton(), 0); },
     {text_at(sound_device_at, 128, "default")}, 0},
};

} // namespace

TEST_F(Setup_Windows, EveryWidgetWritesItsOwnFieldOfTheCurrentProfile)
{
    // Every case starts from the same state. Fields left over from one case would otherwise change
    // what the next case's widgets show and store.
    for (const Widget_Case& c : widget_cases) {
        SCOPED_TRACE(c.name);
        // A known state: 640 x 480 shown, the console on, the flag clear.
        profile().screen_width = 640;
        profile().screen_height = 480;
        profile().show_console = 1;
        // -1 means the shortcut question has not been answered yet, which differs from both
        // checkbox results (0 and 1). Setting it to -1 makes either shortcut case show up as a
        // change.
        settings_->shortcut_answer = -1;
        // The refresh makes the widgets show this reset state. A typed width then pairs with the
        // shown height of 480, not with a height left over from the previous case.
        ui_->refresh(nullptr);
        // The flag is cleared after the refresh, so only the case's own action can set it.
        ui_->profile_changed = 0;
        const std::vector<uint8_t> before = bytes_of_block(*settings_);

        c.act(*ui_);

        // Every byte of the block is compared. Any change outside the listed fields fails, so a
        // write to the wrong profile or past the end of a field is caught.
        expect_only_fields_changed(before, bytes_of_block(*settings_), c.fields);
        EXPECT_EQ(ui_->profile_changed, c.marks_changed);
    }
}

TEST_F(Setup_Windows, EveryRowOfTheTablesStoresAtItsOffsetAndShowsItBack)
{
    // Runs the shared row sweep over the settings window, giving each row widget the block offset
    // and storage type it is expected to write.
    Settings_Widgets& w = widgets();
    // A preset sets many fields of the profile (checked on their own below).
    const std::pair<size_t, size_t> whole_profile{in_profile(0), in_profile(profile_size)};
    // The preset row also names the whole current profile as a range it may change, because a
    // preset writes many of the profile's fields.
    const std::vector<Row_Place> places = {
        {w.create_shortcut, shortcut_at, Stored::i32},
        {w.show_console, show_console_at, Stored::u8},
        {w.preset[0], preset_at, Stored::i32, 0, {whole_profile}},
        {w.sleep, sleep_at, Stored::f32},
        {w.fullscreen, full_screen_at, Stored::u8},
        {w.antialiasing, antialiasing_at, Stored::i32},
    };
    // The same refresh without a world is given to the sweep for both of its hooks.
    const auto show_again = [this] { ui_->refresh(nullptr); };
    Row_Sweep sweep(*ui_, *settings_, show_again, show_again);
    sweep.run(ui_->settings_window, places);
}

TEST_F(Setup_Windows, StandardResolutionsStoreAndShowTheirSizes)
{
    // Item order as stored by the list. Item 11 stores 1900 × 1200, and item 13 stores 1920 × 1080
    // even though that exceeds the seamed work area: picking a listed size is not clamped.
    const struct {
        int32_t width, height;
    } sizes[] = {{320, 240},  {640, 480},   {720, 486},   {768, 576},   {800, 600},   {1024, 768},  {1280, 720},
                 {1280, 960}, {1280, 1024}, {1366, 768},  {1400, 1050}, {1900, 1200}, {1600, 1200}, {1920, 1080}};
    // An FLTK menu's size() counts the terminating empty item, so 14 entries give 15.
    ASSERT_EQ(widgets().standard_resolution->size(), 15) << "14 items and the end";
    for (int item = 0; item < 14; ++item) {
        SCOPED_TRACE(item);
        pick_item(widgets().standard_resolution, item);
        const std::vector<uint8_t> bytes = bytes_of_block(*settings_);
        EXPECT_EQ(field_at<int32_t>(bytes, width_at), sizes[item].width);
        EXPECT_EQ(field_at<int32_t>(bytes, height_at), sizes[item].height);
        // The summary field shows the stored size as width, "x", height.
        EXPECT_EQ(std::string(widgets().selected_resolution->value()),
                  std::to_string(sizes[item].width) + "x" + std::to_string(sizes[item].height));
    }
    // The multiplication sign shows as such.
    EXPECT_STREQ(widgets().standard_resolution->text(7), "1280\xC3\x97" "960 (LCD)");
}

TEST_F(Setup_Windows, TheSizeShowsInBothInputsAndATypedSideGoesWithTheOther)
{
    profile().screen_width = 640;
    profile().screen_height = 480;
    ui_->refresh(nullptr);
    Fl_Window* window = ui_->settings_window;
    // stored reads the size back from the block bytes, not from the profile struct, so the offsets
    // are checked too.
    const auto stored = [this] {
        const std::vector<uint8_t> bytes = bytes_of_block(*settings_);
        return std::to_string(field_at<int32_t>(bytes, width_at)) + "x" +
               std::to_string(field_at<int32_t>(bytes, height_at));
    };
    // shown joins both inputs with the summary field. After a commit, both halves must equal the
    // stored size.
    const auto shown = [this] {
        return std::string(widgets().width->value()) + "x" + widgets().height->value() + " " +
               widgets().selected_resolution->value();
    };

    // Item 13 stores 1920 × 1080 unclamped. The first typed case below starts from that size.
    pick_item(widgets().standard_resolution, 13);
    EXPECT_EQ(stored(), "1920x1080");
    EXPECT_EQ(shown(), "1920x1080 1920x1080");

    // A side typed key by key is taken once typed out (Enter, or the focus leaving), with the
    // other side as shown; the size taken lies within the work area (1280 x 1024) and is at
    // least 320 x 240 where a side is not 0 (the window chooses).
    const struct {
        // Each case starts from the size the previous one stored, so the order matters. Height
        // 1200 with width 1920 clamps both sides to 1280 × 1024, which is list row 8. Height 99999
        // caps at 1024, and height 10 rises to 240. Width 12 rises to 320, which gives 320 × 240,
        // list row 0. Width 0 stays 0.
        const char* name;
        Fl_Input_Choice* side;
        const char* keys;
        int commit; // the key that ends the typing
        const char* stored;
        int standard; // the row the list shows; -1 none
    } typings[] = {
        {"height, both sides beyond the work area", widgets().height, "1200", FL_Enter, "1280x1024", 8},
        {"width, the focus leaves", widgets().width, "800", FL_Tab, "800x1024", -1},
        {"width cleared", widgets().width, "", FL_Enter, "0x1024", -1},
        {"height too large", widgets().height, "99999", FL_Tab, "0x1024", -1},
        {"height too small", widgets().height, "10", FL_Enter, "0x240", -1},
        {"width too small", widgets().width, "12", FL_Tab, "320x240", 0},
        {"width of a listed size", widgets().width, "800", FL_Enter, "800x240", -1},
        {"height of a listed size", widgets().height, "600", FL_Enter, "800x600", 4},
    };
    for (const auto& t : typings) {
        SCOPED_TRACE(t.name);
        const std::string before = stored();
        // The side is emptied with keystrokes rather than by setting its value, so it goes through
        // the same path a user takes.
        clear_by_keys(window, t.side->input());
        std::string typed;
        // After every key, the input must echo exactly what was typed and the block must be
        // unchanged. Only the commit key below may store anything.
        for (const char key : std::string(t.keys)) {
            type_keys(window, std::string(1, key));
            typed += key;
            EXPECT_EQ(std::string(t.side->value()), typed) << "nothing rewrites what is typed";
            EXPECT_EQ(stored(), before) << "nothing is taken while typing";
        }
        // The key is sent with its FLTK code and its text: "\r" for Enter, "\t" for Tab.
        press_key(window, t.commit, t.commit == FL_Enter ? "\r" : "\t");
        EXPECT_EQ(stored(), t.stored);
        EXPECT_EQ(shown(), std::string(t.stored) + " " + t.stored);
        EXPECT_EQ(widgets().standard_resolution->value(), t.standard);
        EXPECT_EQ(ui_->profile_changed, 1);
        // Focus is dropped so the next case starts with no widget focused.
        Fl::focus(nullptr);
    }
}

TEST_F(Setup_Windows, PresetsApplyToTheCurrentProfileAndMarkDisplayChanges)
{
    // Each preset is applied to a known profile: 1024 × 768 with anti-aliasing 0. Whether a preset
    // changes the display then depends only on what that preset sets.
    for (int preset = 0; preset < 4; ++preset) {
        SCOPED_TRACE(preset);
        profile().screen_width = 1024;
        profile().screen_height = 768;
        profile().antialiasing = 0;
        ui_->profile_changed = 0;
        // A copy of the whole block, with the preset applied only to the edited slot, serves as
        // the expectation. The byte-equal check then means the UI changes nothing else: no other
        // slot and not the tail.
        auto expected = std::make_unique<Profiles_And_Settings>(*settings_);
        apply_performance_preset(expected->profiles[edited], preset);

        // setonly() followed by the callback is what a click on a radio button does.
        widgets().preset[preset]->setonly();
        widgets().preset[preset]->do_callback();

        EXPECT_EQ(bytes_of_block(*settings_), bytes_of_block(*expected));
        // The preset index itself is stored at its own field in the profile.
        EXPECT_EQ(field_at<int32_t>(bytes_of_block(*settings_), preset_at), preset);
        // slow sets 640 x 480, high end anti-aliasing 2: both need a new window.
        EXPECT_EQ(ui_->profile_changed, preset == 0 || preset == 3 ? 1 : 0);
        // The other widgets show what the preset set.
        EXPECT_EQ(std::string(widgets().selected_resolution->value()),
                  std::to_string(profile().screen_width) + "x" + std::to_string(profile().screen_height));
        EXPECT_EQ(widgets().antialiasing->value(), profile().antialiasing);
    }
}

TEST_F(Setup_Windows, RefreshShowsTheCurrentProfile)
{
    struct Refresh_Case {
        const char* name;
        int32_t shortcut;
        bool shortcut_checked;
        int32_t preset;
        int checked_preset; // -1: none
    };
    // A shortcut answer of -1, meaning not asked yet, shows the box checked, the same as "yes". A
    // preset index outside 0–3 leaves all four radio buttons clear.
    const Refresh_Case cases[] = {
        {"not asked yet shows checked", -1, true, 0, 0},
        {"no", 0, false, 1, 1},
        {"yes", 1, true, 3, 3},
        {"preset outside the list", 1, true, 7, -1},
    };
    for (const Refresh_Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->shortcut_answer = c.shortcut;
        profile().performance_preset = c.preset;
        // These fields are the same in every case, so only the shortcut and the preset vary.
        profile().sleep_ms = 33;
        profile().show_console = 1;
        profile().full_screen = 1;
        profile().antialiasing = 4;
        profile().screen_width = 1366;
        profile().screen_height = 768;
        std::strcpy(profile().sound_device, "USB/Headset");
        ui_->refresh(nullptr);

        EXPECT_EQ(widgets().create_shortcut->value() != 0, c.shortcut_checked);
        for (int preset = 0; preset < 4; ++preset)
            EXPECT_EQ(widgets().preset[preset]->value() != 0, preset == c.checked_preset) << preset;
        EXPECT_EQ(widgets().sleep->value(), 33);
        EXPECT_EQ(widgets().show_console->value(), 1);
        EXPECT_EQ(widgets().fullscreen->value(), 1);
        EXPECT_EQ(widgets().antialiasing->value(), 4);
        EXPECT_STREQ(widgets().width->value(), "1366");
        EXPECT_STREQ(widgets().height->value(), "768");
        EXPECT_STREQ(widgets().selected_resolution->value(), "1366x768");
        EXPECT_STREQ(widgets().audio_device->value(), "USB/Headset");
        // The credits text is filled in by refresh regardless of the world.
        ASSERT_NE(widgets().credits_view->value(), nullptr);
        EXPECT_NE(std::string(widgets().credits_view->value()).find("<h1>Credits</h1>"), std::string::npos);
    }
}

TEST_F(Setup_Windows, MachineListsAreFilledOnceForEachWorld)
{
    ui_->refresh(nullptr);
    // Without a world, the hardware list is never filled and its value stays null.
    EXPECT_EQ(widgets().hardware_modes->value(), nullptr) << "no lists without a world";

    Recording_Setup_World world;
    world.devices = awkward_devices;
    // Refreshing twice with the same world must query its devices and joysticks only once.
    ui_->refresh(&world);
    ui_->refresh(&world);
    EXPECT_EQ(world.device_lists, 1);
    EXPECT_EQ(world.joystick_lists, 1);
    // The mode text is built from the seamed display modes, in the same form as display_modes_html
    // gives for a listed kind.
    EXPECT_STREQ(widgets().hardware_modes->value(), "<br>Available Modes:\n<ul><li>1280x1024</li><li>800x600</li></ul>");
    EXPECT_STREQ(widgets().joystick_view->value(), "<b>joysticks 1</b>");
    const std::string audio = widgets().audio_view->value();
    // rfind with start position 0 matches only at index 0, so this checks that the text starts
    // with the device list followed by the tip heading.
    EXPECT_EQ(audio.rfind("<ul><li>devices</li></ul><b>Tipp:</b><br>", 0), 0u) << audio;
    EXPECT_EQ(audio.size(), std::string("<ul><li>devices</li></ul>").size() + 191) << "the tip is 191 characters";

    // The menu: "default", then the devices, each its own item, shown as they stand.
    Fl_Menu_Button* menu = widgets().audio_device->menubutton();
    // Six items: "default", the four devices, and the end item. The duplicate and empty names each
    // keep their own item, so a menu index matches a device index. "&" is doubled because FLTK
    // reads a single "&" in a menu label as a shortcut marker.
    ASSERT_EQ(menu->size(), 6);
    EXPECT_STREQ(menu->text(0), "default");
    EXPECT_STREQ(menu->text(1), "Speakers && Co");
    EXPECT_STREQ(menu->text(2), "Speakers && Co");
    EXPECT_STREQ(menu->text(3), "USB/Headset");
    EXPECT_STREQ(menu->text(4), "");

    // Picking an item opens that device and stores its name, not the label's escaped form.
    pick_item(menu, 2);
    ASSERT_EQ(world.reopened.size(), 1u);
    EXPECT_EQ(world.reopened[0], "Speakers & Co");
    EXPECT_STREQ(profile().sound_device, "Speakers & Co");
    EXPECT_STREQ(widgets().audio_device->value(), "Speakers & Co");

    // The joystick view is filled anew by its button.
    widgets().joystick_refresh->do_callback();
    EXPECT_STREQ(widgets().joystick_view->value(), "<b>joysticks 2</b>");

    // A new world (the game started again) fills them again; the old one is not asked.
    Recording_Setup_World next;
    next.devices = awkward_devices;
    ui_->refresh(&next);
    EXPECT_EQ(next.device_lists, 1);
    EXPECT_EQ(world.device_lists, 1);

    // Without a world the device is only stored and the joystick button does nothing.
    ui_->set_world(nullptr);
    type_text(widgets().audio_device, "default");
    widgets().joystick_refresh->do_callback();
    EXPECT_STREQ(profile().sound_device, "default");
    EXPECT_TRUE(next.reopened.empty());
    EXPECT_EQ(next.joystick_lists, 1);
}

TEST_F(Setup_Windows, SettingsOkSavesHidesAndRestartsOnlyForDisplayChanges)
{
    struct Ok_Case {
        const char* name;
        std::function<void(Setup_UI&)> change;
        uint8_t restarts;
    };
    // Sleep is not a display setting, so OK saves without a restart. Full screen, screen size and
    // anti-aliasing each ask for one.
    const Ok_Case cases[] = {
        {"sleep only", [](Setup_UI& ui) { set_value(ui.game_settings.sleep, 20); }, 0},
        {"full screen", [](Setup_UI& ui) { set_checked(ui.game_settings.fullscreen, true); }, 1},
        {"screen size", [](Setup_UI& ui) { pick_item(ui.game_settings.standard_resolution, 4); }, 1},
        {"anti-aliasing", [](Setup_UI& ui) { set_value(ui.game_settings.antialiasing, 2); }, 1},
    };
    for (const Ok_Case& c : cases) {
        // Both OK and close are checked, and each press gets the change applied afresh before it.
        for (Fl_Button* button : {widgets().ok, widgets().close}) {
            SCOPED_TRACE(std::string(c.name) + " " + button->label());
            restart_ = 0;
            // The file is removed first, so reading it back proves this callback wrote it.
            std::remove(settings_file_.c_str());
            c.change(*ui_);
            button->do_callback();
            const std::vector<uint8_t> saved = read_bytes(settings_file_);
            ASSERT_EQ(saved.size(), block_size);
            // The saved file must equal the in-memory block byte for byte. After saving, the
            // profile-changed flag is cleared and the window is hidden.
            EXPECT_EQ(saved, bytes_of_block(*settings_));
            EXPECT_EQ(restart_, c.restarts);
            EXPECT_EQ(ui_->profile_changed, 0);
            EXPECT_FALSE(ui_->settings_window->visible());
        }
    }
    // No save in these cases may raise a message box.
    EXPECT_TRUE(messages_.empty());
}

// Set in a slot that is no player's profile yet (the first start), the settings window's values
// go to every such slot: they stay whichever slot the player then names. A player's profile
// keeps its own.
TEST_F(Setup_Windows, SettingsOfASlotNotYetAProfileGoToEveryEmptySlot)
{
    // Slot 0 gets a name and a creation stamp and becomes a player's profile. Slots 1 and 3 stay
    // empty, and so does the current slot 2.
    std::strcpy(settings_->profiles[0].online.name, "Ann");
    settings_->profiles[0].online.creation_seconds = 5;
    const Player_Profile named = settings_->profiles[0];
    ui_->refresh(nullptr);
    set_checked(widgets().show_console, true);
    set_value(widgets().sleep, 20);
    pick_item(widgets().standard_resolution, 1); // 640 x 480
    widgets().ok->do_callback();
    // Slots 1 and 3 are not current, yet they receive the values set in slot 2. Slot 0 keeps its
    // own.
    for (int slot : {1, 3}) {
        SCOPED_TRACE(slot);
        const Player_Profile& p = settings_->profiles[slot];
        EXPECT_EQ(p.show_console, 1);
        EXPECT_EQ(p.sleep_ms, 20.0f);
        EXPECT_EQ(p.screen_width, 640);
        EXPECT_EQ(p.screen_height, 480);
    }
    EXPECT_EQ(std::memcmp(&settings_->profiles[0], &named, sizeof named), 0) << "Ann's profile is hers";
    // The spread happens before the save, because the file equals the block afterwards.
    EXPECT_EQ(read_bytes(settings_file_), bytes_of_block(*settings_));

    // From a player's profile, nothing goes elsewhere.
    profile().online.creation_seconds = 7;
    const Player_Profile empty = settings_->profiles[1];
    set_value(widgets().sleep, 30);
    widgets().ok->do_callback();
    EXPECT_EQ(std::memcmp(&settings_->profiles[1], &empty, sizeof empty), 0);
}

// A settings file that this run leaves as it is (another copy of the program uses it): "OK"
// writes nothing, tells nothing more than the start did, and closes the window.
TEST_F(Setup_Windows, OkOnAFileLeftAsItIsClosesTheWindow)
{
    write_text(settings_file_, "the other copy's");
    // The file is marked as one this run must not write. OK still hides the window, writes
    // nothing, raises no message box, and logs the reason to stderr.
    platform::keep_unwritten(settings_file_, "another copy of Quillmarn uses it");
    ui_->open_settings_window();
    set_value(widgets().sleep, 20);
    // The log is captured around the OK callback, so the line checked below comes from that save
    // attempt.
    Log_Capture log;
    widgets().ok->do_callback();
    EXPECT_FALSE(ui_->settings_window->visible());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(read_bytes(settings_file_), bytes_of("the other copy's"));
    EXPECT_NE(log.err.find("\nprofiles not saved to " + settings_file_ + ": another copy of Quillmarn uses it"),
              std::string::npos)
        << log.err;
}

TEST_F(Setup_Windows, AFailedSaveIsToldAndNothingIsLaunched)
{
    // The folder does not exist, so the save fails. Because the UI reads the path through its
    // lambda, this reassignment takes effect.
    settings_file_ = dir_.file("no such folder/quillmarn.dat");
    set_checked(widgets().fullscreen, true);
    Log_Capture log;
    widgets().ok->do_callback();
    ASSERT_EQ(messages_.size(), 1u);
    // The box text ends with the system's error string for the failed open.
    EXPECT_EQ(messages_[0], "could NOT save profiles to " + settings_file_ + ": No such file or directory")
        << "the box tells why";
    EXPECT_NE(log.err.find("\ncould NOT save profiles to " + settings_file_), std::string::npos) << log.err;
    EXPECT_EQ(restart_, 0);
    // A failed save neither requests a restart nor clears the flag, so the display change is still
    // pending.
    EXPECT_EQ(ui_->profile_changed, 1) << "the change is still to be applied";

    // The profile editor's OK also saves. It fails again and shows a second box, and with the save
    // failed nothing starts.
    std::strcpy(profile().online.name, "Ann");
    ui_->profile_editor.ok->do_callback();
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_EQ(restart_, 0);
}

TEST_F(Setup_Windows, ProfileEditorOkLaunchesANamedProfile)
{
    struct Launch_Case {
        const char* name;
        const char* profile_name;
        uint8_t changed;
        uint8_t restarts;
        const char* log_line;
    };
    const Launch_Case cases[] = {
        {"no name keeps editing", "", 1, 0, "\n editing profile: empty"},
        {"unchanged display goes on", "Ann", 0, 0, "\nlaunching mainloop!"},
        {"changed display starts again", "Ann", 1, 1, "\nlaunching mainloop!"},
        {"a player called empty launches", "empty", 0, 0, "\nlaunching mainloop!"},
    };
    for (const Launch_Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(settings_file_.c_str());
        std::strcpy(profile().online.name, c.profile_name);
        // A profile field is flipped so the block differs from one case to the next. The file is
        // removed first and must come back at full size: OK saves even when no name keeps the
        // editor open.
        profile().ghost_piece ^= 1;
        ui_->profile_changed = c.changed;
        ui_->setup_open = 1;
        restart_ = 0;
        // Only an empty name counts as missing. A player actually named "empty" launches.
        const bool launched = c.profile_name[0] != '\0';
        Log_Capture log;
        ui_->profile_editor.ok->do_callback();
        EXPECT_EQ(ui_->setup_window->shown(), !launched) << "the editor stays open for a name";
        // The window is hidden so the next case starts with the editor closed.
        ui_->setup_window->hide();
        EXPECT_EQ(read_bytes(settings_file_).size(), block_size);
        EXPECT_NE(log.out.find(c.log_line), std::string::npos) << log.out;
        EXPECT_EQ(restart_, c.restarts);
        EXPECT_EQ(ui_->setup_open, launched ? 0 : 1);
        // A launch clears both the open flag and the profile-changed flag. A missing name leaves
        // both as they were.
        EXPECT_EQ(ui_->profile_changed, launched ? 0 : c.changed);
    }
}

TEST_F(Setup_Windows, OkWithoutANameLeavesTheKeysToTheNameInput)
{
    Profile_Editor_Widgets& e = ui_->profile_editor;
    profile().online.name[0] = '\0';
    // Opened with no name, OK must bring the profile tab to the front and put keyboard focus in
    // the name input, even from another tab.
    ui_->open_profile_editor();
    // "OK" clicked while another tab is in front.
    e.tabs->value(e.gameplay_tab);
    e.ok->take_focus();
    e.ok->do_callback();
    EXPECT_TRUE(ui_->setup_window->shown());
    EXPECT_EQ(e.tabs->value(), e.profile_tab);
    EXPECT_EQ(Fl::focus(), e.name);

    const std::vector<uint8_t> before = bytes_of_block(*settings_);
    // The keys go to the window and reach the name input because it holds the focus. Each key
    // writes into the block straight away.
    type_keys(ui_->setup_window, "Ann");
    const std::vector<uint8_t> after = bytes_of_block(*settings_);
    // The name is read as a null-terminated string at offset 43 of the profile.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[name_at])), "Ann");
    EXPECT_STREQ(e.name_box->label(), "Ann");
    EXPECT_STREQ(e.name_hint->label(), "");
    // Only the name and, with the first name, the creation stamp change.
    const size_t stamp_at = in_profile(offsetof(Profile_online, creation_date));
    std::vector<uint8_t> expected = before;
    std::copy(after.begin() + long(stamp_at), after.begin() + long(stamp_at + 32), expected.begin() + long(stamp_at));
    std::copy(after.begin() + long(name_at), after.begin() + long(name_at + 16), expected.begin() + long(name_at));
    EXPECT_TRUE(after == expected);
    Fl::focus(nullptr);
    ui_->setup_window->hide();
}

TEST_F(Setup_Windows, AProfileSwitchUnderOpenWindowsShowsTheProfileTheyEdit)
{
    // Two profiles with other settings; the windows opened on the one current then.
    constexpr int other = 1;
    // The same full-screen field in slot 1: 95,868 bytes before slot 2's.
    constexpr size_t other_full_screen_at = full_screen_at - (edited - other) * profile_size;
    // first is the edited slot 2 and second is slot 1. They differ in full screen, sleep, size and
    // name, so the screen shows which one is displayed.
    Player_Profile& first = profile();
    Player_Profile& second = settings_->profiles[other];
    first.full_screen = 0;
    first.sleep_ms = 5;
    std::strcpy(first.online.name, "Ann");
    second.full_screen = 1;
    second.sleep_ms = 33;
    second.screen_width = 1024;
    second.screen_height = 768;
    std::strcpy(second.online.name, "Bo");
    ui_->open_settings_window();
    ui_->open_profile_editor();
    EXPECT_EQ(widgets().fullscreen->value(), 0);

    // The profile menu's highlight moves over the other slot, which becomes current; the next
    // pass of the main loop lets the windows handle their events.
    settings_->current_profile_index = other;
    ui_->handle_events();
    EXPECT_EQ(widgets().fullscreen->value(), 1);
    EXPECT_EQ(widgets().sleep->value(), 33);
    EXPECT_STREQ(widgets().selected_resolution->value(), "1024x768");
    EXPECT_STREQ(ui_->profile_editor.name->value(), "Bo");

    // What the player changes now is what is shown: full screen off, in the profile shown.
    const std::vector<uint8_t> before = bytes_of_block(*settings_);
    // Slot 1 shows full screen on, so the toggle turns it off. The only byte allowed to change is
    // slot 1's field, not slot 2's.
    set_checked(widgets().fullscreen, !widgets().fullscreen->value());
    expect_only_fields_changed(before, bytes_of_block(*settings_), {u8_at(other_full_screen_at, 0)});

    // And back.
    settings_->current_profile_index = edited;
    ui_->handle_events();
    EXPECT_EQ(widgets().sleep->value(), 5);
    EXPECT_STREQ(ui_->profile_editor.name->value(), "Ann");

    // Closed windows wait for their next opening, which fills them.
    ui_->settings_window->hide();
    ui_->setup_window->hide();
    settings_->current_profile_index = other;
    // Hidden windows are not updated by handle_events: sleep still shows slot 2's 5 until the
    // window is opened again.
    ui_->handle_events();
    EXPECT_EQ(widgets().sleep->value(), 5);
    ui_->open_settings_window();
    EXPECT_EQ(widgets().sleep->value(), 33);
    ui_->settings_window->hide();
}

TEST_F(Setup_Windows, LaunchMakesTheProfileCurrent)
{
    std::strcpy(settings_->profiles[1].online.name, "Bo");
    // A launch makes slot 1 current, and the index is written to the block's tail.
    ui_->launch_with_profile(1);
    EXPECT_EQ(field_at<int32_t>(bytes_of_block(*settings_), current_profile_at), 1);
    ui_->launch_with_profile(4);
    // Indexes 4 and -1 lie outside slots 0–3 and are ignored, so slot 1 stays current.
    ui_->launch_with_profile(-1);
    EXPECT_EQ(settings_->current_profile_index, 1) << "no profile outside the four";
}

TEST_F(Setup_Windows, ResetsAskFirst)
{
    std::strcpy(profile().online.name, "Ann");
    profile().sleep_ms = 40;
    profile().screen_width = 1234;
    profile().full_screen = 1;
    profile().ghost_piece = 0;
    settings_->shortcut_answer = 1;
    const std::vector<uint8_t> before = bytes_of_block(*settings_);

    // Answer 0 is "No". Both resets must ask, and then leave every byte as it was.
    answer_ = 0;
    widgets().reset->do_callback();
    ui_->profile_editor.reset->do_callback();
    EXPECT_EQ(bytes_of_block(*settings_), before) << "\"No\" changes nothing";
    ASSERT_EQ(questions_.size(), 2u);
    EXPECT_EQ(questions_[0], "do you really want to reset the general game settings?");
    EXPECT_EQ(questions_[1], "do you really want to reset EVERYTHING in this profile?");

    // The settings window's reset: its own settings only; the player's name and game stay.
    answer_ = 1;
    ui_->profile_changed = 0;
    widgets().reset->do_callback();
    // A default-constructed profile supplies the values the settings reset is expected to restore.
    const Player_Profile defaults;
    std::vector<uint8_t> after = bytes_of_block(*settings_);
    EXPECT_EQ(field_at<float>(after, sleep_at), defaults.sleep_ms);
    EXPECT_EQ(field_at<int32_t>(after, width_at), defaults.screen_width);
    EXPECT_EQ(field_at<uint8_t>(after, full_screen_at), defaults.full_screen);
    // The settings reset also clears the shortcut answer back to "not asked". The name and the
    // gameplay field ghost_piece keep their values.
    EXPECT_EQ(field_at<int32_t>(after, shortcut_at), -1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[name_at])), "Ann");
    EXPECT_EQ(profile().ghost_piece, 0);
    EXPECT_EQ(ui_->profile_changed, 1);
    EXPECT_EQ(widgets().sleep->value(), defaults.sleep_ms) << "the widgets show the reset";

    // The profile editor's reset: the whole profile, the other profiles untouched.
    const Player_Profile fresh;
    std::vector<uint8_t> expected = bytes_of_block(*settings_);
    std::memcpy(&expected[in_profile(0)], &fresh, profile_size);
    ui_->profile_editor.reset->do_callback();
    EXPECT_EQ(bytes_of_block(*settings_), expected);
}

TEST(Setup_Layout, WindowsAreCentredInTheWorkArea)
{
    const struct {
        Work_Area area;
        int x, y;
    } cases[] = {
        {{0, 0, 1280, 1024}, 265, 279},
        {{100, 50, 1180, 974}, 315, 304}, // a panel on the left and at the top
        {{0, 0, 700, 400}, -25, -32},     // larger than the screen
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        // The result is area origin plus (area size − window size) / 2, using integer division
        // that truncates toward zero. For example, y = 50 + (974 − 465) / 2 = 50 + 254 = 304. A
        // window larger than the area gives negative offsets: (400 − 465) / 2 = −32.
        centred_in_work_area(c.area, 750, 465, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(Setup_Layout, DisplayModesText)
{
    // A default-constructed Display_Modes gives the "no modes" text.
    Display_Modes none;
    EXPECT_EQ(display_modes_html(none), "<b>No modes available!</b>");
    Display_Modes any;
    any.kind = Display_Modes::Kind::any;
    EXPECT_EQ(display_modes_html(any), "<br>All resolutions available.");
    Display_Modes two;
    two.kind = Display_Modes::Kind::listed;
    two.sizes = {{1920, 1080}, {640, 480}};
    EXPECT_EQ(display_modes_html(two), "<br>Available Modes:\n<ul><li>1920x1080</li><li>640x480</li></ul>");
}

TEST(Setup_Layout, MenuItemsKeepTheirIndex)
{
    Fl_Choice choice(0, 0, 100, 20);
    // Eight entries plus the end item make 9. Each entry stays at its own index. "&" and "@" are
    // doubled so FLTK shows them literally, while the slash, the leading underscore and the
    // backslash stand as given.
    fill_menu_items(choice, {"same", "same", "", "a/b", "Antigua & Barbuda", "@4", "_x", "back\\slash"});
    ASSERT_EQ(choice.size(), 9);
    EXPECT_STREQ(choice.text(0), "same");
    EXPECT_STREQ(choice.text(1), "same");
    EXPECT_STREQ(choice.text(2), "");
    EXPECT_STREQ(choice.text(3), "a/b");
    EXPECT_STREQ(choice.text(4), "Antigua && Barbuda");
    EXPECT_STREQ(choice.text(5), "@@4");
    EXPECT_STREQ(choice.text(6), "_x");
    EXPECT_STREQ(choice.text(7), "back\\slash");
    // Filled again: the old items go.
    fill_menu_items(choice, {"one"});
    EXPECT_EQ(choice.size(), 2);
}
