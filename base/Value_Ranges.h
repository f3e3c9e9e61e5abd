#pragma once
// Brings values read from the settings file into their allowed ranges and counts the changes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The largest well extent per axis: the scratch grids of the pieces are 50 cells per side.
constexpr int32_t max_well_extent = 50;

class Value_Ranges {
public:
    // low..high, a value outside becomes the nearer end.
    void clamp(int32_t& value, int32_t low, int32_t high)
    {
        if (value < low)
            set(value, low);
        else if (value > high)
            set(value, high);
    }

    // low..high for a float; NaN becomes the fallback.
    void clamp(float& value, float low, float high, float fallback)
    {
        if (std::isnan(value))
            set(value, fallback);
        else if (value < low)
            set(value, low);
        else if (value > high)
            set(value, high);
    }

    // An index into a list of `count` entries; any other value becomes the fallback.
    template <class T>
    void index(T& value, T count, T fallback)
    {
        bool inside = value < count;
        if constexpr (std::is_signed_v<T>)
            inside = inside && value >= 0;
        if (!inside)
            set(value, fallback);
    }

    // A float that must be finite.
    void finite(float& value, float fallback)
    {
        if (!std::isfinite(value))
            set(value, fallback);
    }

    // A text array that must end in a zero byte.
    template <size_t N>
    void terminate(char (&text)[N])
    {
        if (text[N - 1] != '\0')
            set(text[N - 1], '\0');
    }

    template <class T>
    void set(T& target, T value)
    {
        if (!(target == value)) {
            target = value;
            ++changes_;
        }
    }

    int changes() const { return changes_; }

private:
    int changes_ = 0;
};
