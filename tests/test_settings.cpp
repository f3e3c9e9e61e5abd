// The settings file: its byte layout, defaults, load and save with their failure cases.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <new>

#include <SDL_keysym.h>

#include "base/Player_Notices.h"
#include "settings/Profiles_And_Settings.h"
#include "platform/Files.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Files.h"

namespace {

// Size of the settings file, equal to the block's in-memory size, since the block's raw image is
// what gets written and read.
constexpr size_t block_size = 383500;
constexpr size_t p0 = 4; // file offset of profile 0
// Stride of one profile in the file. Four profiles starting at offset 4 end at 4 + 4 × 95868 =
// 383476, the offset of menu x in the table below.
constexpr size_t profile_size = 95868;

// Copies the block's object image, padding included. write_block writes this image as a file that
// load() accepts, so memory image and file image are the same bytes.
std::vector<uint8_t> bytes_of_block(const Profiles_And_Settings& block)
{
    std::vector<uint8_t> bytes(sizeof block);
    std::memcpy(bytes.data(), &block, sizeof block);
    return bytes;
}

// Builds expected bytes from the value's in-memory representation, the same way the block's fields
// reach the file.
template <class T>
std::vector<uint8_t> le(T value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}
std::vector<uint8_t> u32(uint32_t v) { return le(v); }
std::vector<uint8_t> i32(int32_t v) { return le(v); }
std::vector<uint8_t> i16(int16_t v) { return le(v); }
std::vector<uint8_t> f32(float v) { return le(v); }
// Concatenates four bytes per float; for example, floats({0, 0, 0, 1}) gives 16 bytes, the stride
// of one colour in the table below.
std::vector<uint8_t> floats(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes;
    for (float v : values) {
        const auto b = f32(v);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}
// The text and its terminating zero.
std::vector<uint8_t> text(const std::string& s)
{
    std::vector<uint8_t> bytes(s.begin(), s.end());
    bytes.push_back(0);
    return bytes;
}
// The initializer list converts straight into the vector.
std::vector<uint8_t> u8s(std::initializer_list<uint8_t> values) { return values; }

// One expected slice of the saved file: a label for the trace, its file offset and the exact bytes
// expected there.
struct Field {
    const char* name;
    size_t offset; // in the file
    std::vector<uint8_t> bytes;
};

// Allocates the 383500-byte block on the heap rather than on the stack.
std::unique_ptr<Profiles_And_Settings> new_block()
{
    return std::make_unique<Profiles_And_Settings>();
}

// Writes the block's bytes with an edit applied.
void write_block(const std::string& path, const std::function<void(Profiles_And_Settings&)>& edit)
{
    // Starts from a default block, applies the edit and writes the raw image. This can produce
    // files with values, such as an old version or out-of-range fields, that a save through the
    // block would not write.
    auto block = new_block();
    edit(*block);
    write_bytes(path, bytes_of_block(*block));
}

} // namespace

// Saves a default block and checks selected fields at their file offsets. Offsets inside profile 0
// are written as p0 plus the field's offset within a profile.
TEST(Settings, DefaultFileHoldsEveryFieldAtItsOffset)
{
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat");
    ASSERT_TRUE(new_block()->save(path));
    const std::vector<uint8_t> file = read_bytes(path);
    ASSERT_EQ(file.size(), block_size);

    // Binding sets begin 52116 bytes into a profile and are 1900 bytes apart; each binding is 44
    // bytes, hence the 27 × 44 + 12 for the pause symbol. Set 1 starts at 4 + 52116 + 1900 =
    // 54020.
    const size_t set1 = p0 + 52116 + 1 * 1900; // binding set 1, "Expert"
    const size_t set3 = p0 + 52116 + 3 * 1900; // binding set 3, "Joystick"
    // Profile 3 starts at 4 + 3 × 95868 = 287608; its version and country match profile 0's, so
    // every profile gets the same defaults.
    const size_t p3 = p0 + 3 * profile_size;
    const Field fields[] = {
        {"fresh flag and reserved", 0, u8s({1, 0, 0, 0})},
        {"menu x", 383476, i32(-1)},
        {"menu y", 383480, i32(-1)},
        {"current profile", 383484, i32(0)},
        {"shortcut answer", 383488, i32(-1)},
        {"flag byte and reserved", 383492, u8s({1, 0, 0, 0})},
        {"block version", 383496, u32(20090305)},
        {"profile version", p0 + 0, u32(20090305)},
        {"creation date and stamps", p0 + 4, std::vector<uint8_t>(36, 0)},
        {"country", p0 + 40, text("EA")},
        {"name", p0 + 43, std::vector<uint8_t>(16, 0)},
        {"e-mail", p0 + 59, text("@")},
        {"picture link", p0 + 210, text("http://")},
        {"web site", p0 + 361, text("http://")},
        {"password", p0 + 1536, std::vector<uint8_t>(33, 0)},
        {"avatar flag and first pixel", p0 + 1569, std::vector<uint8_t>(7, 0)},
        {"console and reserved", p0 + 50725, u8s({0, 0, 0})},
        {"sleep", p0 + 50728, f32(5.0f)},
        {"preset", p0 + 50732, i32(1)},
        {"colour 0", p0 + 50736, floats({0, 0, 0, 1})},
        {"colour 6", p0 + 50736 + 6 * 16, floats({0.5f, 0, 0.5f, 1})},
        {"colour 9", p0 + 50736 + 9 * 16, floats({0.8039216f, 0.49803922f, 0.19607843f, 1})},
        {"colour 12", p0 + 50736 + 12 * 16, floats({1, 0.75686276f, 0.14509805f, 1})},
        {"unread float and gravity", p0 + 50944, floats({0.08f, 9.81f})},
        {"game profile 3 size", p0 + 50952 + 3 * 96, i32(5)},
        {"game profile 3 camera", p0 + 50952 + 3 * 96 + 72, floats({0, 1.0f, 15.0f})},
        {"game profile 8 gravity", p0 + 50952 + 8 * 96 + 60, floats({0, 0, 1})},
        {"current game profile, players", p0 + 52104, i32(0)},
        {"players", p0 + 52108, i32(1)},
        {"grab mouse", p0 + 52112, u8s({0, 0, 0, 0})},
        {"set 1 move left type", set1 + 1, u8s({2})},
        {"set 1 move left symbol", set1 + 12, i32(SDLK_LEFT)},
        {"set 1 move left valid", set1 + 42, u8s({1, 0})},
        {"set 1 pause symbol", set1 + 27 * 44 + 12, i32(SDLK_p)},
        {"set 1 flags", set1 + 1848, u8s({0, 0, 0, 0})},
        {"set 1 timings", set1 + 1852, floats({0.15f, 0.02f, 1080, 35, 0.5f, 0.35f, 0.5f})},
        {"set 1 options", set1 + 1880, u8s({0, 0, 0, 0})},
        {"set 1 limits", set1 + 1884, i32(10)},
        {"set 1 climb", set1 + 1888, i32(4)},
        {"set 1 drop", set1 + 1892, u32(1)},
        {"set 1 soft drop", set1 + 1896, f32(60)},
        {"set 3 move left axis type", set3 + 1, u8s({7})},
        {"set 3 move left direction", set3 + 36, i16(-32767)},
        {"current and second binding set", p0 + 82516, i32(1)},
        {"second binding set", p0 + 82520, i32(8)},
        {"ghost and rotation", p0 + 82524, u8s({1, 0, 0, 0, 1, 0, 0, 0})},
        {"auto-repeat slots", p0 + 82532, std::vector<uint8_t>(48, 0)},
        {"unread words", p0 + 82580, i32(1)},
        {"unread float", p0 + 82596, f32(15.0f)},
        {"sound device", p0 + 82604, text("default")},
        {"unread 1024", p0 + 82732, i32(1024)},
        {"gravity gun flag and three", p0 + 82736, u8s({1, 1, 1, 1})},
        {"volumes", p0 + 82740, floats({1.0f, 0.5f})},
        {"music archive", p0 + 82748, text("music.pak")},
        {"playlist", p0 + 83003, u8s({0})},
        {"preview flags", p0 + 83258, u8s({1, 1, 0, 0})},
        {"sound 0 numbers", p0 + 83264, floats({1, 1, 0, 0, 0})},
        {"sound 0 loops, echoes", p0 + 83264 + 20, std::vector<uint8_t>(20, 0)},
        {"sound 0 file", p0 + 83264 + 40, text("data/wav/move.wav")},
        {"sound 21 file", p0 + 83264 + 21 * 296 + 40, text("data/wav/nato_s.wav")},
        {"sound 41 file", p0 + 83264 + 41 * 296 + 40, text("data/wav/menu_keypress.wav")},
        {"billboards, full screen", p0 + 95696, u8s({1, 0, 0, 0})},
        {"anti-aliasing", p0 + 95700, i32(0)},
        {"effect detail", p0 + 95704, i32(20)},
        {"guide lines", p0 + 95708, i32(2)},
        {"display flags", p0 + 95712, u8s({1, 1, 1, 1, 1, 1, 0, 0})},
        {"block style", p0 + 95720, i32(3)},
        {"unread flag", p0 + 95724, u8s({1, 0, 0, 0})},
        {"unread preset word", p0 + 95728, i32(2)},
        {"textures, border", p0 + 95732, u8s({1, 1, 0, 0})},
        {"bevel", p0 + 95736, f32(0.15f)},
        {"sphere detail", p0 + 95740, i32(20)},
        {"screen size", p0 + 95744, std::vector<uint8_t>(8, 0)},
        {"mipmaps", p0 + 95752, u8s({1, 0, 0, 0})},
        {"reflection", p0 + 95756, i32(0)},
        {"light 0", p0 + 95760, floats({0.1f, 0.1f, 0.1f, 1, 0.4f, 0.4f, 0.4f, 1, 1, 1, 1, 0})},
        {"material", p0 + 95808, floats({0.4f, 0.4f, 0.4f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 20})},
        {"last flags and reserved", p0 + 95860, u8s({1, 1, 0, 1, 0, 0, 0, 0})},
        {"profile 3 version", p3, u32(20090305)},
        {"profile 3 country", p3 + 40, text("EA")},
    };
    // The ASSERT_LE stops a case whose offset runs past the file before the slice is built,
    // instead of reading beyond the vector.
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_LE(f.offset + f.bytes.size(), file.size());
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + f.offset, file.begin() + f.offset + f.bytes.size()), f.bytes);
    }
}

