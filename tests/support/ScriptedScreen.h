#pragma once

#include <cstdint>

#include "platform/Platform_Screen.h"

// A screen whose presentation area and cursor mapping the test sets, for
// code that only asks the screen about its size, mode and coordinates.
// Pictures handed to it are counted, not shown.
class ScriptedScreen : public Platform_Screen {
public:
    ScriptedScreen(int areaWidth, int areaHeight)
        : width(areaWidth)
        , height(areaHeight)
    { }

    int width;
    int height;
    bool fullscreen = false;
    bool interpolate = false;
    // TransformCursorCoordinates maps x to (x - offsetX) * scale, y likewise.
    float offsetX = 0;
    float offsetY = 0;
    float scale = 1;
    int presents = 0;

    void Present(uint16_t*, int, int, uint16_t, uint16_t) override { ++presents; }
    void SetFullscreen(bool value) override { fullscreen = value; }
    bool GetFullscreen() override { return fullscreen; }
    void SetSize(int newWidth, int newHeight) override
    {
        width = newWidth;
        height = newHeight;
    }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void SetInterpolationMode(bool value) override { interpolate = value; }
    bool GetInterpolationMode() override { return interpolate; }
    void TransformCursorCoordinates(float* x, float* y) override
    {
        *x = (*x - offsetX) * scale;
        *y = (*y - offsetY) * scale;
    }
};
