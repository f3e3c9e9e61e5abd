// The profile editor in-process: each widget is set and its callback run as the toolkit would,
// then the settings block is checked at its byte offsets (a wrong field, profile, game profile,
// binding set or sound event, or an overflow into a neighbour, shows). Key capture on the
// on-screen keyboard, the choosers with their file seams, and the avatar's fitting of pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Value_Slider.H>

#include "base/Md5.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "platform/System.h"
#include "base/Image.h"
#include "setup/Message_Box.h"
#include "setup/Setup_Media.h"
#include "setup/Setup_UI.h"
#include "setup/Setup_World.h"
#include "tests/Block_Fields.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Log_Capture.h"
#include "tests/Recording_Setup_World.h"
#include "tests/Row_Sweep.h"
#include "tests/Test_Files.h"
#include "tests/Widget_Input.h"

namespace {

// Each profile in the settings block takes 95868 bytes; in_profile steps over whole profiles to
// reach the one being edited.
constexpr size_t profile_size = 95868;
constexpr int edited = 1; // the current profile: not the first, to catch a wrong one
// Block offset of a byte in the edited profile: 4 bytes precede the first profile. For example,
// in_profile(43) = 4 + 1 * 95868 + 43 = 95915, where the name field starts.
constexpr size_t in_profile(size_t offset) { return 4 + edited * profile_size + offset; }

constexpr int gp_edited = 5;   // the current game profile
constexpr int set_edited = 9;  // the current binding set ("Cavelorn classic")
// Game profiles are 96-byte records starting 50952 bytes into the profile, with 4-byte words. For
// example, gp_at(5, 9) = in_profile(50952 + 480 + 36) = in_profile(51468), the piece-colours word
// of game profile 5.
constexpr size_t gp_at(int index, size_t word) { return in_profile(50952 + size_t(index) * 96 + word * 4); }
// Binding sets are 1900-byte records starting 52116 bytes into the profile. For example, set_at(9,
// 1872) = in_profile(52116 + 17100 + 1872) = in_profile(71088), the entry delay of set 9.
constexpr size_t set_at(int set, size_t offset) { return in_profile(52116 + size_t(set) * 1900 + offset); }
// Sound events are 296-byte records starting 83264 bytes into the profile. For example,
// sound_at(21, 28) = in_profile(83264 + 6216 + 28) = in_profile(89508), the echo decay of event
// 21.
constexpr size_t sound_at(int event, size_t offset) { return in_profile(83264 + size_t(event) * 296 + offset); }
constexpr size_t colour_at(int index, int channel) { return in_profile(50736 + size_t(index) * 16 + size_t(channel) * 4); }

// Builds a Setup_UI over a fresh settings block. Its file, picture and data seams, and the
// question and message handlers, are replaced by lambdas that record what they were given, so
// tests can steer the answers and check the calls.
class Profile_Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With no display at hand the fixture builds nothing more and leaves ui_ empty.
        if (!display_for_test())
            return;
        // The current profile, game profile and binding set are chosen before the UI exists, so
        // the first refresh shows exactly these records and every offset helper points at them.
        settings_->current_profile_index = edited;
        Player_Profile& p = profile();
        p.current_game_profile_index = gp_edited;
        p.current_binding_set_index = set_edited;
        p.online.creation_seconds = 1; // stamped already, unless a test says otherwise
        Setup_Seams seams;
        // A fixed 1280 x 1024 work area and no display modes make the layout the same on every
        // machine.
        seams.work_area = [] { return Work_Area{0, 0, 1280, 1024}; };
        seams.display_modes = [] { return Display_Modes{}; };
        // The file chooser records "title pattern" and returns chosen_file_. The tests use an
        // empty chosen_file_ for a cancelled choice.
        seams.choose_file = [this](const std::string& title, const std::string& pattern) {
            chooser_calls_.push_back(title + " " + pattern);
            return chosen_file_;
        };
        // The picture chooser returns both a name and an error text. An empty name with an empty
        // error is a cancel; an empty name with an error text is a failed chooser.
        seams.choose_picture = [this](const std::string& title) {
            chooser_calls_.push_back(title);
            return Chosen_File{chosen_file_, chooser_error_};
        };
        // Names beginning with "data/" are read from the source tree, and any other name is read
        // as the path it is. The read reports failure when no bytes came back, which covers both a
        // missing file and an empty one. Every name asked for is recorded, so tests can count flag
        // and avatar reads.
        seams.read_data = [this](const std::string& name, std::vector<uint8_t>& bytes) {
            data_read_.push_back(name);
            const bool in_data = name.rfind("data/", 0) == 0;
            bytes = read_bytes(in_data ? std::string(QM_SOURCE_DIR) + "/" + name : name);
            return !bytes.empty();
        };
        // The save path handed to the UI lies inside the temporary directory, so closing the
        // editor writes quillmarn.dat there and not into a user's files.
        ui_ = std::make_unique<Setup_UI>(*settings_, restart_, [this] { return dir_.file("quillmarn.dat"); }, seams);
        // Every question is recorded and answered with answer_. The reset test uses 0 as "No" and
        // 1 as "Yes".
        set_question_handler([this](const std::string& text, const std::string&, const std::string&) {
            questions_.push_back(text);
            return answer_;
        });
        set_message_handler([this](const std::string& text) { messages_.push_back(text); });
        // A refresh with no world shows the editor without sound; the sounds tab stays inactive
        // until a world is given.
        ui_->refresh(nullptr);
    }
    // The handlers capture this, so they are cleared before the fixture goes away.
    void TearDown() override
    {
        set_question_handler({});
        set_message_handler({});
    }

    Player_Profile& profile() { return settings_->profiles[edited]; }
    Profile_Editor_Widgets& e() { return ui_->profile_editor; }

    Temp_Dir dir_;
    // The block saved from it is 383500 bytes long, as the password test checks.
    std::unique_ptr<Profiles_And_Settings> settings_ = std::make_unique<Profiles_And_Settings>();
    uint8_t restart_ = 0;
    std::unique_ptr<Setup_UI> ui_;
    // The answer every question gets, 0 unless a test sets it.
    int answer_ = 0;
    // Returned by both choosers; an empty string means nothing was chosen.
    std::string chosen_file_;
    std::string chooser_error_;
    std::vector<std::string> chooser_calls_;
    std::vector<std::string> data_read_;
    std::vector<std::string> questions_;
    std::vector<std::string> messages_;
};

using Act = std::function<void(Profile_Editor_Widgets&)>;

// One row of the widget table: a name for the trace, an action on the widgets, and the block bytes
// it may change.
struct Widget_Case {
    const char* name;
    Act act;
    std::vector<Field> fields; // every byte of the block that may change, with its value after
};

// Far above every range, so each clamp to an upper bound shows. For example, a width typed this
// large stores 50, and an auto shift delay this large stores 0.2 seconds.
const double huge = 1e12;
// A NaN typed as width falls to the least width, 1.
const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The password field is 33 bytes, which holds the 32 hex characters of an MD5 digest and a
// terminator.
std::string md5_of(const std::string& text) { return Md5::hex_digest(text); }