// A profile built over memory filled with 0xAB must equal one built on the heap, so the
// constructor has to write every byte, padding and reserved bytes included. The same bytes must
// also appear in each profile of a new block.
TEST(Settings, DefaultProfilesAreTheSameBytesHoweverMade)
{
    // Memory that held something else before must not show through the reserved bytes.
    alignas(Player_Profile) static uint8_t dirty[sizeof(Player_Profile)];
    std::memset(dirty, 0xAB, sizeof dirty);
    const Player_Profile* on_dirty = new (dirty) Player_Profile();
    const auto on_heap = std::make_unique<Player_Profile>();
    EXPECT_EQ(std::memcmp(on_dirty, on_heap.get(), sizeof(Player_Profile)), 0);

    auto block = new_block();
    for (const Player_Profile& profile : block->profiles)
        EXPECT_EQ(std::memcmp(&profile, on_heap.get(), sizeof(Player_Profile)), 0);
}

// Edits fields in several parts of profile 2 and in the block itself, including a non-ASCII name
// byte and one avatar byte, then checks that save and load reproduce the block exactly.
TEST(Settings, SaveThenLoadRoundTripsByteForByte)
{
    Temp_Dir dir;
    const std::string first = dir.file("first.dat");
    const std::string second = dir.file("second.dat");

    auto edited = new_block();
    Player_Profile& p = edited->profiles[2];
    std::strcpy(p.online.name, "Zo\xEB");
    p.online.avatar_present = 1;
    p.online.avatar[100] = 77;
    p.game_profiles[10].width = 16;
    p.binding_sets[12].bindings[bind_drop] = InputEvent::from_key(SDLK_KP_ENTER);
    p.sounds[5].echoes = 3;
    p.sleep_ms = 12.0f;
    edited->current_profile_index = 2;
    edited->shortcut_answer = 1;
    ASSERT_TRUE(edited->save(first));

    auto loaded = new_block();
    ASSERT_TRUE(loaded->load(first));
    EXPECT_EQ(loaded->fresh, 0);
    // Load sets fresh to 0, so the edited block is given the same value before the two images are
    // compared whole.
    edited->fresh = 0; // the only byte a load changes
    EXPECT_EQ(bytes_of_block(*loaded), bytes_of_block(*edited));

    // The loaded block is saved with the fresh flag 0 and otherwise unchanged.
    ASSERT_TRUE(loaded->save(second));
    std::vector<uint8_t> expected = read_bytes(first);
    // Byte 0 of the file is the fresh flag: 1 in the first save of a new block, 0 in the save
    // after a load.
    expected[0] = 0;
    EXPECT_EQ(read_bytes(second), expected);
    auto again = new_block();
    ASSERT_TRUE(again->load(second));
    EXPECT_EQ(bytes_of_block(*again), bytes_of_block(*loaded));
}

