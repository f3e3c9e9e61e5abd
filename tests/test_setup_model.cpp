// The setup windows' values without the toolkit: where each field lies in the settings block,
// ranges, steps and units, texts, the avatar's fitting and the music sources. This program links
// no toolkit and needs no display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Md5.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Image.h"
#include "setup/Setup_Fields.h"
#include "setup/Setup_Media.h"
#include "tests/Recording_Setup_World.h"
#include "tests/Block_Fields.h"
#include "tests/Test_Files.h"

namespace {

// A quiet NaN passed as a shown or stored value to check that not-a-number input lands on a
// defined end of the range instead of propagating.
const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The current profile, game profile, binding set and sound event: none the first.
constexpr int profile_index = 2;
constexpr int gp_index = 5;
constexpr int set_index = 9;
constexpr int sound_index = 21;
// Profile records start after a 4-byte prefix and take 95868 bytes each, so profile 2's byte 0 is
// at 4 + 2 * 95868 = 191740.
constexpr size_t in_profile(size_t offset) { return 4 + profile_index * 95868 + offset; }
// Game profiles begin 50952 bytes into the profile, 96 bytes apiece: game profile 5 starts at
// in_profile(50952 + 480) = in_profile(51432).
constexpr size_t in_gp(size_t offset) { return in_profile(50952 + gp_index * 96 + offset); }
// Binding sets begin 52116 bytes into the profile, 1900 bytes apiece: set 9 starts at
// in_profile(52116 + 17100) = in_profile(69216).
constexpr size_t in_set(size_t offset) { return in_profile(52116 + set_index * 1900 + offset); }
// Sound events begin 83264 bytes into the profile, 296 bytes apiece: event 21 starts at
// in_profile(83264 + 6216) = in_profile(89480).
constexpr size_t in_sound(size_t offset) { return in_profile(83264 + sound_index * 296 + offset); }

// Selects records that are not the first, so a field bound to record 0 instead of the current one
// writes the wrong bytes and fails the byte check below.
struct Settings_Fixture {
    Settings_Fixture()
    {
        // The index is set before current_profile() is called, so the next two lines change
        // profile 2 and not profile 0.
        settings->current_profile_index = profile_index;
        settings->current_profile().current_game_profile_index = gp_index;
        settings->current_profile().current_binding_set_index = set_index;
    }
    // The block sits on the heap because it is large: the shortcut answer alone lies at byte
    // 383488. Because it is declared before target, it exists when target is built from it.
    std::unique_ptr<Profiles_And_Settings> settings = std::make_unique<Profiles_And_Settings>();
    // The edit target pairs the block with the chosen sound event; sound-event fields resolve
    // through this index.
    Edit_Target target{*settings, sound_index};
};

enum class Stored { u8, i32, f32 };

// One row of the layout table: the field under test, the record kind it must report, its absolute
// byte offset in bytes_of_block and how its bytes are read.
struct Field_Case {
    const char* name;
    Stored_Field field;
    Field_Part part;
    size_t offset; // in the block
    Stored type;
};

// The block-level field takes a raw offset; every other offset goes through the helpers above, so
// the table also checks each record kind's stride.
const Field_Case field_cases[] = {
    {"shortcut answer", field_of<&Profiles_And_Settings::shortcut_answer>(), Field_Part::block, 383488, Stored::i32},
    {"console", field_of<&Player_Profile::show_console>(), Field_Part::profile, in_profile(50725), Stored::u8},
    {"sleep", field_of<&Player_Profile::sleep_ms>(), Field_Part::profile, in_profile(50728), Stored::f32},
    {"preset", field_of<&Player_Profile::performance_preset>(), Field_Part::profile, in_profile(50732), Stored::i32},
    {"game profile index", field_of<&Player_Profile::current_game_profile_index>(), Field_Part::profile,
     in_profile(52104), Stored::i32},
    {"binding set index", field_of<&Player_Profile::current_binding_set_index>(), Field_Part::profile,
     in_profile(82516), Stored::i32},
    {"rotation system", field_of<&Player_Profile::rotation_system>(), Field_Part::profile, in_profile(82528),
     Stored::i32},
    {"effects volume", field_of<&Player_Profile::effects_volume>(), Field_Part::profile, in_profile(82744),
     Stored::f32},
    {"full screen", field_of<&Player_Profile::full_screen>(), Field_Part::profile, in_profile(95697), Stored::u8},
    {"anti-aliasing", field_of<&Player_Profile::antialiasing>(), Field_Part::profile, in_profile(95700), Stored::i32},
    {"bevel", field_of<&Player_Profile::bevel>(), Field_Part::profile, in_profile(95736), Stored::f32},
    {"billboards spawned", field_of<&Player_Profile::billboards>(), Field_Part::profile, in_profile(95863), Stored::u8},
    {"well width", field_of<&Game_Profile::width>(), Field_Part::game_profile, in_gp(0), Stored::i32},
    {"fuse", field_of<&Game_Profile::fuse_size>(), Field_Part::game_profile, in_gp(48), Stored::i32},
    {"lock delay", field_of<&Binding_Set::lock_delay>(), Field_Part::binding_set, in_set(1868), Stored::f32},
    {"auto jump", field_of<&Binding_Set::auto_jump>(), Field_Part::binding_set, in_set(1882), Stored::u8},
    {"drop behaviour", field_of<&Binding_Set::drop_behaviour>(), Field_Part::binding_set, in_set(1892), Stored::i32},
    {"sound loops", field_of<&Sound_Event::loops>(), Field_Part::sound_event, in_sound(20), Stored::i32},
    {"echo delay", field_of<&Sound_Event::echo_delay>(), Field_Part::sound_event, in_sound(32), Stored::f32},
};

// Reads the value at the offset in its stored width and widens it to double, so written and read
// values of all three kinds compare the same way.
double stored_at(const std::vector<uint8_t>& bytes, size_t offset, Stored type)
{
    switch (type) {
    case Stored::u8:
        return bytes[offset];
    case Stored::i32:
        return field_at<int32_t>(bytes, offset);
    case Stored::f32:
        return field_at<float>(bytes, offset);
    }
    // Reached only with a value outside the enum, because every enumerator returns inside the
    // switch.
    return 0;
}

size_t size_of(Stored type) { return type == Stored::u8 ? 1 : 4; }

} // namespace

