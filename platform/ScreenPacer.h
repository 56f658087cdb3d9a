#pragma once

#include <cstdint>

// Paces presentation to a display's refresh rate where the system gives no
// vertical-blank wait (a software path, a virtual display), so that the frame
// loop neither burns a core nor runs unevenly. The backend hands over its
// high-resolution counter and its sleep.
class ScreenPacer {
public:
    using Counter = uint64_t (*)();
    using Sleep = void (*)(uint32_t milliseconds);

    static constexpr int kDefaultRefreshRate = 60;

    // refreshRate 0 or less: the default rate. A pacer that is not enabled
    // never waits.
    ScreenPacer(bool enabled, int refreshRate, uint64_t frequency, Counter counter, Sleep sleep);

    // Returns when the next frame is due: sleeps most of the way, then spins
    // the last stretch, which a sleep would overshoot. A frame that is already
    // late does not wait, and the frames after it are not hurried to catch up.
    void Wait();

    // The refresh rate the pacer keeps to, in hertz.
    int GetRefreshRate() const { return refreshRate_; }

private:
    bool enabled_;
    int refreshRate_;
    uint64_t frequency_;
    uint64_t period_;
    uint64_t due_; // when the next frame may be shown; 0 before the first
    Counter counter_;
    Sleep sleep_;
};