// A file whose size or version signature does not match must be moved to .bad, the block must be
// reset to defaults with fresh set to 1, and one notice must tell the player why.
TEST(Settings, UnusableFilesAreKeptAndReplacedByDefaults)
{
    struct Load_Case {
        const char* name;
        std::function<void(const std::string&)> make; // writes the file
        bool size_message;
        bool version_message;
        const char* reason; // told to the player
    };
    const Load_Case cases[] = {
        {"one byte short", [](const std::string& f) { write_bytes(f, std::vector<uint8_t>(block_size - 1, 0)); },
         true, false, "it holds 383499 bytes, where a settings file has 383500"},
        {"one byte long", [](const std::string& f) { write_bytes(f, std::vector<uint8_t>(block_size + 1, 0)); },
         true, false, "it holds 383501 bytes, where a settings file has 383500"},
        {"empty", [](const std::string& f) { write_bytes(f, {}); }, true, false,
         "it holds 0 bytes, where a settings file has 383500"},
        {"other version",
         [](const std::string& f) { write_block(f, [](Profiles_And_Settings& b) { b.version = 20090304; }); },
         false, true, "its version signature is 20090304, where this version of Quillmarn writes 20090305"},
    };
    // Empties the notice queue first, so each case's check below sees only the notice that case
    // produced.
    take_player_notices();
    const auto defaults = bytes_of_block(*new_block());
    for (const Load_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Dir dir;
        const std::string path = dir.file("quillmarn.dat");
        c.make(path);
        const std::vector<uint8_t> original = read_bytes(path);

        auto block = new_block();
        block->profiles[0].sleep_ms = 33.0f; // an edit in memory that the reset must undo
        Log_Capture log;
        EXPECT_FALSE(block->load(path));
        EXPECT_EQ(bytes_of_block(*block), defaults);
        EXPECT_EQ(block->fresh, 1);

        // Each case must produce exactly one of the two log messages: size cases only the size
        // message, the version case only the version message.
        EXPECT_EQ(log.err.find("\nfilesize of " + path + " differs from needed size of 383500 bytes. Probably "
                               "you have updated to a newer version of Quillmarn. Resetting everything to "
                               "default. Simply re-adjust your settings and restart.") != std::string::npos,
                  c.size_message);
        EXPECT_EQ(log.err.find("\ncurrent Quillmarn version (20090305) differs from version signature in the "
                               "config file (20090304).\nResetting to default values.") != std::string::npos,
                  c.version_message);
        EXPECT_NE(log.out.find("\nProfiles and Settings initialized."), std::string::npos);

        // The old file is kept beside, untouched; the next save writes a new one.
        EXPECT_FALSE(platform::file_exists(path));
        EXPECT_EQ(read_bytes(path + ".bad"), original);
        // The player is told once what happened, where the profiles went, and why.
        EXPECT_EQ(take_player_notices(),
                  std::vector<std::string>{"The settings file " + path + " could not be used: " + c.reason +
                                           ".\nThe profiles in it were set aside as " + path +
                                           ".bad; this run starts with new profiles."});
    }
}