TEST(Setup_Fields, EachFieldIsItsOwnBytesOfTheCurrentRecords)
{
    for (const Field_Case& c : field_cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps an earlier case's write out of the next case's
        // "before" bytes.
        Settings_Fixture f;
        EXPECT_EQ(c.field.part, c.part);
        ASSERT_TRUE(field_present(c.field, f.target));
        const std::vector<uint8_t> before = bytes_of_block(*f.settings);
        // A value other than the stored one, so that its bytes change.
        const double was = stored_at(before, c.offset, c.type);
        // 0.375 is exact in a float, so the readback equals it. A flag flips between 0 and 1, and
        // an integer moves by 3, so the stored bytes must differ from before.
        const double value = c.type == Stored::f32 ? 0.375 : c.type == Stored::u8 ? 1 - was : was + 3;
        c.field.write(f.target, value);
        const std::vector<uint8_t> after = bytes_of_block(*f.settings);
        EXPECT_EQ(stored_at(after, c.offset, c.type), value);
        // Each byte outside the field's 1 or 4 bytes must be unchanged; this catches a wrong
        // offset, a wrong width or a write to another record.
        for (size_t i = 0; i < after.size(); ++i) {
            if (i < c.offset || i >= c.offset + size_of(c.type)) {
                ASSERT_EQ(after[i], before[i]) << "byte " << i;
            }
        }
        EXPECT_EQ(c.field.read(f.target), value);
    }
}

