#pragma once

#include <cstdint>

// One way of showing the screen's picture on Windows. The screen service
// creates one at a time with the window, the full-screen flag, the
// presentation size and the interpolation mode, and moves on to the next
// technology whenever Setup or Present answers false; each failure has been
// written as one line of debugger text by then.
class Platform_Win32_Screen_Technology {
public:
    virtual ~Platform_Win32_Screen_Technology() = default;

    // Acquires the display. Resources acquired before a failure are released
    // by the destructor, which the service runs at once.
    virtual bool Setup() = 0;

    // Shows width x height RGB565 pixels scaled and centred in the
    // presentation area, each channel multiplied by modulateColor, the rest
    // of the area in backgroundColor (or black, where the technology says so).
    virtual bool Present(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                         uint16_t backgroundColor) = 0;

    virtual void SetInterpolationMode(bool interpolate) = 0;

    // Turns a position in the presentation area into one in the last
    // presented picture, in place; nothing before the first picture.
    virtual void TransformCursorCoordinates(float* x, float* y) = 0;
};