// The fields list every byte a case may change, and an empty list means no byte at all may move.
// Text fields keep one byte for the terminator, so the 16-byte name holds 15 characters:
// "ABCDEFGHIJKLMNO". Binding-set items are not set indices: item 2 stores 3, item 6 stores 8, and
// item 10 stores 15. Timings and sound delays are shown in ms and stored in seconds, so 200
// becomes 0.2f. A count of n echoes also writes an echo decay of 1 / (n + 1): 3 gives 0.25, 0
// gives 1, and 10 gives 1/11.
const Widget_Case widget_cases[] = {
    // "Profile" and "Online" texts, cut to their fields, turned into Latin-1.
    {"name", [](Profile_Editor_Widgets& e) { type_text(e.name, "Ann"); }, {text_at(in_profile(43), 16, "Ann")}},
    {"name cut to 15", [](Profile_Editor_Widgets& e) { type_text(e.name, "ABCDEFGHIJKLMNOPQRST"); },
     {text_at(in_profile(43), 16, "ABCDEFGHIJKLMNO")}},
    {"name in Latin-1", [](Profile_Editor_Widgets& e) { type_text(e.name, "J\xC3\xBCrgen"); },
     {text_at(in_profile(43), 16, "J\xFCrgen")}},
    {"name with a character beyond Latin-1 refused",
     [](Profile_Editor_Widgets& e) { type_text(e.name, "\xE2\x82\xAC" "abc"); }, {}},
    {"e-mail cut to 150", [](Profile_Editor_Widgets& e) { type_text(e.email, std::string(200, 'e')); },
     {text_at(in_profile(59), 151, std::string(150, 'e'))}},
    {"website", [](Profile_Editor_Widgets& e) { type_text(e.website, "http://ann.example/"); },
     {text_at(in_profile(361), 151, "http://ann.example/")}},
    {"picture link cut to 150", [](Profile_Editor_Widgets& e) { type_text(e.picture_link, std::string(151, 'p')); },
     {text_at(in_profile(210), 151, std::string(150, 'p'))}},
    {"greetings keep their lines", [](Profile_Editor_Widgets& e) { type_text(e.greetings, "hi\n  /\\_/\\\n"); },
     {text_at(in_profile(512), 1024, "hi\n  /\\_/\\\n")}},
    {"greetings cut to 1023", [](Profile_Editor_Widgets& e) { type_text(e.greetings, std::string(2000, 'g')); },
     {text_at(in_profile(512), 1024, std::string(1023, 'g'))}},
    {"password as its digest", [](Profile_Editor_Widgets& e) { type_text(e.password, "secret"); },
     {text_at(in_profile(1536), 33, md5_of("secret"))}},
    {"password cleared is no password", [](Profile_Editor_Widgets& e) { type_text(e.password, ""); },
     {text_at(in_profile(1536), 33, "")}},
    {"country", [](Profile_Editor_Widgets& e) { pick_item(e.country, 8); }, {text_at(in_profile(40), 3, "AG")}},
    {"country last", [](Profile_Editor_Widgets& e) { pick_item(e.country, 244); }, {text_at(in_profile(40), 3, "ZW")}},

    // "Gameplay".
    {"ghost piece off", [](Profile_Editor_Widgets& e) { set_checked(e.ghost_piece, false); },
     {u8_at(in_profile(82524), 0)}},
    {"active piece border", [](Profile_Editor_Widgets& e) { set_checked(e.active_piece_border, false); },
     {u8_at(in_profile(95733), 0)}},
    {"preview sound", [](Profile_Editor_Widgets& e) { set_checked(e.preview_sound, false); },
     {u8_at(in_profile(83259), 0)}},
    {"preview voice", [](Profile_Editor_Widgets& e) { set_checked(e.preview_voice, true); },
     {u8_at(in_profile(83260), 1)}},
    {"super rotation", [](Profile_Editor_Widgets& e) { set_checked(e.rotation_system[0], true); },
     {i32_at(in_profile(82528), 0)}},
    {"pelumo rotation", [](Profile_Editor_Widgets& e) { set_checked(e.rotation_system[1], true); },
     {i32_at(in_profile(82528), 1)}},
    {"future rotation", [](Profile_Editor_Widgets& e) { set_checked(e.rotation_system[2], true); },
     {i32_at(in_profile(82528), 1)}},
    {"no guide line", [](Profile_Editor_Widgets& e) { set_checked(e.guide_lines[0], true); },
     {i32_at(in_profile(95708), 0)}},
    {"one guide line", [](Profile_Editor_Widgets& e) { set_checked(e.guide_lines[1], true); },
     {i32_at(in_profile(95708), 1)}},
    {"grid", [](Profile_Editor_Widgets& e) { set_checked(e.guide_lines[2], true); }, {i32_at(in_profile(95708), 2)}},
    {"instantly", [](Profile_Editor_Widgets& e) { set_checked(e.movement[0], true); }, {u8_at(in_profile(95712), 0)}},
    {"smooth", [](Profile_Editor_Widgets& e) { set_checked(e.movement[1], true); }, {u8_at(in_profile(95712), 1)}},
    {"width", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_width], 12); }, {i32_at(gp_at(gp_edited, 0), 12)}},
    {"width typed huge", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_width], huge); },
     {i32_at(gp_at(gp_edited, 0), 50)}},
    {"width typed negative", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_width], -7); },
     {i32_at(gp_at(gp_edited, 0), 1)}},
    {"width not a number", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_width], not_a_number); },
     {i32_at(gp_at(gp_edited, 0), 1)}},
    {"height", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_height], 25.9); },
     {i32_at(gp_at(gp_edited, 1), 26)}},
    {"depth", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_depth], 4); }, {i32_at(gp_at(gp_edited, 2), 4)}},
    {"piece colours", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_colors], 6); },
     {i32_at(gp_at(gp_edited, 9), 6)}},
    {"piece colours above the table", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_colors], 99); },
     {i32_at(gp_at(gp_edited, 9), 7)}},
    {"delete lines", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_delete_lines], 0); },
     {i32_at(gp_at(gp_edited, 10), 0)}},
    {"stride", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_stride], 3); },
     {i32_at(gp_at(gp_edited, 11), 3)}},
    {"fuse pieces is its own field", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_fuse], 5); },
     {i32_at(gp_at(gp_edited, 12), 5)}},
    {"build squares", [](Profile_Editor_Widgets& e) { set_value(e.gp_inputs[gp_squares], 16); },
     {i32_at(gp_at(gp_edited, 13), 16)}},
    {"overall style", [](Profile_Editor_Widgets& e) { pick_item(e.gp_choices[gp_overall_style], 3); },
     {i32_at(gp_at(gp_edited, 3), 3)}},
    {"goal", [](Profile_Editor_Widgets& e) { pick_item(e.gp_choices[gp_goal], 5); }, {i32_at(gp_at(gp_edited, 4), 5)}},
    {"gravity style", [](Profile_Editor_Widgets& e) { pick_item(e.gp_choices[gp_gravity_style], 1); },
     {i32_at(gp_at(gp_edited, 5), 1)}},
    {"environment", [](Profile_Editor_Widgets& e) { pick_item(e.gp_choices[gp_environment], 6); },
     {i32_at(gp_at(gp_edited, 6), 6)}},
    {"piece style", [](Profile_Editor_Widgets& e) { pick_item(e.gp_choices[gp_piece_set], 4); },
     {i32_at(gp_at(gp_edited, 7), 4)}},
    {"no item chosen writes nothing", [](Profile_Editor_Widgets& e) { pick_item(e.gp_choices[gp_goal], -1); }, {}},
    {"game profile", [](Profile_Editor_Widgets& e) { pick_item(e.game_profile, 7); }, {i32_at(in_profile(52104), 7)}},
    {"game profile none keeps the index", [](Profile_Editor_Widgets& e) { pick_item(e.game_profile, -1); }, {}},

    // "Controls": the binding set chosen, then its timings and options.
    {"binding set Joystick 0", [](Profile_Editor_Widgets& e) { pick_item(e.binding_set, 2); },
     {i32_at(in_profile(82516), 3)}},
    {"binding set Cavelorn new", [](Profile_Editor_Widgets& e) { pick_item(e.binding_set, 6); },
     {i32_at(in_profile(82516), 8)}},
    {"binding set custom 4", [](Profile_Editor_Widgets& e) { pick_item(e.binding_set, 10); },
     {i32_at(in_profile(82516), 15)}},
    {"entry delay in ms", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_entry_delay], 200); },
     {f32_at(set_at(set_edited, 1872), 0.2f)}},
    {"lock delay in ms", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_lock_delay], 1000); },
     {f32_at(set_at(set_edited, 1868), 1.0f)}},
    {"auto shift delay in ms", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_auto_shift_delay], 50); },
     {f32_at(set_at(set_edited, 1852), 0.05f)}},
    {"auto shift delay above range", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_auto_shift_delay], huge); },
     {f32_at(set_at(set_edited, 1852), 0.2f)}},
    {"auto shift repeat in ms", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_auto_shift_repeat], 1); },
     {f32_at(set_at(set_edited, 1856), 0.001f)}},
    {"line clear in ms", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_line_clear], 0); },
     {f32_at(set_at(set_edited, 1876), 0.0f)}},
    {"rotation speed as shown", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_rotation_speed], 720); },
     {f32_at(set_at(set_edited, 1860), 720.0f)}},
    {"movement speed as shown", [](Profile_Editor_Widgets& e) { set_value(e.timings[timing_movement_speed], 60); },
     {f32_at(set_at(set_edited, 1864), 60.0f)}},
    {"fast drop", [](Profile_Editor_Widgets& e) { set_checked(e.drop_behaviour[0], true); },
     {i32_at(set_at(set_edited, 1892), 0)}},
    {"instant drop and lock", [](Profile_Editor_Widgets& e) { set_checked(e.drop_behaviour[2], true); },
     {i32_at(set_at(set_edited, 1892), 2)}},
    {"auto push", [](Profile_Editor_Widgets& e) { set_checked(e.auto_push, true); }, {u8_at(set_at(set_edited, 1881), 1)}},
    {"auto jump", [](Profile_Editor_Widgets& e) { set_checked(e.auto_jump, true); }, {u8_at(set_at(set_edited, 1882), 1)}},
    {"entry delay canceling", [](Profile_Editor_Widgets& e) { set_checked(e.entry_delay_cancel, true); },
     {u8_at(set_at(set_edited, 1880), 1)}},

    // "Visuals".
    {"billboards: drawn and spawned", [](Profile_Editor_Widgets& e) { set_checked(e.billboards, false); },
     {u8_at(in_profile(95696), 0), u8_at(in_profile(95863), 0)}},
    {"texture", [](Profile_Editor_Widgets& e) { set_checked(e.texture, false); }, {u8_at(in_profile(95732), 0)}},
    {"bevel", [](Profile_Editor_Widgets& e) { set_value(e.bevel, 0.25); }, {f32_at(in_profile(95736), 0.25f)}},

    // "Sounds Music": event 21 (whose name is empty) is chosen first.
    {"sound volume", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_gain], 0.5); },
     {f32_at(sound_at(21, 0), 0.5f)}},
    {"sound decay", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_decay], 1.5); },
     {f32_at(sound_at(21, 8), 1.5f)}},
    {"sound delay in ms", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_delay], 250); },
     {f32_at(sound_at(21, 12), 0.25f)}},
    {"sound loops", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_loops], 3); },
     {i32_at(sound_at(21, 20), 3)}},
    {"three echos decay by a quarter", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_echoes], 3); },
     {i32_at(sound_at(21, 24), 3), f32_at(sound_at(21, 28), 0.25f)}},
    {"no echo decays by one", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_echoes], 0); },
     {i32_at(sound_at(21, 24), 0), f32_at(sound_at(21, 28), 1.0f)}},
    {"ten echos", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_echoes], 10); },
     {i32_at(sound_at(21, 24), 10), f32_at(sound_at(21, 28), 1.0f / 11)}},
    {"echo decay", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_echo_decay], 0.75); },
     {f32_at(sound_at(21, 28), 0.75f)}},
    {"echo delay in ms", [](Profile_Editor_Widgets& e) { set_value(e.sound_sliders[sound_echo_delay], 200); },
     {f32_at(sound_at(21, 32), 0.2f)}},
    {"no sound chosen writes nothing",
     [](Profile_Editor_Widgets& e) {
         // Deselecting the sound event leaves the slider no event to write to, so the empty field
         // list demands an unchanged block.
         e.sound_file->value(-1);
         set_value(e.sound_sliders[sound_gain], 0.1);
     },
     {}},
    {"effects volume", [](Profile_Editor_Widgets& e) { set_value(e.effects_volume, 0.3); },
     {f32_at(in_profile(82744), 0.3f)}},
    {"music volume", [](Profile_Editor_Widgets& e) { set_value(e.music_volume, 0.7); },
     {f32_at(in_profile(82740), 0.7f)}},
};

} // namespace

