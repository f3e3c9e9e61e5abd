#pragma once
// Small value helpers: text conversions, date padding, paths, text fields, rounding and vectors.
// None of them throws or logs.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/Vec3.h"

// The value as a default-formatted string stream writes it (floats with six significant digits).
template <class T>
std::string to_string(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads a value from the text; when reading fails the target keeps its value. Returns success.
template <class T>
bool from_string(const std::string& text, T& target)
{
    std::istringstream in(text);
    T value{};
    if (!(in >> value))
        return false;
    target = value;
    return true;
}

// One leading "0" for a text shorter than two characters ("7" -> "07", "" -> "0").
std::string zero_pad2(std::string text);

// The characters after the last "." of the path; empty when a "/" or "\" follows that "." or
// when no "." stands after the first character.
std::string file_extension(const std::string& path);

// True when the file opens for reading.
bool file_opens(const std::string& file_name);

// The whole file in binary; false when it does not open or cannot be read.
bool read_file_to_vector(const std::string& file_name, std::vector<uint8_t>& bytes);

// A fixed text field of a stored record: the whole field zeroed, then at most size - 1
// characters of the text, so that it always ends in a zero byte. A null text leaves it empty.
void set_text_field(char* field, size_t size, const char* text);
template <size_t N>
void set_text_field(char (&field)[N], const char* text)
{
    set_text_field(field, N, text);
}

// ASCII A-Z to a-z; other bytes unchanged.
std::string to_lower_ascii(std::string text);

// floor(x + 0.5): the rounding of the game's random draws and of piece turns.
float round_half_up(float x);
double round_half_up(double x);
Vec3 round_vec3(const Vec3& v);
float clampf(float value, float low, float high);
// The vector divided by its length; a zero vector is returned unchanged.
Vec3 normalize(const Vec3& v);

// The text with "&", "<", ">" and the double quote written as HTML entities, so that it shows as
// text in a page and is never read as markup.
std::string html_escaped(const std::string& text);

// The text without its control bytes (C0, DEL and the C1 range of Latin-1): text from outside
// goes to the log and the screen only so, never carrying a terminal's escape sequences.
std::string without_control_bytes(const std::string& text);
