// Text, path and rounding helpers.
#include "base/Shared_Helpers.h"

#include <cmath>
#include <cstring>

#include "platform/Files.h"

std::string zero_pad2(std::string text)
{
    // The bound is taken against the growing text, so "" gets a single "0".
    for (int k = 0; k < 2 - static_cast<int>(text.size()); ++k)
        text.insert(text.begin(), '0');
    return text;
}

std::string file_extension(const std::string& path)
{
    // A dot at index 0, as in ".profile", counts as no extension.
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return "";
    const std::string tail = path.substr(dot + 1);
    // For "dir.v2/readme" the tail is "v2/readme"; the slash shows the dot belongs to a directory
    // name, so the result is empty.
    if (tail.find_first_of("/\\") != std::string::npos)
        return "";
    return tail;
}

bool file_opens(const std::string& file_name)
{
    return platform::file_readable(file_name);
}

bool read_file_to_vector(const std::string& file_name, std::vector<uint8_t>& bytes)
{
    return platform::read_file(file_name, bytes);
}

void set_text_field(char* field, size_t size, const char* text)
{
    if (size == 0)
        return;
    // Zeroing first leaves no stale bytes after the copied text; with size 4 and "hello" the loop
    // stops at n = 3, storing "hel" followed by a zero.
    std::memset(field, 0, size);
    if (!text)
        return;
    size_t n = 0;
    while (n + 1 < size && text[n] != '\0')
        ++n;
    std::memcpy(field, text, n);
}

std::string to_lower_ascii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

float round_half_up(float x)
{
    // Halves round upward even below zero: -2.5 gives floor(-2.0) = -2, where std::round gives -3.
    return std::floor(x + 0.5f);
}

double round_half_up(double x)
{
    return std::floor(x + 0.5);
}

Vec3 round_vec3(const Vec3& v)
{
    return {round_half_up(v.x), round_half_up(v.y), round_half_up(v.z)};
}

float clampf(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

Vec3 normalize(const Vec3& v)
{
    const float len = v.length();
    // Only an exact zero length is returned as is; dividing it would give NaN components.
    if (len == 0.0f)
        return v;
    return v / len;
}

std::string without_control_bytes(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Keeps bytes 0x20..0x7E and 0xA0..0xFF; each byte is judged alone, with no decoding of
        // multi-byte text.
        if (b >= 0x20 && !(b >= 0x7F && b < 0xA0))
            out += c;
    }
    return out;
}

std::string html_escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}