TEST_F(Profile_Editor, EveryWidgetWritesItsOwnFieldOfTheCurrentProfile)
{
    // The cases run in one fixture, one after another, each on the block the cases before it left
    // behind.
    for (const Widget_Case& c : widget_cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases pick other binding sets and game profiles, so each case first restores set
        // 9, game profile 5 and sound event 21. Without this, later offsets would point at the
        // wrong record.
        profile().current_binding_set_index = set_edited;
        profile().current_game_profile_index = gp_edited;
        ui_->refresh(nullptr);
        pick_item(e().sound_file, 21);
        // A byte-for-byte snapshot of the whole block, so a write to a wrong profile, record or
        // neighbouring field shows as an unexpected change.
        const std::vector<uint8_t> before = bytes_of_block(*settings_);

        c.act(e());

        expect_only_fields_changed(before, bytes_of_block(*settings_), c.fields);
        // profile_changed stays 0 for every editor field; only changes that need a new window
        // would raise it.
        EXPECT_EQ(ui_->profile_changed, 0) << "no editor field needs a new window";
    }
}

TEST_F(Profile_Editor, EveryRowOfTheTablesStoresAtItsOffsetAndShowsItBack)
{
    // A half-open byte range covering one flag, for rows whose widget writes a second byte too.
    const auto u8 = [](size_t offset) { return std::make_pair(offset, offset + 1); };
    Profile_Editor_Widgets& w = e();
    // Each place gives the widget, its stored offset and its kind. Text rows also give their field
    // size. An optional last item lists further byte ranges the same widget may write, such as the
    // billboards' second flag at 95863 or the echo decay and delay (bytes 28 to 32 of event 21)
    // set by the echo count.
    const std::vector<Row_Place> places = {
        // "Profile" and "Online".
        {w.name, in_profile(43), Stored::text, 16},
        {w.website, in_profile(361), Stored::text, 151},
        {w.picture_link, in_profile(210), Stored::text, 151},
        {w.greetings, in_profile(512), Stored::text, 1024},
        {w.email, in_profile(59), Stored::text, 151},
        // "Gameplay".
        {w.ghost_piece, in_profile(82524), Stored::u8},
        {w.active_piece_border, in_profile(95733), Stored::u8},
        {w.preview_sound, in_profile(83259), Stored::u8},
        {w.preview_voice, in_profile(83260), Stored::u8},
        {w.rotation_system[0], in_profile(82528), Stored::i32},
        {w.guide_lines[0], in_profile(95708), Stored::i32},
        {w.movement[0], in_profile(95712), Stored::u8},
        {w.game_profile, in_profile(52104), Stored::i32},
        {w.gp_inputs[gp_width], gp_at(gp_edited, 0), Stored::i32},
        {w.gp_inputs[gp_height], gp_at(gp_edited, 1), Stored::i32},
        {w.gp_inputs[gp_depth], gp_at(gp_edited, 2), Stored::i32},
        {w.gp_inputs[gp_colors], gp_at(gp_edited, 9), Stored::i32},
        {w.gp_inputs[gp_delete_lines], gp_at(gp_edited, 10), Stored::i32},
        {w.gp_inputs[gp_stride], gp_at(gp_edited, 11), Stored::i32},
        {w.gp_inputs[gp_fuse], gp_at(gp_edited, 12), Stored::i32},
        {w.gp_inputs[gp_squares], gp_at(gp_edited, 13), Stored::i32},
        {w.gp_choices[gp_overall_style], gp_at(gp_edited, 3), Stored::i32},
        {w.gp_choices[gp_goal], gp_at(gp_edited, 4), Stored::i32},
        {w.gp_choices[gp_gravity_style], gp_at(gp_edited, 5), Stored::i32},
        {w.gp_choices[gp_environment], gp_at(gp_edited, 6), Stored::i32},
        {w.gp_choices[gp_piece_set], gp_at(gp_edited, 7), Stored::i32},
        // "Controls": delays and durations in seconds, shown in milliseconds.
        {w.binding_set, in_profile(82516), Stored::i32},
        {w.timings[timing_auto_shift_delay], set_at(set_edited, 1852), Stored::seconds},
        {w.timings[timing_auto_shift_repeat], set_at(set_edited, 1856), Stored::seconds},
        {w.timings[timing_rotation_speed], set_at(set_edited, 1860), Stored::f32},
        {w.timings[timing_movement_speed], set_at(set_edited, 1864), Stored::f32},
        {w.timings[timing_lock_delay], set_at(set_edited, 1868), Stored::seconds},
        {w.timings[timing_entry_delay], set_at(set_edited, 1872), Stored::seconds},
        {w.timings[timing_line_clear], set_at(set_edited, 1876), Stored::seconds},
        {w.entry_delay_cancel, set_at(set_edited, 1880), Stored::u8},
        {w.auto_push, set_at(set_edited, 1881), Stored::u8},
        {w.auto_jump, set_at(set_edited, 1882), Stored::u8},
        {w.drop_behaviour[0], set_at(set_edited, 1892), Stored::i32},
        // "Visuals": the billboards' check sets both flags.
        {w.billboards, in_profile(95696), Stored::u8, 0, {u8(in_profile(95863))}},
        {w.texture, in_profile(95732), Stored::u8},
        {w.bevel, in_profile(95736), Stored::f32},
        // "Sounds Music": sound event 21 (delays in seconds); the echoes set their decay too.
        {w.effects_volume, in_profile(82744), Stored::f32},
        {w.music_volume, in_profile(82740), Stored::f32},
        {w.sound_sliders[sound_gain], sound_at(21, 0), Stored::f32},
        {w.sound_sliders[sound_decay], sound_at(21, 8), Stored::f32},
        {w.sound_sliders[sound_delay], sound_at(21, 12), Stored::seconds},
        {w.sound_sliders[sound_loops], sound_at(21, 20), Stored::i32},
        {w.sound_sliders[sound_echoes], sound_at(21, 24), Stored::i32, 0, {{sound_at(21, 28), sound_at(21, 32)}}},
        {w.sound_sliders[sound_echo_decay], sound_at(21, 28), Stored::f32},
        {w.sound_sliders[sound_echo_delay], sound_at(21, 32), Stored::seconds},
    };
    // Re-shows the block after a change. The sound choice is picked again, so the sound rows read
    // event 21 and not whatever the refresh selects.
    const auto show_again = [this] {
        ui_->refresh(nullptr);
        pick_item(e().sound_file, 21);
    };
    // The first callable also restores the current binding set and game profile before showing,
    // for use when the sweep starts a row afresh. The second only re-shows.
    Row_Sweep sweep(*ui_, *settings_, [&] {
        profile().current_binding_set_index = set_edited;
        profile().current_game_profile_index = gp_edited;
        show_again();
    }, show_again);
    sweep.run(ui_->setup_window, places);
}