// Each unusable file is kept: a second one goes beside the first, which stays as it was.
TEST(Settings, ASecondDamagedFileDoesNotReplaceTheFirst)
{
    // The first load moves the 1000-byte file to .bad. The second unusable file, with version
    // 20090304, must go to .bad1 and leave .bad as it was.
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat");
    const std::vector<uint8_t> first(1000, 0x5A);
    write_bytes(path, first);
    EXPECT_FALSE(new_block()->load(path));
    write_block(path, [](Profiles_And_Settings& b) { b.version = 20090304; });
    const std::vector<uint8_t> second = read_bytes(path);
    Log_Capture log;
    EXPECT_FALSE(new_block()->load(path));
    EXPECT_NE(log.err.find("\nthe unusable settings file was kept as " + path + ".bad1"), std::string::npos)
        << log.err;
    EXPECT_EQ(read_bytes(path + ".bad"), first);
    EXPECT_EQ(read_bytes(path + ".bad1"), second);
    EXPECT_FALSE(platform::file_exists(path));
}

// With no file, load returns false and sets fresh to 1, but keeps every other value of the block
// and writes nothing to the log.
TEST(Settings, MissingFileKeepsTheBlockSilently)
{
    Temp_Dir dir;
    auto block = new_block();
    block->profiles[1].sleep_ms = 33.0f;
    block->fresh = 0;
    Log_Capture log;
    EXPECT_FALSE(block->load(dir.file("none.dat")));
    EXPECT_EQ(block->profiles[1].sleep_ms, 33.0f);
    EXPECT_EQ(block->fresh, 1);
    EXPECT_EQ(log.out + log.err, "");
}

