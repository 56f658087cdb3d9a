#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include "platform/posix/Platform_Posix_Time.h"

namespace {

TEST(PlatformPosixTime, StartsNearZeroAndNeverGoesBack)
{
    Platform_Posix_Time clock;
    float previous = clock.GetTime();
    EXPECT_GE(previous, 0.0f);
    EXPECT_LT(previous, 0.05f);

    timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    float afterPause = clock.GetTime();
    EXPECT_GE(afterPause, 0.02f);
    EXPECT_LT(afterPause, 2.0f);

    previous = afterPause;
    for (int i = 0; i < 100000; ++i) {
        float now = clock.GetTime();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

// Compared with the C library's own reading of the same second; read again
// when the second turned over in between. A zone of its own, half an hour
// off, keeps local time apart from UTC on a machine that runs on UTC.
TEST(PlatformPosixTime, DateMatchesTheCLibrary)
{
    setenv("TZ", "QBB-5:30", 1);
    tzset();
    Platform_Posix_Time clock;
    for (bool utc : {true, false}) {
        SCOPED_TRACE(utc ? "UTC" : "local");
        DateTime date;
        tm expected;
        time_t before;
        time_t after;
        do {
            before = time(nullptr);
            date = clock.GetDateTime(utc);
            after = time(nullptr);
        } while (before != after);
        ASSERT_NE(utc ? gmtime_r(&before, &expected) : localtime_r(&before, &expected), nullptr);
        EXPECT_EQ(date.year, expected.tm_year + 1900);
        EXPECT_EQ(date.month, expected.tm_mon + 1);
        EXPECT_EQ(date.day, expected.tm_mday);
        EXPECT_EQ(date.dayOfWeek, expected.tm_wday);
        EXPECT_EQ(date.hour, expected.tm_hour);
        EXPECT_EQ(date.minute, expected.tm_min);
        EXPECT_EQ(date.second, expected.tm_sec);
    }
}

} // namespace