TEST_F(Profile_Editor, ThePasswordIsKeptOnlyAsItsDigest)
{
    const std::string password = "Tr0ub4dor&3xyz";
    Log_Capture log;
    type_text(e().password, password);
    std::strcpy(profile().online.name, "Ann");
    // "Close" saves the block to the quillmarn.dat path handed to the UI in SetUp.
    ui_->profile_editor.close->do_callback();
    const std::vector<uint8_t> saved = read_bytes(dir_.file("quillmarn.dat"));
    // The file is the whole block, so a block offset is also a file offset, which the digest check
    // below relies on.
    ASSERT_EQ(saved.size(), 383500u);
    const std::string file(saved.begin(), saved.end());
    EXPECT_EQ(file.find(password), std::string::npos);
    // The digest is found first at the password field's block offset, and the plain text appears
    // nowhere in the file.
    EXPECT_EQ(file.find(md5_of(password)), in_profile(1536));
    // Neither standard output nor the error stream may carry the plain password.
    EXPECT_EQ(log.out.find(password), std::string::npos);
    EXPECT_EQ(log.err.find(password), std::string::npos);
}

TEST_F(Profile_Editor, TheNameShowsTheHintAndStampsTheProfileOnce)
{
    // With the stamp cleared, only a non-empty name may set it.
    profile().online.creation_seconds = 0;
    type_text(e().name, "");
    EXPECT_STREQ(e().name_hint->label(), "@4 please enter a name !");
    // With no name the "OK" button takes one colour; once a name is typed it takes the other (88).
    EXPECT_EQ(e().ok->color(), 49u);
    EXPECT_EQ(profile().online.creation_seconds, 0u) << "no stamp without a name";

    type_text(e().name, "Bo");
    EXPECT_STREQ(e().name_hint->label(), "");
    EXPECT_EQ(e().ok->color(), 88u);
    EXPECT_STREQ(e().name_box->label(), "Bo");
    const uint32_t stamped = profile().online.creation_seconds;
    EXPECT_NE(stamped, 0u);
    EXPECT_GE(profile().online.creation_date[0], 2024);

    // A distinct non-zero value, so any second stamp would overwrite it and show.
    profile().online.creation_seconds = 77;
    type_text(e().name, "Bob");
    EXPECT_EQ(profile().online.creation_seconds, 77u) << "later names do not stamp again";
    // The label outlives the call (the toolkit keeps its pointer).
    ui_->refresh(nullptr);
    EXPECT_STREQ(e().name_box->label(), "Bob");
}

