#pragma once

#include "platform/Platform_Time.h"

// The clock on POSIX systems: the monotonic clock, counted in nanoseconds.
class Platform_Posix_Time : public Platform_Time {
public:
    Platform_Posix_Time();

    float GetTime() override;
    DateTime GetDateTime(bool utc) override;

private:
    double frequency_;  // counter ticks per second
    double startCount_; // the counter when the service was created
};
