#pragma once

#include <cstdint>

// The frame timer: the time step of each frame from the time service.
class FrameTime {
public:
    // The seconds since the previous call. A step above 0.1 s (a stall) or
    // not above 0 (a clock that did not move, or no clock) counts as 1/60 s.
    float Update();

    // Wraps round after 2^32 frames.
    uint32_t GetFrameCount() const { return frameCount; }

private:
    bool started = false;
    float lastTime = 0;
    float deltaTime = 0;
    uint32_t frameCount = 0;
};