// A name that Latin-1 cannot hold is refused, typed key by key or pasted whole: the stored name
// stays, in the file and in the input, and a message says why.
TEST_F(Profile_Editor, ANameBeyondLatin1IsRefusedAndTheStoredNameKept)
{
    // Both ways of typing must end the same: the stored name kept and exactly one message.
    const struct {
        const char* name;
        std::function<void(Setup_UI&)> type;
    } cases[] = {
        {"typed key by key",
         [](Setup_UI& ui) {
             // Focus and a cursor after the third character put the key press into the name input,
             // after "Ann", as a user's keystroke would.
             ui.profile_editor.name->take_focus();
             ui.profile_editor.name->position(3);
             press_key(ui.setup_window, 0x6b6, "\xD0\x96"); // Cyrillic Zhe
         }},
        {"pasted whole", [](Setup_UI& ui) { type_text(ui.profile_editor.name, "\xD0\x96\xD1\x83\xD0\xBA"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the name "Ann" and an empty message list, so the one-message check
        // counts only this case.
        std::strcpy(profile().online.name, "Ann");
        ui_->refresh(nullptr);
        messages_.clear();
        const std::vector<uint8_t> before = bytes_of_block(*settings_);
        Log_Capture log;
        c.type(*ui_);
        // The whole block is compared, so a partial write of the refused name would show.
        EXPECT_TRUE(bytes_of_block(*settings_) == before) << "the stored name changed";
        EXPECT_STREQ(e().name->value(), "Ann");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("cannot be stored: it may hold only the letters of Latin-1"), std::string::npos)
            << messages_[0];
        EXPECT_NE(messages_[0].find("The stored name is kept."), std::string::npos);
        // The log line starts after a newline, so it is checked as a line of its own.
        EXPECT_NE(log.err.find("\na name with a character beyond Latin-1 was refused"), std::string::npos);
        // Focus is cleared so the next case starts with no widget taking keys.
        Fl::focus(nullptr);
    }
    // The profile keeps its name: "OK" launches it.
    e().ok->do_callback();
    EXPECT_FALSE(ui_->setup_window->shown());
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(Profile_Editor, TheGameProfileShownIsTheOneEdited)
{
    // A width that is no default, so the shown value proves which game profile the inputs read.
    profile().game_profiles[gp_edited].width = 13;
    ui_->refresh(nullptr);
    EXPECT_EQ(e().game_profile->value(), gp_edited);
    EXPECT_EQ(e().gp_inputs[gp_width]->value(), 13);

    // Reset asks; "No" keeps the game profile, "Yes" gives it its own mode's defaults.
    answer_ = 0;
    // With answer 0 the reset is refused and the width stays 13.
    e().game_profile_reset->do_callback();
    EXPECT_EQ(profile().game_profiles[gp_edited].width, 13);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0], "do you want to reset this profile to its default values?");
    answer_ = 1;
    // The snapshot is taken after the refused reset, so only the accepted reset's writes are
    // compared.
    const std::vector<uint8_t> before = bytes_of_block(*settings_);
    e().game_profile_reset->do_callback();
    // The expected record is the defaults for index 5, written over the whole 96-byte record and
    // nothing else. Its bytes are taken straight from a Game_Profile object, which must therefore
    // be laid out as the block stores it.
    Game_Profile defaults;
    defaults.set_defaults(gp_edited);
    std::vector<uint8_t> expected(96);
    std::memcpy(expected.data(), &defaults, 96);
    std::vector<Field> fields{{gp_at(gp_edited, 0), expected}};
    expect_only_fields_changed(before, bytes_of_block(*settings_), fields);
    EXPECT_EQ(e().gp_inputs[gp_width]->value(), defaults.width);

    // Another game profile chosen shows its own values.
    pick_item(e().game_profile, 2);
    EXPECT_EQ(e().gp_inputs[gp_width]->value(), profile().game_profiles[2].width);
    EXPECT_EQ(e().gp_choices[gp_goal]->value(), profile().game_profiles[2].goal);
}

TEST_F(Profile_Editor, GameProfileNumbersAreTypedKeyByKeyAndTakenWhenTypedOut)
{
    // How typing ends: Enter, Tab to the next widget, or not at all.
    enum class Commit { enter, tab, none };
    struct Typing_Case {
        const char* name;
        Game_Profile_Input input;
        size_t word; // of the game profile
        const char* keys;
        Commit commit;
        int32_t stored; // afterwards
        const char* shown;
    };
    // Out-of-range values are clamped when taken: depth 99 stores and shows 50, and width 0
    // becomes 1. Digits are read as decimal, so "012" stores 12, and "0x10" is read only as far as
    // the leading 0, storing 0. With no commit the old value stays stored while the input keeps
    // showing what was typed.
    const Typing_Case cases[] = {
        {"height 24", gp_height, 1, "24", Commit::enter, 24, "24"},
        {"width 8, the focus leaves", gp_width, 0, "8", Commit::tab, 8, "8"},
        {"fuse 5", gp_fuse, 12, "5", Commit::enter, 5, "5"},
        {"depth beyond the well's limit", gp_depth, 2, "99", Commit::enter, 50, "50"},
        {"width 0 is below the least", gp_width, 0, "0", Commit::tab, 1, "1"},
        {"colours typed out but not taken", gp_colors, 9, "3", Commit::none, 6, "3"},
        // Read as decimal: a leading zero is no octal mark, "0x" no hexadecimal one.
        {"height 012", gp_height, 1, "012", Commit::enter, 12, "12"},
        {"width 09", gp_width, 0, "09", Commit::tab, 9, "9"},
        {"fuse 0x10", gp_fuse, 12, "0x10", Commit::enter, 0, "0"},
    };
    Fl_Window* window = ui_->setup_window;
    for (const Typing_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Known values are restored before each case, so one case's committed number cannot decide
        // the next. Colours are set to 6, the value the uncommitted case expects to remain stored.
        Game_Profile& gp = profile().game_profiles[gp_edited];
        gp.width = 10;
        gp.height = 20;
        gp.depth = 10;
        gp.colors = 6;
        gp.fuse_size = 16;
        ui_->refresh(nullptr);
        Fl_Value_Input* input = e().gp_inputs[c.input];
        // The value before typing, read from the block, is what the uncommitted case must still
        // find.
        const int32_t old_value = field_at<int32_t>(bytes_of_block(*settings_), gp_at(gp_edited, c.word));
        const std::vector<uint8_t> before = bytes_of_block(*settings_);

        // While typing, the input holds what is typed and nothing is stored.
        clear_by_keys(window, input);
        std::string typed;
        for (const char key : std::string(c.keys)) {
            type_keys(window, std::string(1, key));
            typed += key;
            // input is the text field inside the value input; it must hold exactly the keys typed
            // so far while the block stays as it was.
            EXPECT_EQ(std::string(input->input.value()), typed);
            EXPECT_TRUE(bytes_of_block(*settings_) == before) << "stored while typing " << typed;
        }
        if (c.commit == Commit::enter) {
            press_key(window, FL_Enter, "\r");
        } else if (c.commit == Commit::tab) {
            press_key(window, FL_Tab, "\t");
        }

        // Without Enter or Tab the stored word must be unchanged.
        const int32_t stored = c.commit == Commit::none ? old_value : c.stored;
        expect_only_fields_changed(before, bytes_of_block(*settings_), {i32_at(gp_at(gp_edited, c.word), stored)});
        EXPECT_EQ(std::string(input->input.value()), c.shown);
        if (c.commit == Commit::tab) {
            // Tab must move the focus out of the input.
            EXPECT_NE(Fl::focus(), &input->input) << "the focus went on";
        }
        // Focus is cleared so the next case's keys reach only the input it empties.
        Fl::focus(nullptr);
    }
}

TEST_F(Profile_Editor, TheBindingSetChoiceShowsTheSetEdited)
{
    const struct {
        int32_t set;
        int item;
    } cases[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {5, 4}, {9, 5}, {8, 6}, {12, 7}, {15, 10}, {2, -1}, {7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        profile().current_binding_set_index = c.set;
        ui_->refresh(nullptr);
        EXPECT_EQ(e().binding_set->value(), c.item);
    }
    // A new set chosen shows its own timings.
    profile().binding_sets[12].entry_delay = 0.123f;
    pick_item(e().binding_set, 7);
    EXPECT_DOUBLE_EQ(e().timings[timing_entry_delay]->value(), double(0.123f) * 1000);
}

TEST_F(Profile_Editor, TheSoundChoiceHasOneItemPerEvent)
{
    // The choice's size counts FLTK's terminating item as well as one item per event.
    ASSERT_EQ(e().sound_file->size(), sound_event_count + 1) << "42 items and the end";
    for (int i = 0; i < sound_event_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(e().sound_file->text(i)), latin1_to_utf8(option_tables().sound_event_names[size_t(i)]));
        // A gain that differs for each event, so showing a wrong event's record fails the slider
        // check.
        profile().sounds[i].gain = 0.01f * float(i);
        pick_item(e().sound_file, i);
        EXPECT_FLOAT_EQ(float(e().sound_sliders[sound_gain]->value()), 0.01f * float(i));
        EXPECT_STREQ(e().wav_name->value(), profile().sounds[i].wav_name);
    }
    // Shown in ms: 0.2 s stored shows 200 on both delays.
    profile().sounds[3].delay = 0.2f;
    profile().sounds[3].echo_delay = 0.2f;
    pick_item(e().sound_file, 3);
    EXPECT_NEAR(e().sound_sliders[sound_delay]->value(), 200, 1e-4);
    EXPECT_NEAR(e().sound_sliders[sound_echo_delay]->value(), 200, 1e-4);
    // Three echos set the echo decay slider too.
    set_value(e().sound_sliders[sound_echoes], 3);
    EXPECT_DOUBLE_EQ(e().sound_sliders[sound_echo_decay]->value(), 0.25);
}

TEST_F(Profile_Editor, SoundsAndMusicReachTheWorld)
{
    EXPECT_FALSE(e().sounds_tab->active()) << "inactive without a world";
    Recording_Setup_World world;
    // Five songs. The third carries an ampersand, and two share the same second entry, so their
    // items must still stay separate.
    world.song_list = {{"a.ogg", "", "first", ""}, {"b.ogg", "", "second", ""}, {"c.ogg", "AC/DC & Co", "", ""},
                       {"d.ogg", "same", "", ""}, {"e.ogg", "same", "", ""}};
    ui_->refresh(&world);
    EXPECT_TRUE(e().sounds_tab->active());

    // The effects volume is heard at once.
    set_value(e().effects_volume, 0.4);
    EXPECT_FLOAT_EQ(world.effects_volume, 0.4f);

    // "play sound" plays the chosen event as set.
    pick_item(e().sound_file, 36);
    set_value(e().sound_sliders[sound_loops], 2);
    e().play_sound->do_callback();
    ASSERT_EQ(world.played.size(), 1u);
    EXPECT_EQ(world.played[0].loops, 2);
    EXPECT_STREQ(world.played[0].wav_name, profile().sounds[36].wav_name);

    // A WAV file chosen gives the chosen event a new sound; its stored name stays.
    const std::string wav = dir_.file("beep.wav");
    // A four-byte file is enough here, because the recording world only keeps the bytes handed to
    // it.
    write_bytes(wav, {'R', 'I', 'F', 'F'});
    const std::string stored_name = profile().sounds[36].wav_name;
    chosen_file_ = wav;
    e().choose_wav->do_callback();
    ASSERT_EQ(world.loaded_into.size(), 1u);
    EXPECT_EQ(world.loaded_into[0], &profile().sounds[36]);
    EXPECT_EQ(world.loaded[0], std::vector<uint8_t>({'R', 'I', 'F', 'F'}));
    EXPECT_STREQ(e().wav_name->value(), wav.c_str());
    // The wav input shows the chosen path, but the stored wav name of event 36 is left as it was.
    EXPECT_EQ(profile().sounds[36].wav_name, stored_name);
    // Cancelled: nothing.
    chosen_file_.clear();
    e().choose_wav->do_callback();
    EXPECT_EQ(world.loaded.size(), 1u);

    // Every song its own item, so item i plays song i.
    ASSERT_EQ(e().song->size(), 6);
    EXPECT_STREQ(e().song->text(0), "no title");
    EXPECT_STREQ(e().song->text(1), "no title");
    // FLTK reads "&" in a menu label as a shortcut mark, so a literal ampersand is shown by
    // doubling it.
    EXPECT_STREQ(e().song->text(2), "AC/DC && Co");
    // Item i must play song i and show that song's file, including the two songs with equal
    // entries.
    for (int i = 0; i < 5; ++i) {
        pick_item(e().song, i);
        e().play_song->do_callback();
        EXPECT_EQ(world.songs_played.back(), i);
        EXPECT_EQ(std::string(e().song_file->label()), world.song_list[size_t(i)].file);
    }
    EXPECT_STREQ(e().song_description->label(), "");
    pick_item(e().song, 1);
    EXPECT_STREQ(e().song_description->label(), "second");
    // The local world is detached before it goes out of scope at the end of the test.
    ui_->set_world(nullptr);
}

TEST_F(Profile_Editor, MusicArchiveAndPlaylist)
{
    Recording_Setup_World world;
    ui_->refresh(&world);
    const std::vector<uint8_t> before = bytes_of_block(*settings_);

    // Missing files: a message, nothing stored or loaded.
    ui_->open_music_archive(dir_.file("none.pak"));
    ui_->open_playlist(dir_.file("none.xml"));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0], "music archive file not found!");
    EXPECT_EQ(messages_[1], "playlist file not found!");
    EXPECT_EQ(bytes_of_block(*settings_), before);
    EXPECT_TRUE(world.archives.empty());

    // An archive that opens is stored and loaded; the playlist input empties.
    const std::string pak = dir_.file("songs.pak");
    write_bytes(pak, {1, 2, 3});
    // An old playlist name, so the test can see opening an archive empty it.
    e().playlist->value("old.xml");
    chosen_file_ = pak;
    e().open_archive->do_callback();
    EXPECT_EQ(chooser_calls_.back(), "select a music archive: *.pak");
    // The archive path is stored in the 255-byte field at profile offset 82748, and nothing else
    // moves.
    expect_only_fields_changed(before, bytes_of_block(*settings_), {text_at(in_profile(82748), 255, pak)});
    EXPECT_STREQ(e().playlist->value(), "");
    EXPECT_STREQ(e().music_archive->value(), pak.c_str());
    ASSERT_EQ(world.archives.size(), 1u);

    // A name typed that names no file: the input shows the archive kept again.
    type_text(e().music_archive, dir_.file("typo.pak"));
    EXPECT_EQ(messages_.back(), "music archive file not found!");
    EXPECT_STREQ(e().music_archive->value(), pak.c_str());
    EXPECT_EQ(world.archives.size(), 1u);

    // A name longer than the field is loaded but not kept cut short; the playlist field after
    // it is untouched.
    std::string deep = dir_.path();
    while (deep.size() < 300) {
        deep += "/" + std::string(40, 'd');
        std::filesystem::create_directory(deep);
    }
    const std::string long_pak = deep + "/songs.pak";
    write_bytes(long_pak, {1});
    const std::vector<uint8_t> before_long = bytes_of_block(*settings_);
    type_text(e().music_archive, long_pak);
    // The long archive is loaded, but the block is unchanged: no cut-down path is stored and the
    // bytes after the field stay.
    EXPECT_EQ(bytes_of_block(*settings_), before_long);
    EXPECT_EQ(world.archives.back(), long_pak);

    // A playlist is loaded, not stored; the archive input empties.
    const std::string xml = dir_.file("list.xml");
    write_text(xml, "<music/>");
    chosen_file_ = xml;
    e().load_playlist->do_callback();
    EXPECT_EQ(chooser_calls_.back(), "select a playlist: *.xml");
    EXPECT_EQ(world.playlists.back(), xml);
    EXPECT_STREQ(e().music_archive->value(), "");
    EXPECT_EQ(bytes_of_block(*settings_), before_long);
    ui_->set_world(nullptr);
}