// Writes a raw block with values out of range and checks that load accepts it, logs one correction
// message and brings each value into range. For example, well width 100000 becomes 50, player
// count 9 becomes 3, anti-aliasing 99 becomes 16, and NaN sleep returns to its default of 5. Texts
// without any NUL are cut to their size minus one.
TEST(Settings, LoadedValuesAreBroughtIntoRange)
{
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    write_block(path, [nan](Profiles_And_Settings& b) {
        b.current_profile_index = 7;
        b.shortcut_answer = 5;
        Player_Profile& p = b.profiles[0];
        std::memset(p.online.name, 'A', sizeof p.online.name);
        std::memset(p.online.greetings, 'x', sizeof p.online.greetings);
        std::memset(p.online.country, 'Q', sizeof p.online.country);
        std::memset(p.music_archive, 'm', sizeof p.music_archive);
        p.sleep_ms = nan;
        p.performance_preset = -2;
        p.colors.rgba[3][1] = 4.0f;
        p.current_game_profile_index = -3;
        p.player_count = 9;
        p.current_binding_set_index = 99;
        p.second_binding_set_index = -1;
        p.multi_player_layouts[1] = 200;
        p.multi_player_layouts[2] = 16;
        p.rotation_system = 7;
        p.auto_repeat[2].timer = 3.0f;
        p.music_volume = -1.0f;
        p.antialiasing = 99;
        p.guide_lines = 7;
        p.screen_width = -5;
        p.screen_height = 16384; // the least side that no window can have
        Game_Profile& g = p.game_profiles[2];
        g.width = 100000;
        g.depth = 0;
        g.goal = 77;
        g.environment = -1;
        g.colors = 200;
        g.stride_length = -5;
        g.camera_position[1] = std::numeric_limits<float>::infinity();
        Binding_Set& s = p.binding_sets[0];
        s.drop_behaviour = 9;
        s.climb_limit = 100;
        s.bindings[0].latch = 1;
        s.auto_shift_delay = 5.0f;
        s.movement_speed = nan;
        Sound_Event& e = p.sounds[3];
        e.buffer = 1234;
        e.gain = 7.0f;
        e.pitch = 0.0f;
        e.echoes = 50;
        std::memset(e.wav_name, 'z', sizeof e.wav_name);
        // Profile 3 and profile 1 are edited too, so the checks cover profiles other than profile
        // 0. A screen width of 16383 must survive while a height of 16384 is reset to 0.
        b.profiles[3].current_game_profile_index = 12;
        b.profiles[1].screen_width = 16383;
    });

    auto block = new_block();
    Log_Capture log;
    ASSERT_TRUE(block->load(path));
    EXPECT_NE(log.err.find("values out of range in " + path + " were corrected."), std::string::npos);

    const Player_Profile& p = block->profiles[0];
    const Game_Profile& g = p.game_profiles[2];
    const Binding_Set& s = p.binding_sets[0];
    const Sound_Event& e = p.sounds[3];
    struct Expect {
        const char* name;
        // Stored as doubles so that int and float fields share one table. Each float converts to
        // double exactly, so EXPECT_EQ compares exact values.
        double value;
        double expected;
    };
    const Expect expects[] = {
        {"current profile", double(block->current_profile_index), 0},
        {"shortcut answer", double(block->shortcut_answer), -1},
        {"name length", double(std::strlen(p.online.name)), 15},
        {"greetings length", double(std::strlen(p.online.greetings)), 1023},
        {"country length", double(std::strlen(p.online.country)), 2},
        {"music archive length", double(std::strlen(p.music_archive)), 254},
        {"sleep", p.sleep_ms, 5.0},
        {"preset", double(p.performance_preset), 1},
        {"colour", p.colors.rgba[3][1], 1.0},
        {"current game profile", double(p.current_game_profile_index), 0},
        {"players", double(p.player_count), 3},
        {"current binding set", double(p.current_binding_set_index), 1},
        {"second binding set", double(p.second_binding_set_index), 8},
        {"second player's row of several: the default", double(p.multi_player_layouts[1]), 0},
        {"third player's row of several: the last set, kept", double(p.multi_player_layouts[2]), 16},
        {"rotation system", double(p.rotation_system), 1},
        {"auto-repeat timer", p.auto_repeat[2].timer, 0},
        {"music volume", p.music_volume, 0},
        {"anti-aliasing", double(p.antialiasing), 16},
        {"guide lines", double(p.guide_lines), 2},
        {"screen width", double(p.screen_width), 0},
        {"screen height", double(p.screen_height), 0},
        {"well width", double(g.width), 50},
        {"well depth", double(g.depth), 1},
        {"goal", double(g.goal), 1},
        {"environment", double(g.environment), 2},
        {"colours", double(g.colors), 7},
        {"stride", double(g.stride_length), 0},
        {"camera y", g.camera_position[1], 1.8f},
        {"drop behaviour", double(s.drop_behaviour), 0},
        {"climb limit", double(s.climb_limit), 4},
        {"latch", double(s.bindings[0].latch), 0},
        {"auto-shift delay", s.auto_shift_delay, 0.2f},
        {"movement speed", s.movement_speed, 15},
        {"sound buffer", double(e.buffer), 0},
        {"sound gain", e.gain, 1},
        {"sound pitch", e.pitch, 1},
        {"echoes", double(e.echoes), 10},
        {"wav name length", double(std::strlen(e.wav_name)), 255},
        {"profile 3 game profile", double(block->profiles[3].current_game_profile_index), 0},
    };
    for (const Expect& x : expects) {
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.value, x.expected);
    }
    // Values in range stay as they were.
    EXPECT_EQ(g.height, 20);
    EXPECT_EQ(p.binding_sets[1].auto_shift_repeat, 0.02f);
    EXPECT_STREQ(p.sounds[4].wav_name, "data/wav/jump1_jap.wav");
    EXPECT_EQ(block->profiles[1].screen_width, 16383);
}

