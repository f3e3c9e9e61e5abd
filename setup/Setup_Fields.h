#pragma once
// The values of the setup windows without the toolkit: where each value lives in the settings
// block, how a value as a widget shows it becomes the stored one (range, step, unit) and back,
// texts between the toolkit's UTF-8 and the game's Latin-1, and the rules that tie values
// together. The windows' tables (setup/Widget_Rows.h) pair these with their widgets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "settings/Profiles_And_Settings.h"

// When a widget's value is stored.
enum class Apply {
    on_change,  // at every change: each step of a drag, each keystroke
    on_release, // when the mouse button is let go, or the focus leaves a text that changed
    on_enter,   // on the Enter key, or when the focus leaves a text that changed
};

// The record of the block that holds a value.
enum class Field_Part { block, profile, game_profile, binding_set, sound_event };

// What the windows edit: the block's current profile (with its current game profile and
// binding set) and the sound event chosen in the "sound file" choice (-1: none).
struct Edit_Target {
    Profiles_And_Settings& settings;
    int sound_event = -1;
};

// A stored number or flag and the way to it. A one-byte field is a flag and reads as 0 or 1.
struct Stored_Field {
    Field_Part part = Field_Part::profile;
    double (*read)(const Edit_Target&) = nullptr;
    void (*write)(Edit_Target&, double) = nullptr;

    explicit operator bool() const { return read != nullptr; }
};

// True when the target has the field's record: a sound event's only while one is chosen.
bool field_present(const Stored_Field& field, const Edit_Target& target);

// How a widget shows a number: shown = stored x shown_per_stored, from low to high, in steps of
// `step` (0: any value).
struct Number_Spec {
    double shown_per_stored = 1;
    double low = 0;
    double high = 1;
    double step = 0;
};

// The value rounded to the step as the toolkit's valuators round (the step taken as a fraction
// with a power of ten below it, halves to even).
double round_to_step(double value, double step);
// A shown value as the widget can hold it: not a number gives the low end; rounded to the step;
// brought into the range. Converting it to an integer is always defined.
double shown_in_range(const Number_Spec& spec, double shown);
// The stored value of a shown one: in range, then in the stored unit.
double stored_from_shown(const Number_Spec& spec, double shown);
// The shown value of a stored one; a stored value that is not a number shows as 0.
double shown_from_stored(const Number_Spec& spec, double stored);

// A zero-terminated text field of the profile, and its size in bytes.
struct Text_Field {
    char* (*place)(Player_Profile&) = nullptr;
    size_t size = 0;

    explicit operator bool() const { return place != nullptr; }
};

// The game's Latin-1 text as the toolkit shows it (UTF-8); the way back is
// platform::utf8_to_latin1, which never splits a character.
std::string latin1_to_utf8(const std::string& latin1);
// A widget's text into a zero-terminated Latin-1 field, cut to the field's size (line breaks kept).
void store_text(char* field, size_t size, const char* utf8);
// True when the Latin-1 field can hold every character of the widget's text (line breaks kept):
// no character beyond Latin-1, no control character, no broken UTF-8.
bool latin1_holds(const std::string& utf8);
// A zero-terminated Latin-1 field as the widget shows it.
std::string shown_text(const char* field, size_t size);
// The password field: the digest of the whole text as typed; an empty text means no password
// (not the digest of "").
void store_password(char (&digest)[33], const std::string& text);

// The echo decay that goes with a number of echoes: each echo a share 1 / (n + 1) softer.
float echo_decay_for(int32_t echoes);
// A colour channel (0 to 1) as a byte; outside values (and not a number) at the nearer end.
uint8_t colour_channel(float value);

// True when the two profiles differ in a setting that needs a new window or context (screen
// size, full screen, anti-aliasing).
bool display_settings_differ(const Player_Profile& a, const Player_Profile& b);

// A typed whole number read as decimal: leading blanks and a sign allowed, text after the digits
// ignored ("012" is 12, "0x10" is 0, "1e12" is 1), brought into -limit .. limit; 0 when there
// is no number.
int64_t typed_decimal(const std::string& text, int64_t limit);
// A typed screen side: typed_decimal brought into 0 .. max_screen_side.
int32_t typed_screen_side(const std::string& text);

// ---- making fields ----------------------------------------------------------------------------

namespace field_detail {

template <class Member>
struct Member_Of;
template <class Owner, class Value>
struct Member_Of<Value Owner::*> {
    using owner = Owner;
    using value = Value;
};

template <class Owner>
Owner* record_of(const Edit_Target& target)
{
    Profiles_And_Settings& s = target.settings;
    if constexpr (std::is_same_v<Owner, Profiles_And_Settings>) {
        return &s;
    } else if constexpr (std::is_same_v<Owner, Player_Profile>) {
        return &s.current_profile();
    } else if constexpr (std::is_same_v<Owner, Game_Profile>) {
        return &s.current_profile().current_game_profile();
    } else if constexpr (std::is_same_v<Owner, Binding_Set>) {
        return &s.current_profile().current_binding_set();
    } else {
        static_assert(std::is_same_v<Owner, Sound_Event>, "a field of the block, a profile or one of its records");
        const int event = target.sound_event;
        return event >= 0 && event < sound_event_count ? &s.current_profile().sounds[event] : nullptr;
    }
}

template <class Owner>
constexpr Field_Part part_of()
{
    if constexpr (std::is_same_v<Owner, Profiles_And_Settings>)
        return Field_Part::block;
    else if constexpr (std::is_same_v<Owner, Player_Profile>)
        return Field_Part::profile;
    else if constexpr (std::is_same_v<Owner, Game_Profile>)
        return Field_Part::game_profile;
    else if constexpr (std::is_same_v<Owner, Binding_Set>)
        return Field_Part::binding_set;
    else
        return Field_Part::sound_event;
}

} // namespace field_detail

// The field of a member of the block, of the current profile, of its current game profile or
// binding set, or of the chosen sound event: field_of<&Binding_Set::lock_delay>().
template <auto Member>
Stored_Field field_of()
{
    using Of = field_detail::Member_Of<decltype(Member)>;
    using Owner = typename Of::owner;
    using Value = typename Of::value;
    static_assert(std::is_arithmetic_v<Value>, "a number or a flag");
    Stored_Field field;
    field.part = field_detail::part_of<Owner>();
    field.read = [](const Edit_Target& target) {
        const Value value = field_detail::record_of<Owner>(target)->*Member;
        if constexpr (std::is_same_v<Value, uint8_t>)
            return value != 0 ? 1.0 : 0.0;
        else
            return static_cast<double>(value);
    };
    field.write = [](Edit_Target& target, double value) {
        field_detail::record_of<Owner>(target)->*Member = static_cast<Value>(value);
    };
    return field;
}

// The text field of a member of the profile's online part: text_of<&Profile_online::email>().
template <auto Member>
Text_Field text_of()
{
    using Array = typename field_detail::Member_Of<decltype(Member)>::value;
    static_assert(std::is_same_v<std::remove_extent_t<Array>, char>, "a text field");
    Text_Field field;
    field.place = [](Player_Profile& profile) -> char* { return profile.online.*Member; };
    field.size = std::extent_v<Array>;
    return field;
}