TEST_F(Profile_Editor, CountriesAndTheirFlags)
{
    int ampersands = 0;
    // All 245 countries are picked in turn.
    for (int i = 0; i < 245; ++i) {
        SCOPED_TRACE(countries[i].code);
        data_read_.clear();
        pick_item(e().country, i);
        // Three bytes are compared: the two-letter code and its terminator.
        EXPECT_EQ(std::string(profile().online.country, 3), std::string(countries[i].code) + '\0');
        ASSERT_EQ(data_read_.size(), 1u);
        // Each pick reads exactly one file, the country's flag under data/flags.
        EXPECT_EQ(data_read_[0], std::string("data/flags/") + countries[i].code + ".gif");
        EXPECT_NE(ui_->flag_picture.image(), nullptr) << "every flag is there";
        const std::string label = e().country->text(i);
        // A country name containing "&" must show "&&" in its menu label, so the ampersand is not
        // taken as a shortcut mark.
        if (std::string(countries[i].name).find('&') != std::string::npos) {
            ++ampersands;
            EXPECT_NE(label.find("&&"), std::string::npos) << label;
        }
    }
    EXPECT_EQ(ampersands, 9);
    EXPECT_EQ(std::string(countries[0].code), "EA");
    EXPECT_EQ(std::string(countries[0].name), "Cosmopolitan");
    // The refresh shows the stored country, not always the first.
    std::strcpy(profile().online.country, "NZ");
    ui_->refresh(nullptr);
    EXPECT_STREQ(countries[e().country->value()].code, "NZ");
    // The refresh's last data read is the unknown-avatar picture, since the profile has no avatar
    // of its own.
    EXPECT_EQ(data_read_.back(), "data/avatars/unknown.jpg");
}

TEST_F(Profile_Editor, AnAvatarWithoutPictureOrName)
{
    // With no name and no avatar, the name box shows "empty" and the unknown-avatar picture still
    // gives an image.
    profile().online.name[0] = '\0';
    profile().online.avatar_present = 0;
    ui_->refresh(nullptr);
    EXPECT_STREQ(e().name_box->label(), "empty");
    EXPECT_NE(ui_->avatar_picture.image(), nullptr) << "data/avatars/unknown.jpg";
}

TEST_F(Profile_Editor, TheAvatarEditorPageOpensThroughTheUrlOpener)
{
    std::vector<std::string> opened;
    // The handler records the link and reports success; it is cleared straight after, so no other
    // test opens a link through it.
    platform::set_open_url_handler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    e().avatar_site->do_callback();
    platform::set_open_url_handler({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], avatar_site_page);
}

// ---- key capture ----------------------------------------------------------------------------

