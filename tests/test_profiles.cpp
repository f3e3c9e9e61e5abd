// Game profile rules, default keyboard layouts, performance presets, option tables and the
// creation stamp of a player profile.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL_keysym.h>

#include "settings/Default_Settings.h"
#include "input/Default_Bindings.h"
#include "settings/Option_Tables.h"
#include "settings/Player_Profile.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "tests/Log_Capture.h"

// For each mode the profile is first filled with the byte 0x55, so any field that set_defaults
// does not write reads back as 0x55555555 and fails the comparison. The first 15 int32 words are
// then read as raw memory and compared with the row, and the three gravity, camera position and
// camera angle floats are checked one at a time.
TEST(Game_Profiles, DefaultsByMode)
{
    // The words mirror the profile's leading fields in memory order, named by the heading comment
    // below; the rows table needs at least game_mode_count entries, since rows[mode] is read for
    // each mode.
    struct Mode_Row {
        int32_t words[15]; // width ... push limit
        float gravity[3];
        float camera[3];
    };
    // width height depth style goal gravity-style environment set level colours lines stride fuse squares push
    const Mode_Row rows[] = {
        {{10, 20, 1, 0, 1, 0, 2, 0, 0, 0, 1, 0, 0, 1000, 2}, {0, 1, 0}, {0, 1.8f, 23}},
        {{10, 20, 1, 0, 1, 0, 2, 0, 0, 4, 1, 4, 0, 1000, 2}, {0, 1, 0}, {0, 1.8f, 23}},
        {{10, 20, 1, 0, 1, 0, 2, 0, 0, 4, 0, 3, 0, 8, 1}, {0, 1, 0}, {0, 1.8f, 23}},
        {{5, 10, 1, 0, 1, 0, 2, 0, 0, 0, 1, 0, 0, 1000, 2}, {0, 1, 0}, {0, 1.0f, 15}},
        {{10, 20, 1, 0, 2, 0, 0, 2, 0, 5, 1, 5, 0, 1000, 2}, {0, 1, 0}, {0, 1.8f, 23}},
        {{10, 24, 1, 0, 2, 0, 0, 3, 0, 5, 1, 4, 0, 1000, 2}, {0, 1, 0}, {0, 2.5f, 27}},
        {{10, 20, 1, 1, 1, 0, 2, 0, 0, 7, 0, 0, 16, 16, 2}, {0, 1, 0}, {0, 1.8f, 23}},
        {{10, 20, 1, 2, 1, 0, 2, 0, 0, 4, 1, 4, 0, 16, 10}, {0, 1, 0}, {0, 1.8f, 23}},
        {{5, 5, 12, 3, 1, 0, 2, 0, 0, 0, 1, 0, 0, 1000, 2}, {0, 0, 1}, {0, 1.8f, 23}},
        {{13, 20, 1, 0, 1, 0, 2, 4, 0, 5, 1, 5, 0, 1000, 2}, {0, 1, 0}, {0, 3.0f, 30}},
        {{10, 20, 1, 0, 1, 0, 2, 0, 0, 4, 1, 5, 0, 1000, 2}, {0, 1, 0}, {0, 1.8f, 23}},
        {{10, 20, 1, 0, 1, 0, 2, 0, 0, 4, 1, 5, 0, 1000, 2}, {0, 1, 0}, {0, 1.8f, 23}},
    };
    for (int mode = 0; mode < game_mode_count; ++mode) {
        SCOPED_TRACE(mode);
        Game_Profile g;
        // A nonzero fill is used because a skipped field would otherwise match a zero in the table
        // by accident.
        std::memset(&g, 0x55, sizeof g);
        g.set_defaults(mode);
        int32_t words[15];
        // This depends on the 15 fields lying first in Game_Profile, contiguous and 4 bytes each,
        // since 60 raw bytes are copied from the profile's start.
        std::memcpy(words, &g, sizeof words);
        const Mode_Row& row = rows[mode];
        // Comparing vectors rather than single words makes gtest print both whole rows on a
        // mismatch.
        EXPECT_EQ(std::vector<int32_t>(words, words + 15), std::vector<int32_t>(row.words, row.words + 15));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g.gravity_direction[i], row.gravity[i]);
            EXPECT_EQ(g.camera_position[i], row.camera[i]);
            // The angles are 0.0 in every mode, so the rows hold no column for them.
            EXPECT_EQ(g.camera_angles[i], 0.0f);
        }
    }
}

