// Calendar time on the C library's time, localtime_r and mktime.
#include "platform/Calendar.h"

#include <time.h>

namespace platform {

bool wall_clock_seconds(int64_t& seconds)
{
    const time_t now = time(nullptr);
    // A failed time() call returns (time_t)-1; `seconds` then keeps its old value.
    if (now == static_cast<time_t>(-1))
        return false;
    seconds = static_cast<int64_t>(now);
    return true;
}

bool local_date(int64_t seconds, Local_Date& date)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm parts {};
    // localtime_r fills this local struct instead of a shared static one, so calls from other
    // threads cannot overwrite it. On failure `date` stays unchanged.
    if (!localtime_r(&t, &parts))
        return false;
    // struct tm counts years from 1900 and months from 0. For example, tm_year 109 and tm_mon 2
    // become 2009 and 3.
    date = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
    return true;
}

bool local_date_to_seconds(const Local_Date& date, int64_t& seconds)
{
    struct tm parts {};
    parts.tm_year = date.year - 1900;
    parts.tm_mon = date.month - 1;
    parts.tm_mday = date.day;
    parts.tm_hour = date.hour;
    parts.tm_min = date.minute;
    parts.tm_sec = date.second;
    parts.tm_isdst = -1; // let the C library decide whether summer time applies
    // mktime normalises fields that are out of range instead of rejecting them. For example, month
    // 13 of 2009 becomes January 2010.
    const time_t t = mktime(&parts);
    if (t == static_cast<time_t>(-1))
        return false;
    seconds = static_cast<int64_t>(t);
    return true;
}

} // namespace platform