namespace {

// The whole record as bytes, so records are compared exactly as they lie in the block.
std::vector<uint8_t> record_bytes(const InputEvent& record)
{
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// The on-screen key at a place of the keyboard window.
Fl_Button* key_at(Profile_Editor_Widgets& e, int x, int y)
{
    // Keys are found by their top-left corner in the keyboard window; the first match is returned,
    // and nullptr when none lies there.
    for (Fl_Button* key : e.keys)
        if (key->x() == x && key->y() == y)
            return key;
    return nullptr;
}

} // namespace

TEST_F(Profile_Editor, EveryBindingButtonCapturesItsOwnRecord)
{
    // The buttons and the records they bind: game 0 to 19, interface 22 to 29, camera 30 to 41.
    std::vector<int> records;
    // The 42 record slots are scanned. Slots 20 and 21 have no button, which leaves 40 buttons.
    for (int r = 0; r < 42; ++r)
        if (e().binding_buttons[r])
            records.push_back(r);
    ASSERT_EQ(records.size(), 40u);
    EXPECT_EQ(e().binding_buttons[20], nullptr);
    EXPECT_EQ(e().binding_buttons[21], nullptr);

    // The key at (235, 10) binds InputEvent::from_key(286) and is used to finish each capture.
    Fl_Button* f5 = key_at(e(), 235, 10);
    ASSERT_NE(f5, nullptr);
    for (int r : records) {
        SCOPED_TRACE(r);
        const std::vector<uint8_t> before = bytes_of_block(*settings_);
        e().binding_buttons[r]->do_callback();
        EXPECT_TRUE(ui_->keyboard_window->shown());
        // The caption's name comes from one of three tables by the record's range. For example,
        // record 31 uses camera name 1 (31 - 30).
        const char* name = r < 22   ? option_tables().game_key_names[size_t(r)]
                           : r < 30 ? option_tables().interface_key_names[size_t(r - 22)]
                                    : option_tables().camera_key_names[size_t(r - 30)];
        EXPECT_EQ(ui_->capture_caption(), latin1_to_utf8(std::string("select key for ") + name));
        EXPECT_STREQ(ui_->keyboard_window->label(), ui_->capture_caption().c_str());

        f5->do_callback();

        EXPECT_FALSE(ui_->keyboard_window->shown());
        // Records are 44 bytes apart in the set, so record r is written at byte r * 44 of set 9,
        // and only those bytes change. For example, record 31 starts at byte 1364.
        expect_only_fields_changed(before, bytes_of_block(*settings_),
                                   {{set_at(set_edited, size_t(r) * 44), record_bytes(InputEvent::from_key(286))}});
        EXPECT_EQ(std::string(e().binding_buttons[r]->label()),
                  latin1_to_utf8(InputEvent::from_key(286).readable_name()));
    }
}

TEST_F(Profile_Editor, EveryKeyOfTheKeyboardBindsItsSymbol)
{
    // 102 on-screen keys, one for each entry of on_screen_keys, in the same order.
    ASSERT_EQ(e().keys.size(), 102u);
    for (size_t i = 0; i < e().keys.size(); ++i) {
        SCOPED_TRACE(on_screen_keys[i].cap);
        Fl_Button* key = e().keys[i];
        EXPECT_STREQ(key->label(), on_screen_keys[i].cap);
        // Inside the window and clear of every other key.
        EXPECT_LE(key->x() + key->w(), 792);
        EXPECT_LE(key->y() + key->h(), 201);
        // Two rectangles are apart when one lies wholly left of, right of, above or below the
        // other; each key is checked against every key before it.
        for (size_t j = 0; j < i; ++j) {
            const Fl_Button* other = e().keys[j];
            const bool apart = key->x() + key->w() <= other->x() || other->x() + other->w() <= key->x() ||
                               key->y() + key->h() <= other->y() || other->y() + other->h() <= key->y();
            EXPECT_TRUE(apart) << on_screen_keys[j].cap;
        }
        // A key only binds during a capture, so each key starts one on record 6 first.
        e().binding_buttons[6]->do_callback(); // "drop"
        key->do_callback();
        EXPECT_EQ(record_bytes(profile().binding_sets[set_edited].bindings[6]),
                  record_bytes(InputEvent::from_key(on_screen_keys[i].sym)));
    }
    // Keys whose symbols are easily mixed up, by their place.
    const struct {
        int x, y;
        int32_t sym;
    } places[] = {
        {575, 10, SDLK_SCROLLOCK}, {610, 50, SDLK_PAGEUP},  {610, 80, SDLK_PAGEDOWN}, {575, 140, SDLK_UP},
        {575, 170, SDLK_DOWN},     {540, 170, SDLK_LEFT},   {610, 170, SDLK_RIGHT},   {85, 140, SDLK_z},
        {235, 80, SDLK_y},         {760, 140, SDLK_KP_ENTER}, {490, 80, SDLK_RETURN}, {725, 170, SDLK_KP_PERIOD},
        {355, 170, SDLK_RALT},     {490, 170, SDLK_RCTRL},  {10, 170, SDLK_LCTRL},    {465, 50, SDLK_BACKSPACE},
        {760, 50, SDLK_KP_MINUS},  {395, 50, SDLK_MINUS},   {455, 110, SDLK_HASH},    {50, 140, SDLK_LESS},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        Fl_Button* key = key_at(e(), p.x, p.y);
        ASSERT_NE(key, nullptr);
        e().binding_buttons[0]->do_callback();
        key->do_callback();
        EXPECT_EQ(profile().binding_sets[set_edited].bindings[0].key.sym, p.sym);
    }
}

TEST_F(Profile_Editor, ACaptureIsRetargetedOrLeftWithoutAKey)
{
    const std::vector<uint8_t> before = bytes_of_block(*settings_);
    e().binding_buttons[0]->do_callback();
    // Hiding the keyboard ends the capture without writing any record.
    ui_->keyboard_window->hide(); // closed with its title bar
    EXPECT_EQ(bytes_of_block(*settings_), before);

    // A second button while capturing takes over slot and caption.
    e().binding_buttons[0]->do_callback();
    // The second button takes over, so "Q" lands in record 31 (at byte 1364 of set 9) and record 0
    // stays as it was.
    e().binding_buttons[31]->do_callback();
    EXPECT_EQ(ui_->capture_caption(), std::string("select key for ") + option_tables().camera_key_names[1]);
    key_at(e(), 60, 80)->do_callback(); // "Q"
    expect_only_fields_changed(before, bytes_of_block(*settings_),
                               {{set_at(set_edited, 31 * 44), record_bytes(InputEvent::from_key(SDLK_q))}});
}

// The keyboard of a capture goes once the editor is closed (by its buttons, by the game starting
// or by the title bar) or another profile is current: a key clicked afterwards changes no
// profile's bindings.
TEST_F(Profile_Editor, TheKeyboardGoesWithTheEditorAndWithItsProfile)
{
    // Each case ends the editor or its profile in a different way; after any of them the keyboard
    // must go.
    const struct {
        const char* name;
        std::function<void(Setup_UI&)> act;
    } cases[] = {
        {"editor closed by its title bar", [](Setup_UI& ui) { ui.setup_window->hide(); }},
        {"editor closed by its \"Close\"", [](Setup_UI& ui) { ui.profile_editor.close->do_callback(); }},
        {"a game started", [](Setup_UI& ui) { ui.hide_profile_editor(); }},
        {"another profile current, the editor open", [this](Setup_UI&) { settings_->current_profile_index = 2; }},
    };
    Fl_Button* f5 = key_at(e(), 235, 10);
    ASSERT_NE(f5, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round restores the edited profile, shows the editor and starts a capture on record
        // 0.
        settings_->current_profile_index = edited;
        ui_->refresh(nullptr);
        ui_->setup_window->show();
        e().binding_buttons[0]->do_callback();
        ASSERT_TRUE(ui_->keyboard_window->shown());
        c.act(*ui_);
        // The UI is given its chance to react to the change before the keyboard is checked.
        ui_->handle_events();
        EXPECT_FALSE(ui_->keyboard_window->shown());

        // The profile menu makes another profile current; a key clicked now binds nothing.
        settings_->current_profile_index = 2;
        const std::vector<uint8_t> before = bytes_of_block(*settings_);
        f5->do_callback();
        EXPECT_TRUE(bytes_of_block(*settings_) == before) << "a key went into a profile";
        ui_->setup_window->hide();
    }
}

TEST_F(Profile_Editor, CapturingAnArrowMarksItsKey)
{
    // Record 0 holds the left arrow, so opening its capture must put the focus on the left-arrow
    // key at (540, 170).
    profile().binding_sets[set_edited].bindings[0] = InputEvent::from_key(SDLK_LEFT);
    ui_->keyboard_window->show();
    e().binding_buttons[0]->do_callback();
    EXPECT_EQ(Fl::focus(), key_at(e(), 540, 170));
    ui_->keyboard_window->hide();
}

// ---- the avatar ---------------------------------------------------------------------------

namespace {

// A TGA of the given type (2 colour, 3 grey), depth and origin, pixels as the file stores them.
std::vector<uint8_t> tga_file(uint8_t type, int width, int height, int depth, bool top_first,
                              const std::vector<uint8_t>& pixels)
{
    // An 18-byte TGA header, all zero except the fields set below: byte 2 is the image type, bytes
    // 12 to 15 hold width and height little-endian, byte 16 the bits per pixel, and bit 0x20 of
    // byte 17 marks rows stored from the top.
    std::vector<uint8_t> file(18, 0);
    // Room for the pixels, which follow the header directly, with no ID or colour map.
    file.reserve(file.size() + pixels.size());
    file[2] = type;
    file[12] = uint8_t(width);
    file[13] = uint8_t(width >> 8);
    file[14] = uint8_t(height);
    file[15] = uint8_t(height >> 8);
    file[16] = uint8_t(depth);
    file[17] = top_first ? 0x20 : 0;
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// The avatar pixel at (x, y).
std::vector<uint8_t> avatar_pixel(const Player_Profile& p, int x, int y)
{
    // The avatar is 128 x 128 RGB, 3 bytes per pixel, rows from y = 0.
    const uint8_t* px = &p.online.avatar[(size_t(y) * 128 + size_t(x)) * 3];
    return {px[0], px[1], px[2]};
}

} // namespace

TEST_F(Profile_Editor, AvatarPicturesKeepTheirOrientationAndColours)
{
    // 2 x 2 pictures: top row red, bottom row blue (grey: top 200, bottom 50).
    const std::vector<uint8_t> bgr_bottom_first = {220, 0, 0, 220, 0, 0, 0, 0, 220, 0, 0, 220};
    const std::vector<uint8_t> bgr_top_first = {0, 0, 220, 0, 0, 220, 220, 0, 0, 220, 0, 0};
    // 16-bit: A RRRRR GGGGG BBBBB, little-endian; red 0x7C00, blue 0x001F.
    const std::vector<uint8_t> tga16_bottom_first = {0x1F, 0, 0x1F, 0, 0, 0x7C, 0, 0x7C};
    const std::vector<uint8_t> grey_bottom_first = {50, 50, 200, 200};
    // Grey and alpha byte pairs. The reader must take the grey byte and not read the pair as one
    // 5-5-5 colour.
    const std::vector<uint8_t> grey_alpha_bottom_first = {50, 255, 50, 255, 200, 128, 200, 0};
    Frame frame; // rows bottom first: the PNG file stores them top first
    frame.width = 2;
    frame.height = 2;
    // The frame's first row is its bottom, so the PNG still has red on top and blue below.
    frame.rgb = {0, 0, 220, 0, 0, 220, 220, 0, 0, 220, 0, 0};
    const std::string png = dir_.file("pic.png");
    save_png(frame, png);
    std::vector<uint8_t> jpeg;
    // The JPEG encoder takes rows bottom up, blue-green-red; 16 x 16 so the colours survive.
    std::vector<uint8_t> bgr16(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* px = &bgr16[(size_t(y) * 16 + size_t(x)) * 3];
            // Rows run bottom up, so y from 8 upward is the top half; red goes in the third byte
            // of each BGR pixel.
            const bool top = y >= 8; // bottom-up rows
            px[0] = top ? 0 : 220;
            px[1] = 0;
            px[2] = top ? 220 : 0;
        }
    ASSERT_TRUE(encode_frame_jpeg(bgr16.data(), 16, 16, 95, jpeg));
    write_bytes(dir_.file("pic.jpg"), jpeg);
    write_bytes(dir_.file("bottom.tga"), tga_file(2, 2, 2, 24, false, bgr_bottom_first));
    write_bytes(dir_.file("top.tga"), tga_file(2, 2, 2, 24, true, bgr_top_first));
    write_bytes(dir_.file("sixteen.tga"), tga_file(2, 2, 2, 16, false, tga16_bottom_first));
    write_bytes(dir_.file("grey.tga"), tga_file(3, 2, 2, 8, false, grey_bottom_first));
    write_bytes(dir_.file("grey_alpha.tga"), tga_file(3, 2, 2, 16, false, grey_alpha_bottom_first));
    // Type 11 is run-length grey. A packet byte of 0x81 repeats the next pixel twice, so the
    // bottom row is grey 50 and the top row is grey 200.
    write_bytes(dir_.file("grey_alpha_rle.tga"), tga_file(11, 2, 2, 16, false, {0x81, 50, 255, 0x81, 200, 128}));

    const struct {
        const char* file;
        std::vector<uint8_t> top, bottom;
    } cases[] = {
        {"pic.png", {220, 0, 0}, {0, 0, 220}},     {"pic.jpg", {220, 0, 0}, {0, 0, 220}},
        {"bottom.tga", {220, 0, 0}, {0, 0, 220}},  {"top.tga", {220, 0, 0}, {0, 0, 220}},
        {"sixteen.tga", {255, 0, 0}, {0, 0, 255}}, {"grey.tga", {200, 200, 200}, {50, 50, 50}},
        // Grey and alpha: the grey, not 5-5-5 colour.
        {"grey_alpha.tga", {200, 200, 200}, {50, 50, 50}}, {"grey_alpha_rle.tga", {200, 200, 200}, {50, 50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared before each file, so the flag must be set again by this picture alone.
        profile().online.avatar_present = 0;
        chosen_file_ = dir_.file(c.file);
        e().select_photo->do_callback();
        // Any message means the picture was refused; the first one is printed.
        ASSERT_TRUE(messages_.empty()) << messages_[0];
        const uint32_t present = profile().online.avatar_present; // packed: read by value
        EXPECT_EQ(present, 1u);
        // Small pictures stay at their size in the middle: rows 63 and 64 (16 x 16: 56 and 71).
        const bool big = std::string(c.file) == "pic.jpg";
        const std::vector<uint8_t> top = avatar_pixel(profile(), 64, big ? 57 : 63);
        const std::vector<uint8_t> bottom = avatar_pixel(profile(), 64, big ? 70 : 64);
        for (int k = 0; k < 3; ++k) {
            // A tolerance of 24 per channel allows for JPEG loss and scaling.
            EXPECT_NEAR(top[size_t(k)], c.top[size_t(k)], 24) << k;
            EXPECT_NEAR(bottom[size_t(k)], c.bottom[size_t(k)], 24) << k;
        }
        // The corner lies outside every test picture and must stay black.
        EXPECT_EQ(avatar_pixel(profile(), 0, 0), std::vector<uint8_t>({0, 0, 0}));
        EXPECT_NE(ui_->avatar_picture.image(), nullptr);
    }
}

TEST_F(Profile_Editor, ADamagedOrHugePictureOrNoneChosenChangesNothing)
{
    // The avatar is filled with 9s, so any write to it shows as a changed byte.
    std::memset(profile().online.avatar, 9, sizeof profile().online.avatar);
    profile().online.avatar_present = 0;
    const std::vector<uint8_t> before = bytes_of_block(*settings_);

    // The header claims 64 x 64 pixels of 3 bytes (12288 bytes), but only 100 follow.
    std::vector<uint8_t> cut = tga_file(2, 64, 64, 24, false, std::vector<uint8_t>(100, 1));
    write_bytes(dir_.file("cut.tga"), cut);
    // The PNG signature's first bytes followed by bytes that are no PNG.
    write_bytes(dir_.file("noise.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    const std::string huge_file = dir_.file("huge.png");
    write_bytes(huge_file, {0x89, 'P', 'N', 'G'});
    // One byte above the largest picture file accepted.
    std::filesystem::resize_file(huge_file, max_picture_file_bytes + 1);
    // A header claiming 65535 x 65535 pixels, with no pixel data behind it.
    std::vector<uint8_t> wide = tga_file(2, 65535, 65535, 24, false, {});
    write_bytes(dir_.file("wide.tga"), wide);

    // missing.jpg is never written, so its read fails like the damaged files. Each file gives one
    // message naming the path, and the block stays unchanged.
    for (const char* name : {"cut.tga", "noise.png", "huge.png", "wide.tga", "missing.jpg"}) {
        SCOPED_TRACE(name);
        messages_.clear();
        chosen_file_ = dir_.file(name);
        e().select_photo->do_callback();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], "this picture could not be read: " + chosen_file_);
        EXPECT_EQ(bytes_of_block(*settings_), before);
    }
    // Cancelled, or the chooser failed: nothing but a line on the error stream, no message.
    const struct {
        const char* name;
        std::string error;
        std::string logged;
    } ends[] = {
        {"cancelled", "", "*** CANCEL\n"},
        {"failed", "cannot open the folder", "ERROR: cannot open the folder\n"},
    };
    // No name is returned in either case; only the error text tells a cancel from a failure.
    chosen_file_.clear();
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        messages_.clear();
        chooser_error_ = end.error;
        Log_Capture log;
        e().select_photo->do_callback();
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(log.err, end.logged);
        EXPECT_EQ(bytes_of_block(*settings_), before);
        // Both cases still asked the chooser with the same title.
        EXPECT_EQ(chooser_calls_.back(), "select a picture (gif, jpg, tga, png):");
    }
}
