#pragma once

#include <cstdint>

// Shows the frame's RGB565 picture in the window or on the whole screen.
class Platform_Screen {
public:
    virtual ~Platform_Screen() = default;

    // Shows width x height pixels (rows top to bottom, no padding), each
    // channel multiplied by modulateColor (0xFFFF leaves them unchanged);
    // backgroundColor fills what the picture does not cover. The pixels are
    // the caller's finished frame: a frames-per-second counter is drawn into them.
    virtual void Present(uint16_t* colorData, int width, int height, uint16_t modulateColor,
                         uint16_t backgroundColor) = 0;

    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool GetFullscreen() = 0;

    // The presentation size in windowed mode.
    virtual void SetSize(int width, int height) = 0;

    // The presentation area: the desktop in full-screen mode, else the window's client area.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;

    // Smooth (true) or pixel-exact (false) scaling.
    virtual void SetInterpolationMode(bool interpolate) = 0;
    virtual bool GetInterpolationMode() = 0;

    // Turns a position in the presentation area into one in the last
    // presented picture, in place.
    virtual void TransformCursorCoordinates(float* x, float* y) = 0;
};