// Each of the first 24 words of a copy of mode 4's defaults has bit 8 flipped in turn. Words 0 to
// 13 must make game_profile_equal false, and words 14 to 23 must leave it true. For example,
// flipping word 3 gives false and flipping word 14 gives true.
TEST(Game_Profiles, EqualityLooksAtTheKeyOnly)
{
    Game_Profile a;
    a.set_defaults(4);
    for (int word = 0; word < 24; ++word) {
        SCOPED_TRACE(word);
        Game_Profile b = a;
        int32_t w;
        // Going through memcpy at byte offset 4 * word reads a word of any field type, float
        // included. The profile must therefore be at least 96 bytes.
        std::memcpy(&w, reinterpret_cast<char*>(&b) + 4 * word, 4);
        // An XOR changes the bits whatever the word held, zero included.
        w ^= 0x100;
        std::memcpy(reinterpret_cast<char*>(&b) + 4 * word, &w, 4);
        EXPECT_EQ(game_profile_equal(a, b), word >= 14);
    }
    // key() must equal the profile's leading bytes byte for byte. Its piece_set is 2 for mode 4,
    // the eighth word of that mode's row in DefaultsByMode.
    const Game_Profile_Key key = a.key();
    EXPECT_EQ(std::memcmp(&key, &a, sizeof key), 0);
    EXPECT_EQ(key.piece_set, 2);
}

namespace {

// One expected binding: for 'k' the code is an SDL key symbol, for 'a' an axis number with a
// signed value, and for 'b' a button number.
struct Bound {
    int index;
    char kind; // 'k' key, 'a' axis, 'b' joystick button
    int32_t code;
    // Only axes use the value; the default of 0 lets key and button entries leave it out.
    int32_t value = 0;
};

// Everything default_bindings writes for one layout apart from the unbound and common entries. The
// fields follow the order of the checks in EveryLayout.
struct Layout_Row {
    std::vector<Bound> bound; // game keys and camera keys that differ from the common ones
    uint32_t drop;
    float repeat, rotation, movement, soft_drop;
    uint8_t auto_push, auto_jump, layout_flag, joysticks_off;
};

// The whole Binding_Set is prefilled with 0x5A before default_bindings runs, so a byte the
// function leaves alone reads 0x5A. A memcmp of two sets built this way therefore agrees on
// unwritten bytes, padding included.
std::unique_ptr<Binding_Set> filled(int layout)
{
    auto set = std::make_unique<Binding_Set>();
    std::memset(set.get(), 0x5A, sizeof *set);
    default_bindings(*set, layout);
    return set;
}

// Key events must carry input_key_down both in the outer type and in key.type, with no modifier.
// Axes must match axis and value, and buttons must be pressed (state 1). Every bound event must be
// valid and unlatched.
void expect_binding(const InputEvent& e, const Bound& b)
{
    if (b.kind == 'k') {
        EXPECT_EQ(e.type, input_key_down);
        EXPECT_EQ(e.key.type, input_key_down);
        EXPECT_EQ(e.key.sym, b.code);
        EXPECT_EQ(e.key.mod, 0);
    } else if (b.kind == 'a') {
        EXPECT_EQ(e.type, input_joy_axis);
        EXPECT_EQ(e.jaxis.axis, b.code);
        EXPECT_EQ(e.jaxis.value, b.value);
    } else {
        EXPECT_EQ(e.type, input_joy_button_down);
        EXPECT_EQ(e.jbutton.button, b.code);
        EXPECT_EQ(e.jbutton.state, 1);
    }
    EXPECT_EQ(e.valid, 1);
    EXPECT_EQ(e.latch, 0);
}

} // namespace