// The run goes on with defaults and no save writes over the file: every profile in it stays.
TEST(Settings, AnUnreadableFileIsNeverWrittenOver)
{
    // Profile 2 carries a non-default value, so a save over the file would show as changed bytes.
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat");
    write_block(path, [](Profiles_And_Settings& b) { b.profiles[2].sleep_ms = 33.0f; });
    const std::vector<uint8_t> original = read_bytes(path);
    {
        Unreadable_For_This_Run unreadable(dir.path(), path);
        // Stops the test if the file is still readable, since load would then succeed and the
        // checks below would prove nothing.
        ASSERT_FALSE(platform::file_readable(path)) << "the file can be read: the test shows nothing";
        auto block = new_block();
        Log_Capture log;
        EXPECT_FALSE(block->load(path));
        EXPECT_EQ(block->profiles[2].sleep_ms, new_block()->profiles[2].sleep_ms) << "defaults";
        block->profiles[0].sleep_ms = 5.0f; // an edit of this run
        // Both the first and a later save must refuse to write. The edit made during this run must
        // not cause a save over the stored profiles.
        EXPECT_FALSE(block->save(path));
        EXPECT_FALSE(block->save(path)) << "nor at a later save";
        EXPECT_NE(log.err.find("\ncould not open and load " + path), std::string::npos) << log.err;
        EXPECT_NE(log.err.find("\n" + path + " is left as it is: this run does not save the settings"),
                  std::string::npos)
            << log.err;
        EXPECT_NE(log.err.find("\nprofiles not saved to " + path + ": it could not be read (Permission denied)"),
                  std::string::npos)
            << log.err;
        EXPECT_EQ(log.out.find("profiles saved"), std::string::npos);
    }
    // After the scope ends, the file must still hold exactly its original bytes, and nothing may
    // have been moved to .bad.
    EXPECT_EQ(read_bytes(path), original);
    EXPECT_FALSE(platform::file_exists(path + ".bad")) << "nothing was moved aside";
}

