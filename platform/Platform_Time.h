#pragma once

#include "platform/DateTime.h"

// The clock.
class Platform_Time {
public:
    virtual ~Platform_Time() = default;

    // Seconds since the service was created: monotonic and high-resolution,
    // computed in double precision and rounded to float only at the end.
    virtual float GetTime() = 0;

    // The calendar date and time, in UTC or in local time.
    virtual DateTime GetDateTime(bool utc) = 0;
};