// Each side is clamped on its own, from at least 320 or 240 up to the desktop's side, and the
// return value tells whether anything changed. A 0 side is left alone, yet "0 beside a speck"
// still raises 10 to 240. A 0 x 0 desktop sets no upper bound, so 16383 stays, and a desktop below
// the least size wins: 800 x 600 on 300 x 200 gives 300 x 200.
TEST(Window_Size, KeptWithinTheDesktopAndAtLeast320x240)
{
    struct Case {
        const char* name;
        int32_t width, height, desktop_width, desktop_height;
        int32_t kept_width, kept_height;
        bool changed;
    };
    const Case cases[] = {
        {"within", 800, 600, 1280, 1024, 800, 600, false},
        {"the desktop's size", 1280, 1024, 1280, 1024, 1280, 1024, false},
        {"the least size", 320, 240, 1280, 1024, 320, 240, false},
        {"a speck", 12, 10, 1280, 1024, 320, 240, true},
        {"too large", 4000, 3000, 1280, 1024, 1280, 1024, true},
        {"the largest stored", 16383, 16383, 1920, 1080, 1920, 1080, true},
        {"one side too large", 800, 3000, 1280, 1024, 800, 1024, true},
        {"0 lets the window choose", 0, 0, 1280, 1024, 0, 0, false},
        {"0 beside a speck", 0, 10, 1280, 1024, 0, 240, true},
        {"negative", -5, 600, 1280, 1024, 320, 600, true},
        {"desktop not known", 12, 16383, 0, 0, 320, 16383, true},
        {"a desktop below the least size", 800, 600, 300, 200, 300, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t width = c.width, height = c.height;
        EXPECT_EQ(keep_window_size_within(width, height, c.desktop_width, c.desktop_height), c.changed);
        EXPECT_EQ(width, c.kept_width);
        EXPECT_EQ(height, c.kept_height);
    }
}

// Each binding index gets its expected event from the layout's row when the row lists it.
// Otherwise an index below binding_interface_first must equal InputEvent::unbound() byte for byte,
// and an index from there on must be the common key at i - binding_interface_first. The checks
// after the loop expect the same delays and limits for every layout.
TEST(Default_Bindings, EveryLayout)
{
    const std::vector<Bound> expert = {
        {0, 'k', SDLK_LEFT}, {1, 'k', SDLK_RIGHT}, {5, 'k', SDLK_SPACE}, {6, 'k', SDLK_UP},
        {7, 'k', SDLK_DOWN}, {8, 'k', SDLK_x},     {9, 'k', SDLK_z},     {10, 'k', SDLK_c},
        {12, 'k', SDLK_v},   {14, 'k', SDLK_LCTRL}, {16, 'k', SDLK_LALT}, {17, 'k', SDLK_LSHIFT}};
    const std::vector<Bound> cavelorn = {
        {0, 'k', SDLK_LEFT},  {1, 'k', SDLK_RIGHT}, {4, 'k', SDLK_UP},   {5, 'k', SDLK_DOWN},
        {6, 'k', SDLK_SPACE}, {14, 'k', SDLK_LCTRL}, {16, 'k', SDLK_LALT}, {32, 'k', SDLK_t},
        {33, 'k', SDLK_g},    {34, 'k', SDLK_f},     {35, 'k', SDLK_h}};
    // Takes the first list by value and appends the second, so shared bases such as expert and
    // cavelorn stay unchanged.
    auto with = [](std::vector<Bound> a, const std::vector<Bound>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Bound> joystick_buttons = {
        {8, 'b', 1}, {9, 'b', 0}, {14, 'b', 5}, {18, 'b', 4}, {19, 'b', 6}};
    // The array needs one row per layout. Rows 1 and 2 differ only in joysticks_off, and rows 8
    // and 9 differ only in indices 9 to 13.
    const Layout_Row rows[keyboard_layout_count] = {
        {{{0, 'k', SDLK_LEFT}, {1, 'k', SDLK_RIGHT}, {5, 'k', SDLK_DOWN}, {6, 'k', SDLK_SPACE}, {8, 'k', SDLK_UP},
          {14, 'k', SDLK_LCTRL}, {16, 'k', SDLK_LALT}, {17, 'k', SDLK_LSHIFT}},
         0, 0.06f, 720, 15, 20, 1, 1, 0, 0},
        {expert, 1, 0.02f, 1080, 35, 60, 0, 0, 0, 0},
        {expert, 1, 0.02f, 1080, 35, 60, 0, 0, 0, 1},
        {with({{0, 'a', 0, -32767}, {1, 'a', 0, 32767}, {5, 'a', 1, 32767}, {6, 'a', 1, -32767}}, joystick_buttons),
         0, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {{{0, 'k', SDLK_LEFT}, {1, 'k', SDLK_RIGHT}, {5, 'k', SDLK_DOWN}, {6, 'k', SDLK_RCTRL}, {8, 'k', SDLK_UP},
          {14, 'k', SDLK_SLASH}, {16, 'k', SDLK_RALT}},
         1, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {{{0, 'k', SDLK_a}, {1, 'k', SDLK_d}, {5, 'k', SDLK_s}, {6, 'k', SDLK_LCTRL}, {8, 'k', SDLK_w},
          {14, 'k', SDLK_q}, {16, 'k', SDLK_LSHIFT}},
         1, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {{}, 0, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {{{21, 'k', SDLK_SPACE}}, 0, 0.06f, 720, 15, 40, 0, 0, 1, 0},
        {with(cavelorn, {{8, 'k', SDLK_e}, {9, 'k', SDLK_q}, {10, 'k', SDLK_d}, {11, 'k', SDLK_a},
                         {12, 'k', SDLK_w}, {13, 'k', SDLK_s}}),
         0, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {with(cavelorn, {{8, 'k', SDLK_e}, {9, 'k', SDLK_d}, {10, 'k', SDLK_s}, {11, 'k', SDLK_w},
                         {12, 'k', SDLK_a}, {13, 'k', SDLK_q}}),
         0, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {with({{0, 'a', 0, -32767}, {1, 'a', 0, 32767}, {4, 'a', 1, -32767}, {5, 'a', 1, 32767}}, joystick_buttons),
         0, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {{}, 0, 0.06f, 720, 15, 40, 0, 0, 0, 0},
        {{}, 0, 0.06f, 720, 15, 40, 0, 0, 1, 0},
        {{}, 0, 0.06f, 720, 15, 40, 0, 0, 1, 0},
        {{}, 0, 0.06f, 720, 15, 40, 0, 0, 1, 0},
        {{}, 0, 0.06f, 720, 15, 40, 0, 0, 1, 0},
    };
    // The 20 entries cover indices binding_interface_first to binding_interface_first + 19. A 0
    // here is still expected as a key event with symbol 0.
    const int32_t common_keys[20] = {
        SDLK_LEFT,  SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_RETURN,   SDLK_p,    SDLK_F1, SDLK_F12,       // 22-29
        0,          0,          SDLK_w,  SDLK_s,    SDLK_a,        SDLK_d,    SDLK_PAGEDOWN, SDLK_HOME, // 30-37
        0,          SDLK_PAGEUP, SDLK_END, 0,                                                          // 38-41
    };
    const InputEvent unbound = InputEvent::unbound();
    for (int layout = 0; layout < keyboard_layout_count; ++layout) {
        SCOPED_TRACE(layout);
        const auto set = filled(layout);
        const Layout_Row& row = rows[layout];
        for (int i = 0; i < binding_count; ++i) {
            SCOPED_TRACE(i);
            const Bound* bound = nullptr;
            // If a row lists an index twice, the later entry is the one checked, since the loop
            // keeps the last match.
            for (const Bound& b : row.bound)
                if (b.index == i)
                    bound = &b;
            // A listed index overrides both the unbound and the common expectation, so a layout
            // may rebind an index at or past binding_interface_first.
            if (bound)
                expect_binding(set->bindings[i], *bound);
            else if (i < binding_interface_first)
                EXPECT_EQ(std::memcmp(&set->bindings[i], &unbound, sizeof(InputEvent)), 0);
            else
                expect_binding(set->bindings[i], {i, 'k', common_keys[i - binding_interface_first]});
        }
        // Floats are compared exactly, so a default computed rather than assigned could fail here.
        EXPECT_EQ(set->drop_behaviour, row.drop);
        EXPECT_EQ(set->auto_shift_repeat, row.repeat);
        EXPECT_EQ(set->rotation_speed, row.rotation);
        EXPECT_EQ(set->movement_speed, row.movement);
        EXPECT_EQ(set->soft_drop_speed, row.soft_drop);
        EXPECT_EQ(set->auto_push, row.auto_push);
        EXPECT_EQ(set->auto_jump, row.auto_jump);
        EXPECT_EQ(set->layout_flag, row.layout_flag);
        EXPECT_EQ(set->joysticks_off, row.joysticks_off);
        EXPECT_EQ(set->entry_delay_cancel, 0);
        EXPECT_EQ(set->lock_delay, 0.5f);
        EXPECT_EQ(set->entry_delay, 0.35f);
        EXPECT_EQ(set->line_clear_duration, 0.5f);
        EXPECT_EQ(set->auto_shift_delay, 0.15f);
        EXPECT_EQ(set->push_limit, 10);
        EXPECT_EQ(set->climb_limit, 4);
    }
}

// Indices past the table and negative ones log one line to the captured output. They must also
// give a set byte-identical to layout 1, 0x5A leftovers included.
TEST(Default_Bindings, UndefinedLayoutFallsBackToExpert)
{
    const auto expert = filled(1);
    for (int32_t layout : {16, -1, 1000}) {
        SCOPED_TRACE(layout);
        Log_Capture log;
        const auto set = filled(layout);
        // The line is compared whole, leading newline included, so any other output during the
        // call fails the test.
        EXPECT_EQ(log.out, "\nundefined keyboard profile, falling back to Expert Profile.");
        EXPECT_EQ(std::memcmp(set.get(), expert.get(), sizeof(Binding_Set)), 0);
    }
}

// Both sets start from the same 0x5A fill, so only bytes the two layouts write differently are
// collected.
TEST(Default_Bindings, RelatedLayoutsDifferOnlyWhereTheyShould)
{
    auto differing_bytes = [](int a, int b) {
        const auto x = filled(a);
        const auto y = filled(b);
        std::set<size_t> offsets;
        const auto* p = reinterpret_cast<const uint8_t*>(x.get());
        const auto* q = reinterpret_cast<const uint8_t*>(y.get());
        for (size_t i = 0; i < sizeof(Binding_Set); ++i)
            if (p[i] != q[i])
                offsets.insert(i);
        return offsets;
    };
    // By the rows in EveryLayout, the one differing byte of layouts 1 and 2 is where joysticks_off
    // lies.
    EXPECT_EQ(differing_bytes(1, 2), std::set<size_t>{1849});
    // Layouts 8 and 9 may differ only inside the events at indices 8 to 13, that is offsets from 8
    // * sizeof(InputEvent) up to but not including 14 * sizeof(InputEvent).
    for (size_t offset : differing_bytes(8, 9))
        EXPECT_TRUE(offset >= 8 * sizeof(InputEvent) && offset < 14 * sizeof(InputEvent)) << offset;
}

// Each preset starts from a fresh profile with the same starting values. Every preset must set
// back_face_culling 1, motion_blur 0, draw_previews 1, unread_95715 1 and block_style 3, whatever
// start held.
TEST(Presets, FieldsByPreset)
{
    struct Preset_Row {
        float music;
        int32_t width, height;
        uint8_t mipmaps, flag_95753, flag_95860, billboards, textures, draw_billboards, second_preview, walls,
            skybox;
        int32_t effect_detail, word_95728, reflection, antialiasing;
    };
    // Starting values that no preset writes, to see which fields stay unchanged.
    auto start = [] {
        auto p = std::make_unique<Player_Profile>();
        p->music_volume = 0.7f;
        p->screen_width = 800;
        p->screen_height = 600;
        p->draw_second_preview = 0;
        p->draw_well_walls = 1;
        p->reflection_mode = 1;
        p->antialiasing = 4;
        p->back_face_culling = 0;
        p->motion_blur = 1;
        p->draw_previews = 0;
        p->unread_95715 = 0;
        p->block_style = 1;
        return p;
    };
    // Row index equals the preset. Preset 0 mutes the music and drops to 640 x 480 with every flag
    // off, and preset 3 differs from preset 2 only in reflection 2 and antialiasing 2.
    const Preset_Row rows[] = {
        {0.0f, 640, 480, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 1, 4},
        {0.7f, 800, 600, 1, 0, 1, 1, 1, 1, 1, 1, 1, 20, 2, 1, 4},
        {0.7f, 800, 600, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30, 2, 1, 4},
        {0.7f, 800, 600, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30, 2, 2, 2},
    };
    for (int preset = 0; preset < 4; ++preset) {
        SCOPED_TRACE(preset);
        auto p = start();
        apply_performance_preset(*p, preset);
        const Preset_Row& r = rows[preset];
        EXPECT_EQ(p->performance_preset, preset);
        EXPECT_EQ(p->music_volume, r.music);
        EXPECT_EQ(p->screen_width, r.width);
        EXPECT_EQ(p->screen_height, r.height);
        EXPECT_EQ(p->mipmaps, r.mipmaps);
        EXPECT_EQ(p->unread_95753, r.flag_95753);
        EXPECT_EQ(p->unread_95860, r.flag_95860);
        EXPECT_EQ(p->billboards, r.billboards);
        EXPECT_EQ(p->textures, r.textures);
        EXPECT_EQ(p->draw_billboards, r.draw_billboards);
        EXPECT_EQ(p->draw_second_preview, r.second_preview);
        EXPECT_EQ(p->draw_well_walls, r.walls);
        EXPECT_EQ(p->skybox, r.skybox);
        EXPECT_EQ(p->effect_detail, r.effect_detail);
        EXPECT_EQ(p->unread_95728, r.word_95728);
        EXPECT_EQ(p->reflection_mode, r.reflection);
        EXPECT_EQ(p->antialiasing, r.antialiasing);
        EXPECT_EQ(p->back_face_culling, 1);
        EXPECT_EQ(p->motion_blur, 0);
        EXPECT_EQ(p->draw_previews, 1);
        EXPECT_EQ(p->unread_95715, 1);
        EXPECT_EQ(p->block_style, 3);
    }

    // The buttons' own functions are the same presets.
    void (*const buttons[])(Player_Profile&) = {preset_medium, preset_fast, preset_high_end};
    for (int i = 0; i < 3; ++i) {
        auto by_button = start();
        auto by_index = start();
        buttons[i](*by_button);
        apply_performance_preset(*by_index, i + 1);
        EXPECT_EQ(std::memcmp(by_button.get(), by_index.get(), sizeof(Player_Profile)), 0);
    }
}

TEST(Presets, UnknownPresetIsStoredAndSetsOnlyTheBlockStyle)
{
    auto p = std::make_unique<Player_Profile>();
    p->block_style = 1;
    // The copy is taken before the call, so it shares every byte the call leaves untouched.
    auto expected = std::make_unique<Player_Profile>(*p);
    expected->performance_preset = 7;
    expected->block_style = 3;
    Log_Capture log;
    apply_performance_preset(*p, 7);
    // An unknown preset writes this line to the error stream, not to the output.
    EXPECT_EQ(log.err, "\nwrong init-mode.");
    // Apart from the stored 7 and block_style 3, no byte may change.
    EXPECT_EQ(std::memcmp(p.get(), expected.get(), sizeof(Player_Profile)), 0);
}

TEST(Option_Tables, ListsHoldTheirEntries)
{
    const Option_Tables& t = option_tables();
    // Counts entries whose first character is not NUL; every entry must be a non-null pointer.
    // Tables may hold empty slots: layout_help has 11 named entries, yet index 15 is sampled.
    auto named = [](const auto& list) {
        int n = 0;
        for (const char* s : list)
            n += s[0] != '\0';
        return n;
    };
    struct Count {
        const char* list;
        int named;
        int expected;
    };
    const Count counts[] = {
        {"well widths", named(t.well_width_names), 5},   {"well heights", named(t.well_height_names), 4},
        {"piece sets", named(t.piece_set_help), 5},      {"game keys", named(t.game_key_names), 19},
        {"game key help", named(t.game_key_help), 16},   {"interface keys", named(t.interface_key_names), 8},
        {"camera keys", named(t.camera_key_names), 12},  {"layouts", named(t.layout_names), 16},
        {"layout help", named(t.layout_help), 11},       {"sound events", named(t.sound_event_names), 38},
        {"environments", named(t.environment_help), 7},  {"game modes", named(t.game_mode_help), 12},
        {"goals", named(t.goal_help), 6},                {"gravity styles", named(t.gravity_style_help), 2},
        {"overall styles", named(t.overall_style_names), 4},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(c.named, c.expected);
    }

    struct Sample {
        const char* actual;
        const char* expected;
    };
    // The samples pin exact text, doubled spaces and the byte 0xB0 included, so any edit to a
    // string shows here.
    const Sample samples[] = {
        {t.well_width_names[5], "tiny"},
        {t.well_height_names[3], "extra high"},
        {t.piece_set_names[4], "ASCII-Letters"},
        {t.piece_set_help[0], "Tetrominoes - The 7 classic\nBrenix Pieces."},
        {t.game_key_names[10], "rotate y-axis  cw"},
        {t.game_key_names[20], "rotate z 180\xB0"},
        {t.game_key_help[20], "rotate by 180\xB0."},
        {t.game_key_help[9], "rotate play piece counter - clockwise"},
        {t.interface_key_names[6], "boss key"},
        {t.camera_key_names[7], "pan camera  cw"},
        {t.camera_key_names[11], "roll camera counter-clockwise"},
        {t.layout_names[7], "Single Button (space)"},
        {t.layout_help[3], "Joystick profile:\nShould work with most USB-\nJoysticks and Gamepads."},
        {t.layout_help[15], "custom, user-defined key bindings."},
        {t.sound_event_names[2], "cant move, blocked sound"},
        {t.sound_event_names[41], "menu keypress"},
        {t.environment_names[6], "Flow Mode"},
        {t.environment_help[3], "Cyclo:\n"},
        {t.environment_help[5], "Black Hole:\nYou play on the border of a\nblack hole. no light escapes.."},
        {t.game_mode_names[8], "Cavelorn 3D Brenix"},
        {t.game_mode_help[3], "Description:\nPlay in small 5x10 Arena.\nThis makes it a lot easier\nand more fun as "
                              "compared with\nan 10x20 sized Arena."},
        {t.game_mode_help[11], "Description:\nYour Custom Game Profile.\nEdit your Custom Game Profile\nSettings "
                               "in the Profile Editor."},
        {t.goal_names[0], " 3 minutes"},
        {t.goal_names[4], "Level 999"},
        {t.goal_names[5], "Score = 5000pts"},
        {t.goal_help[3], "Delete 400 Cubes as fast as possible!\nThis is similiar to SPRINT in Handivo Brenix."},
        {t.gravity_style_names[1], "Classic Gravity"},
        {t.overall_style_names[3], "3D-Brenix"},
    };
    for (const Sample& s : samples)
        EXPECT_STREQ(s.actual, s.expected);
    // Only a part of these longer help texts is pinned, through find.
    EXPECT_NE(std::string(t.layout_help[8]).find("with 90\xB0, while other rotations\nare donw with 180\xB0,"),
              std::string::npos);
    EXPECT_NE(std::string(t.environment_help[0]).find("\n\"floating\".\n"), std::string::npos);
    // There are six width values and four height values; every piece set value is 0.
    EXPECT_EQ(std::vector<int32_t>(t.well_width_values.begin(), t.well_width_values.end()),
              (std::vector<int32_t>{7, 10, 13, 16, 20, 6}));
    EXPECT_EQ(std::vector<int32_t>(t.well_height_values.begin(), t.well_height_values.end()),
              (std::vector<int32_t>{14, 20, 26, 32}));
    for (int32_t v : t.piece_set_values)
        EXPECT_EQ(v, 0);
}

// Each of the 42 sound effect paths must lie in data/wav/, end in .wav and be distinct from the
// others.
TEST(Option_Tables, MediaFileNames)
{
    const Media_File_Tables& m = media_file_tables();
    EXPECT_STREQ(m.world_textures[0], "data/textures/grid_texture.tga");
    EXPECT_STREQ(m.world_textures[7], "data/textures/how_to_play_expert.png");
    EXPECT_STREQ(m.music[2], "data/ogg/udssr_anfang.ogg");
    // The unnamed sound events still have their files.
    EXPECT_STREQ(m.sound_effects[21], "data/wav/nato_s.wav");
    EXPECT_STREQ(m.sound_effects[36], "data/wav/applause.wav");
    EXPECT_STREQ(m.sound_effects[37], "data/wav/cheer.wav");
    EXPECT_STREQ(m.sound_effects[38], "data/wav/all_clear.wav");
    std::set<std::string> distinct;
    for (const char* name : m.sound_effects) {
        const std::string s = name;
        // rfind with position 0 only matches at the start, so it works as a starts-with test.
        EXPECT_EQ(s.rfind("data/wav/", 0), 0u) << s;
        EXPECT_EQ(s.substr(s.size() - 4), ".wav") << s;
        distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), 42u);

    // Two calls on a zeroed table must give the same names as the shared table, so a repeated call
    // leaves the same result.
    Media_File_Tables again{};
    init_media_file_names(again);
    init_media_file_names(again);
    for (int i = 0; i < 42; ++i)
        EXPECT_STREQ(again.sound_effects[i], m.sound_effects[i]);
}

// The clocks are injected. ms always returns 4321, and wall_seconds writes `at` through a
// reference, so later changes to `at` reach the next call. Ten seconds past local midnight of
// 2008-01-01 gives 10.0, since the count starts there.
TEST(Profile_Stamp, SecondsSince2008AndCreationDate)
{
    // The clocks handed in: 4321 ms since the start and the wall clock at `at`.
    int64_t at = 0;
    platform::Clocks clocks;
    clocks.ms = [] { return 4321u; };
    clocks.wall_seconds = [&at](int64_t& seconds) {
        seconds = at;
        return true;
    };
    ASSERT_TRUE(platform::local_date_to_seconds({2008, 1, 1, 0, 0, 10}, at));
    EXPECT_EQ(seconds_since_2008(clocks), 10.0);

    int64_t start = 0;
    ASSERT_TRUE(platform::local_date_to_seconds({2008, 1, 1, 0, 0, 0}, start));
    ASSERT_TRUE(platform::local_date_to_seconds({2009, 3, 5, 14, 30, 0}, at));
    auto p = std::make_unique<Player_Profile>();
    {
        Log_Capture log;
        stamp_profile_creation(*p, clocks);
        // The stamp is the difference between the two local dates, cast to uint32, and the log
        // line repeats that same number.
        const uint32_t seconds = static_cast<uint32_t>(at - start);
        EXPECT_EQ(p->online.creation_seconds, seconds);
        EXPECT_EQ(log.out, "\nprofile created " + std::to_string(seconds) +
                               " Seconds since start of epoch 01/01/2008.");
    }
    // creation_clock takes the ms clock, and creation_date takes the local year, month, day, hour
    // and minute of `at`, without seconds.
    EXPECT_EQ(p->online.creation_clock, 4321u);
    EXPECT_EQ(p->online.volume_serial, platform::volume_serial());
    const int32_t date[5] = {p->online.creation_date[0], p->online.creation_date[1], p->online.creation_date[2],
                             p->online.creation_date[3], p->online.creation_date[4]};
    EXPECT_EQ(std::vector<int32_t>(date, date + 5), (std::vector<int32_t>{2009, 3, 5, 14, 30}));

    // A wall clock that cannot tell the time: 0 seconds, with a line saying so.
    clocks.wall_seconds = [](int64_t&) { return false; };
    Log_Capture log;
    EXPECT_EQ(seconds_since_2008(clocks), 0.0);
    EXPECT_NE(log.out.find("Cannot get current time"), std::string::npos);
}