TEST(Settings, SaveIsAtomicAndPrivate)
{
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat");
    write_text(path, "old contents");
    // The old file is world-readable. After the save the mode must be 0600, so the mode comes from
    // the save and is not kept from the old file.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    auto block = new_block();
    Log_Capture log;
    ASSERT_TRUE(block->save(path));
    EXPECT_EQ(read_bytes(path).size(), block_size);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(log.out.find("\nsize of profiles:383500"), std::string::npos);
    EXPECT_NE(log.out.find("\nprofiles saved to " + path), std::string::npos);
}

// Two ways a save fails: a missing folder stops it before any data is written, and a non-empty
// folder at the target makes the final rename fail after the data is written.
TEST(Settings, FailedSaveLeavesNothingBehind)
{
    Temp_Dir dir;
    struct Save_Case {
        const char* name;
        std::string path;
    };
    // A folder in the way: the rename fails after the data was written.
    const std::string folder = dir.file("in_the_way.dat");
    write_text(folder + "/keep.txt", "keep");
    const Save_Case cases[] = {
        {"missing folder", dir.file("missing/quillmarn.dat")},
        {"folder in the way", folder},
    };
    auto block = new_block();
    for (const Save_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        EXPECT_FALSE(block->save(c.path));
        EXPECT_NE(log.err.find("\ncould NOT save profiles to " + c.path), std::string::npos);
        EXPECT_EQ(log.out.find("profiles saved"), std::string::npos);
    }
    // The folder in the way and its file must survive the failed rename.
    EXPECT_EQ(read_bytes(folder + "/keep.txt"), bytes_of("keep"));
    // Only the folder remains: no temporary file.
    int entries = 0;
    // The count must be exactly 1, the folder in the way. Any temporary file left by either failed
    // save, or a created missing folder, would raise the count.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(Settings, GlobalBlockIsBuiltWithDefaults)
{
    // profiles_and_settings() must return the same object on every call. Its current profile is
    // the one at current_profile_index, and that profile's current binding set is set 1, matching
    // the 1 stored at offset 82516.
    Profiles_And_Settings& block = profiles_and_settings();
    EXPECT_EQ(&block, &profiles_and_settings());
    EXPECT_EQ(block.version, 20090305u);
    EXPECT_EQ(&block.current_profile(), &block.profiles[block.current_profile_index]);
    EXPECT_EQ(&block.current_profile().current_binding_set(), &block.current_profile().binding_sets[1]);
}