TEST(Setup_Fields, AFlagByteReadsAsOneOrZero)
{
    Settings_Fixture f;
    // Any nonzero flag byte reads as 1.0, not as its raw value 7.
    f.settings->current_profile().full_screen = 7;
    EXPECT_EQ(field_of<&Player_Profile::full_screen>().read(f.target), 1.0);
    f.settings->current_profile().full_screen = 0;
    EXPECT_EQ(field_of<&Player_Profile::full_screen>().read(f.target), 0.0);
}

TEST(Setup_Fields, ASoundEventFieldNeedsAChosenEvent)
{
    Settings_Fixture f;
    const Stored_Field gain = field_of<&Sound_Event::gain>();
    // -1 means no event and sound_event_count is one past the end; both make a sound-event field
    // absent, while 0 and count - 1 below are the valid ends.
    for (const int event : {-1, sound_event_count}) {
        Edit_Target target{*f.settings, event};
        EXPECT_FALSE(field_present(gain, target)) << event;
    }
    EXPECT_TRUE(field_present(gain, Edit_Target{*f.settings, 0}));
    EXPECT_TRUE(field_present(gain, Edit_Target{*f.settings, sound_event_count - 1}));
    // A profile field does not depend on the event index, so it is present even with -1.
    EXPECT_TRUE(field_present(field_of<&Player_Profile::bevel>(), Edit_Target{*f.settings, -1}));
    EXPECT_FALSE(field_present(Stored_Field{}, f.target)) << "no field at all";
}

// The values are the toolkit's own (Fl_Valuator::round) for these steps.
TEST(Setup_Fields, RoundingToTheStepAsTheToolkitDoes)
{
    // Halves go to the even multiple: 2.5 gives 2, 3.5 gives 4, and 7 with step 2 is 3.5 steps,
    // giving 8. 0.125 with step 0.01 is 12.5 steps, giving 0.12. A step of 0 leaves the value as
    // it is.
    const struct {
        double value, step, rounded;
    } cases[] = {
        {12.6, 1, 13},      {2.5, 1, 2},          {3.5, 1, 4},         {1000.5, 1, 1000},    {-3.3, 1, -3},
        {7, 2, 8},          {12.6, 2, 12},        {-3.3, 2, -4},       {199.49999, 2, 200},  {0.255, 0.01, 0.26},
        {0.125, 0.01, 0.12}, {0.015, 0.01, 0.02}, {0.005, 0.01, 0},    {0.33333333, 0.01, 0.33},
        {0.255, 0.1, 0.3},  {199.49999, 0.1, 199.5}, {0.33333333, 0.001, 0.333}, {0.123456, 0, 0.123456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " step " + std::to_string(c.step));
        // DOUBLE_EQ allows a few units of rounding, needed because 0.26 and 0.333 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(round_to_step(c.value, c.step), c.rounded);
    }
}

