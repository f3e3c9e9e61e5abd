#pragma once
// Calendar time: the current wall-clock time and local dates.

#include <cstdint>

namespace platform {

struct Local_Date {
    int32_t year;   // e.g. 2009
    int32_t month;  // 1 to 12
    int32_t day;    // 1 to 31
    int32_t hour;
    int32_t minute;
    int32_t second;
};

// Seconds since 1970-01-01 00:00:00 UTC; false when the system cannot tell.
bool wall_clock_seconds(int64_t& seconds);

// The local date and time of a wall-clock reading; false when it cannot be converted.
bool local_date(int64_t seconds, Local_Date& date);

// The wall-clock reading of a local date and time; false when it cannot be converted.
bool local_date_to_seconds(const Local_Date& date, int64_t& seconds);

} // namespace platform
