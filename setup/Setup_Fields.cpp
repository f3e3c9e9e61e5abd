// The setup windows' values without the toolkit: ranges, steps, units and texts.
#include "setup/Setup_Fields.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "base/Md5.h"
#include "base/Shared_Helpers.h"
#include "platform/Clipboard.h"

// An empty field is never present. A sound-event field is present only while the chosen index lies
// in 0 .. sound_event_count - 1.
bool field_present(const Stored_Field& field, const Edit_Target& target)
{
    return field && (field.part != Field_Part::sound_event ||
                     (target.sound_event >= 0 && target.sound_event < sound_event_count));
}

// For a step of 0.01, the loop tries b = 1 and b = 10, where a rounds to 0, then b = 100, where a
// = 1 matches. 0.256 then becomes rint(25.6) / 100 = 0.26.
double round_to_step(double value, double step)
{
    // The step as a fraction a / b with b a power of ten, so that a step of 0.01 rounds to
    // exact hundredths, as the toolkit's valuators do.
    const double epsilon = 4.66e-10;
    step = std::fabs(step);
    double a = std::rint(step);
    double b = 1;
    // A step that never matches, such as 0, leaves a at 0 once b passes the cap. The value is then
    // returned unrounded.
    while (std::fabs(step - a / b) > epsilon && b <= 0x7fffffff / 10) {
        b *= 10;
        a = std::rint(step * b);
    }
    // std::rint rounds under the default mode, which takes halves to even.
    return a != 0 ? std::rint(value * b / a) * a / b : value;
}

double shown_in_range(const Number_Spec& spec, double shown)
{
    // NaN gives low, so a later conversion to an integer is always defined.
    if (std::isnan(shown))
        return spec.low;
    shown = round_to_step(shown, spec.step);
    // For example, with {1000, 0, 1000, 1}, a shown value of 1500.4 rounds to 1500 and is then
    // capped at 1000.
    return std::fmin(std::fmax(shown, spec.low), spec.high);
}

double stored_from_shown(const Number_Spec& spec, double shown)
{
    // Continuing that example, 1000 shown is stored as 1000 / 1000 = 1 second.
    return shown_in_range(spec, shown) / spec.shown_per_stored;
}

double shown_from_stored(const Number_Spec& spec, double stored)
{
    // A slider set to "not a number" would be left undefined.
    return std::isnan(stored) ? 0.0 : stored * spec.shown_per_stored;
}

std::string latin1_to_utf8(const std::string& latin1)
{
    std::string out;
    for (const char c : latin1) {
        const unsigned char u = static_cast<unsigned char>(c);
        // ASCII bytes stay as they are. Each byte from 0x80 up becomes two bytes, so 0xE9 becomes
        // 0xC3 0xA9.
        if (u < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

void store_text(char* field, size_t size, const char* utf8)
{
    // A null text stores an empty field. At most size - 1 bytes are converted, which leaves room
    // for the terminator.
    set_text_field(field, size, platform::utf8_to_latin1(utf8 ? utf8 : "", size - 1, true).c_str());
}

bool latin1_holds(const std::string& utf8)
{
    // The text fits only if converting it to Latin-1 and back gives exactly the same UTF-8.
    return latin1_to_utf8(platform::utf8_to_latin1(utf8, utf8.size(), true)) == utf8;
}

std::string shown_text(const char* field, size_t size)
{
    // strnlen stops at size, so a field that fills its array without a terminator is still read
    // safely.
    return latin1_to_utf8(std::string(field, strnlen(field, size)));
}

void store_password(char (&digest)[33], const std::string& text)
{
    // The whole digest is cleared first, so an empty text leaves all 33 bytes zero.
    std::memset(digest, 0, sizeof digest);
    if (!text.empty())
        Md5::hex_digest(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), digest);
}

float echo_decay_for(int32_t echoes)
{
    // For example, 0 echoes give 1 and 3 echoes give 0.25.
    return 1.0f / float(echoes + 1);
}

uint8_t colour_channel(float value)
{
    // Also catches NaN, since any comparison with NaN is false.
    if (!(value > 0.0f))
        return 0;
    // For example, 0.5 gives int(127.5) = 127.
    return value >= 1.0f ? 255 : static_cast<uint8_t>(static_cast<int>(value * 255.0f) & 255);
}

bool display_settings_differ(const Player_Profile& a, const Player_Profile& b)
{
    return a.screen_width != b.screen_width || a.screen_height != b.screen_height || a.full_screen != b.full_screen ||
           a.antialiasing != b.antialiasing;
}

int64_t typed_decimal(const std::string& text, int64_t limit)
{
    size_t i = 0;
    // Reading stops at the first character that is not a digit after the sign.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A leading zero is no octal mark; counting stops once past the limit.
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value <= limit)
            value = value * 10 + (text[i] - '0');
    value = value > limit ? limit : value;
    return negative ? -value : value;
}

int32_t typed_screen_side(const std::string& text)
{
    const int64_t side = typed_decimal(text, max_screen_side);
    // A negative side is shown as 0.
    return static_cast<int32_t>(side < 0 ? 0 : side);
}