TEST(Setup_Fields, ShownValuesComeIntoRangeBeforeTheyAreStored)
{
    // The last three members are the low end, the high end and the step. The first divides the
    // shown value into the stored one: with 1000, a shown 50 ms is stored as 0.05 s.
    const Number_Spec sleep{1, 0, 60, 1};
    const Number_Spec antialiasing{1, 0, 16, 2};
    const Number_Spec milliseconds{1000, 1, 200, 1};
    const Number_Spec volume{1, 0, 1, 0.01};
    const struct {
        const char* name;
        Number_Spec spec;
        double shown, in_range, stored;
    } cases[] = {
        {"inside", sleep, 17, 17, 17},
        {"to the step", sleep, 12.6, 13, 13},
        {"above", sleep, 1e12, 60, 60},
        {"below", sleep, -5, 0, 0},
        {"not a number", sleep, not_a_number, 0, 0},
        {"odd to an even step", antialiasing, 7, 8, 8},
        {"ms to seconds", milliseconds, 50, 50, 0.05},
        {"ms above", milliseconds, 1e12, 200, 0.2},
        {"ms not a number is the low end", milliseconds, not_a_number, 1, 0.001},
        {"hundredths", volume, 0.256, 0.26, 0.26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(shown_in_range(c.spec, c.shown), c.in_range);
        EXPECT_DOUBLE_EQ(stored_from_shown(c.spec, c.shown), c.stored);
    }
    // Back: shown in the widget's unit; a stored value that is not a number shows as 0.
    EXPECT_NEAR(shown_from_stored(milliseconds, 0.2f), 200, 1e-4);
    EXPECT_EQ(shown_from_stored(sleep, 33), 33);
    EXPECT_EQ(shown_from_stored(milliseconds, not_a_number), 0);
}

TEST(Setup_Fields, TextsAreCutToTheirFieldsInLatin1)
{
    const struct {
        const char* name;
        std::string typed;
        std::string stored; // Latin-1
    } cases[] = {
        {"short", "Ann", "Ann"},
        {"cut to 15", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
        {"Latin-1", "J\xC3\xBCrgen", "J\xFCrgen"},
        {"beyond Latin-1 dropped", "\xE2\x82\xAC" "abc", "abc"},
        {"line breaks kept", "a\nb", "a\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sixteen bytes hold at most 15 characters and a terminator, so "cut to 15" keeps A to O.
        char field[16];
        // Filling the field with 'x' first makes any byte that store_text leaves unwritten show up
        // in the zero check below.
        std::memset(field, 'x', sizeof field);
        store_text(field, sizeof field, c.typed.c_str());
        EXPECT_EQ(std::string(field), c.stored);
        // Every byte after the stored text must be zero, not just a single terminator.
        for (size_t i = c.stored.size(); i < sizeof field; ++i)
            EXPECT_EQ(field[i], '\0') << "byte " << i;
    }
    EXPECT_EQ(shown_text("J\xFCrgen", 16), "J\xC3\xBCrgen");
    // The size bounds the read: a field filled to its end with no zero still yields only its two
    // bytes.
    EXPECT_EQ(shown_text("abcd", 2), "ab") << "a full field without its zero";
    // Each Latin-1 byte from 0x80 up becomes two UTF-8 bytes.
    EXPECT_EQ(latin1_to_utf8("\xB0\xD7"), "\xC2\xB0\xC3\x97");
}

TEST(Setup_Fields, TextFieldsOfTheProfile)
{
    Settings_Fixture f;
    Player_Profile& p = f.settings->current_profile();
    const Text_Field email = text_of<&Profile_online::email>();
    EXPECT_EQ(email.size, 151u);
    EXPECT_EQ(email.place(p), p.online.email);
    const Text_Field greetings = text_of<&Profile_online::greetings>();
    EXPECT_EQ(greetings.size, 1024u);
    // The offset is taken between byte pointers, so 512 is the greetings field's byte position
    // inside Player_Profile.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(greetings.place(p)) - reinterpret_cast<const uint8_t*>(&p), 512);
}

TEST(Setup_Fields, ThePasswordIsKeptAsItsDigestOrNothing)
{
    char digest[33];
    std::memset(digest, 'x', sizeof digest);
    // The 33 bytes hold 32 hex digits and a terminator.
    store_password(digest, "secret");
    EXPECT_EQ(std::string(digest), Md5::hex_digest("secret"));
    store_password(digest, "");
    // An empty password clears all 33 bytes, including the 'x' bytes written before.
    EXPECT_EQ(std::string(digest, sizeof digest), std::string(33, '\0'));
}

TEST(Setup_Fields, Rules)
{
    const struct {
        int32_t echoes;
        float decay;
    } echoes[] = {{0, 1.0f}, {1, 0.5f}, {3, 0.25f}, {10, 1.0f / 11}};
    // Each expected decay equals 1 / (echoes + 1): 0 gives 1, 1 gives 0.5, 3 gives 0.25 and 10
    // gives 1/11.
    for (const auto& c : echoes)
        EXPECT_FLOAT_EQ(echo_decay_for(c.echoes), c.decay) << c.echoes;

    const struct {
        float value;
        uint8_t byte;
    } channels[] = {{-1, 0}, {float(not_a_number), 0}, {0, 0}, {0.5f, 127}, {1, 255}, {2, 255}};
    for (const auto& c : channels)
        EXPECT_EQ(colour_channel(c.value), c.byte) << c.value;

    const struct {
        const char* text;
        int32_t side;
    } sides[] = {{"", 0},       {"abc", 0},  {"010", 10},  {"1e12", 1}, {"99999999999999999999999", 16383},
                 {"-640", 0},   {"+800", 800}, {" 1024px", 1024}};
    for (const auto& c : sides)
        EXPECT_EQ(typed_screen_side(c.text), c.side) << c.text;

    Player_Profile a, b;
    EXPECT_FALSE(display_settings_differ(a, b));
    // ghost_piece changes while the result stays false, showing that only some fields count.
    b.ghost_piece ^= 1;
    EXPECT_FALSE(display_settings_differ(a, b)) << "not a display setting";
    using Change = void (*)(Player_Profile&);
    // Captureless lambdas convert to plain function pointers. Each changes one display field of a
    // fresh default profile, which must then differ from the default a.
    const Change display_changes[] = {
        [](Player_Profile& p) { p.screen_width += 1; },
        [](Player_Profile& p) { p.screen_height += 1; },
        [](Player_Profile& p) { p.full_screen ^= 1; },
        [](Player_Profile& p) { p.antialiasing += 2; },
    };
    for (const Change change : display_changes) {
        Player_Profile c;
        change(c);
        EXPECT_TRUE(display_settings_differ(a, c));
    }
}

// ---- the avatar --------------------------------------------------------------------------

TEST(Avatar_Fit, SizesAndPlaces)
{
    // Pictures are scaled to fit 128 x 128 with their aspect kept, and never enlarged: 300 x 200
    // becomes 128 x 85, since 200 * 128 / 300 = 85.3. 1000 x 5 would give height 0.64, and the
    // expected result is 1.
    const struct {
        int width, height;
        int fitted_width, fitted_height;
    } cases[] = {
        {256, 128, 128, 64}, {128, 256, 64, 128}, {64, 64, 64, 64}, {129, 129, 128, 128},
        {1000, 5, 128, 1},   // the height would be 0
        {1, 1, 1, 1},        {300, 200, 128, 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Image rgb;
        ASSERT_TRUE(rgb.allocate(c.width, c.height, 3));
        std::fill(rgb.pixels.begin(), rgb.pixels.end(), 200);
        // The avatar starts filled with 7, so the expected 0 outside the picture shows that
        // fit_avatar clears the border.
        std::vector<uint8_t> avatar(128 * 128 * 3, 7);
        fit_avatar(rgb, avatar.data());
        // The fitted picture is centred: for 128 x 85, y0 = (128 - 85) / 2 = 21.
        const int x0 = (128 - c.fitted_width) / 2, y0 = (128 - c.fitted_height) / 2;
        int lit = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool inside = x >= x0 && x < x0 + c.fitted_width && y >= y0 && y < y0 + c.fitted_height;
                const uint8_t expected = inside ? 200 : 0;
                lit += inside;
                // Only the green byte of each pixel is checked; the source is 200 in every
                // channel.
                ASSERT_EQ(avatar[(size_t(y) * 128 + size_t(x)) * 3 + 1], expected) << x << "," << y;
            }
        EXPECT_EQ(lit, c.fitted_width * c.fitted_height);
    }
}

TEST(Avatar_Fit, APictureThatDoesNotReadChangesNothing)
{
    Temp_Dir dir;
    // Reports failure for a missing file, or for one whose bytes read back empty.
    const Data_Reader from_disk = [](const std::string& name, std::vector<uint8_t>& bytes) {
        bytes = read_bytes(name);
        return !bytes.empty();
    };
    auto profile = std::make_unique<Player_Profile>();
    // A few bytes that make no whole picture, while the second name does not exist at all.
    write_bytes(dir.file("noise.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    for (const char* name : {"noise.png", "missing.tga"}) {
        SCOPED_TRACE(name);
        const auto before = std::make_unique<Player_Profile>(*profile);
        EXPECT_FALSE(take_avatar_picture(from_disk, dir.file(name), profile->online));
        // The whole profile is compared byte for byte, so a failed take may not touch even part of
        // the avatar.
        EXPECT_EQ(std::memcmp(profile.get(), before.get(), sizeof *profile), 0);
    }
    EXPECT_FALSE(take_avatar_picture(nullptr, dir.file("noise.png"), profile->online)) << "no reader";
}

// ---- music sources -----------------------------------------------------------------------

TEST(Music_Sources, ArchivesAndPlaylists)
{
    Temp_Dir dir;
    const std::string pak = dir.file("songs.pak");
    write_bytes(pak, {1});
    std::string deep = dir.path();
    // Nested 40-character folders are added until the path reaches 300 characters, making
    // long_pak's name too long for the profile's archive field.
    while (deep.size() < 300) {
        deep += "/" + std::string(40, 'd');
        std::filesystem::create_directory(deep);
    }
    const std::string long_pak = deep + "/songs.pak";
    write_bytes(long_pak, {1});

    const struct {
        const char* name;
        std::string file;
        Music_Source result;
        std::string kept; // the profile's archive name afterwards
        bool loaded;
    } cases[] = {
        {"nothing typed", "", Music_Source::none, "music.pak", false},
        {"missing", dir.file("none.pak"), Music_Source::not_found, "music.pak", false},
        {"there", pak, Music_Source::opened, pak, true},
        {"too long to keep, played all the same", long_pak, Music_Source::opened, "music.pak", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = std::make_unique<Player_Profile>();
        ASSERT_STREQ(profile->music_archive, "music.pak");
        // The playlist field is compared too, so an archive name that does not fit may not spill
        // into it.
        const std::string playlist_before(profile->playlist, sizeof profile->playlist);
        Recording_Setup_World world;
        EXPECT_EQ(take_music_archive(c.file, *profile, &world), c.result);
        EXPECT_EQ(std::string(profile->music_archive), c.kept);
        EXPECT_EQ(std::string(profile->playlist, sizeof profile->playlist), playlist_before) << "its neighbour";
        // Only an opened archive is handed to the world, and only once.
        EXPECT_EQ(world.archives.size(), c.loaded ? 1u : 0u);
        // Without a world only the name is kept.
        auto alone = std::make_unique<Player_Profile>();
        EXPECT_EQ(take_music_archive(c.file, *alone, nullptr), c.result);
        EXPECT_EQ(std::string(alone->music_archive), c.kept);
    }

    Recording_Setup_World world;
    const std::string xml = dir.file("list.xml");
    write_text(xml, "<music/>");
    EXPECT_EQ(take_playlist("", &world), Music_Source::none);
    EXPECT_EQ(take_playlist(dir.file("none.xml"), &world), Music_Source::not_found);
    EXPECT_TRUE(world.playlists.empty());
    EXPECT_EQ(take_playlist(xml, &world), Music_Source::opened);
    // A playlist that exists is passed on as given, and only once; without a world it is still
    // reported as opened.
    EXPECT_EQ(world.playlists, std::vector<std::string>{xml});
    EXPECT_EQ(take_playlist(xml, nullptr), Music_Source::opened);
}

TEST(Music_Sources, SongTitles)
{
    Recording_Setup_World world;
    world.song_list = {{"a.ogg", "", "", ""}, {"b.ogg", "AC/DC & Co", "", ""}, {"c.ogg", "", "", ""}};
    // An empty title shows as "no title" while the others pass through unchanged, and there are no
    // titles without a world.
    EXPECT_EQ(song_titles(&world), (std::vector<std::string>{"no title", "AC/DC & Co", "no title"}));
    EXPECT_TRUE(song_titles(nullptr).empty());
}
