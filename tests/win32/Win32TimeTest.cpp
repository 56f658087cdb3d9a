#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/Platform_Win32_Time.h"

namespace {

TEST(Win32Time, CountsSecondsFromItsCreationAndNeverGoesBack)
{
    Platform_Win32_Time time;
    float previous = time.GetTime();
    EXPECT_GE(previous, 0.0f);
    EXPECT_LT(previous, 0.1f);
    for (int i = 0; i < 1000; ++i) {
        const float now = time.GetTime();
        EXPECT_GE(now, previous);
        previous = now;
    }
    Sleep(50);
    EXPECT_GE(time.GetTime() - previous, 0.045f);
}

// The system's calendar, field by field, in UTC and in local time.
TEST(Win32Time, DateIsTheSystemsInUtcOrLocalTime)
{
    Platform_Win32_Time time;
    for (bool utc : {true, false}) {
        SCOPED_TRACE(utc);
        SYSTEMTIME before;
        utc ? GetSystemTime(&before) : GetLocalTime(&before);
        const DateTime date = time.GetDateTime(utc);
        SYSTEMTIME after;
        utc ? GetSystemTime(&after) : GetLocalTime(&after);
        // Read between two readings of the system, which agree but for a tick.
        if (before.wSecond != after.wSecond)
            continue;
        EXPECT_EQ(date.year, after.wYear);
        EXPECT_EQ(date.month, after.wMonth);
        EXPECT_EQ(date.day, after.wDay);
        EXPECT_EQ(date.dayOfWeek, after.wDayOfWeek);
        EXPECT_EQ(date.hour, after.wHour);
        EXPECT_EQ(date.minute, after.wMinute);
        EXPECT_EQ(date.second, after.wSecond);
    }
}

} // namespace
