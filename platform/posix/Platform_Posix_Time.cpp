#include "platform/posix/Platform_Posix_Time.h"

#include <time.h>

namespace {

// Nanoseconds are exact in a double for the first 104 days of uptime and
// lose at most a few nanoseconds after that.
double ReadCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

} // namespace

Platform_Posix_Time::Platform_Posix_Time()
    : frequency_(1e9)
    , startCount_(ReadCounter())
{ }

float Platform_Posix_Time::GetTime()
{
    return static_cast<float>((ReadCounter() - startCount_) / frequency_);
}

DateTime Platform_Posix_Time::GetDateTime(bool utc)
{
    time_t now = time(nullptr);
    tm parts;
    if (!(utc ? gmtime_r(&now, &parts) : localtime_r(&now, &parts)))
        return DateTime{};
    DateTime date;
    date.year = static_cast<uint16_t>(parts.tm_year + 1900);
    date.month = static_cast<uint8_t>(parts.tm_mon + 1);
    date.day = static_cast<uint8_t>(parts.tm_mday);
    date.dayOfWeek = static_cast<uint8_t>(parts.tm_wday);
    date.hour = static_cast<uint8_t>(parts.tm_hour);
    date.minute = static_cast<uint8_t>(parts.tm_min);
    date.second = static_cast<uint8_t>(parts.tm_sec);
    return date;
}
