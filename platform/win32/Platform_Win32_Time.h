#pragma once

#include "platform/Platform_Time.h"

// The clock on Windows: the high-resolution performance counter, and the
// system's calendar time.
class Platform_Win32_Time : public Platform_Time {
public:
    Platform_Win32_Time();

    float GetTime() override;
    DateTime GetDateTime(bool utc) override;

private:
    double frequency_;  // counter ticks per second
    double startCount_; // the counter when the service was created
};
