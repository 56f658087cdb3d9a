#pragma once

#include <windows.h>

#include <ddraw.h>

#include "platform/win32/Platform_Win32_Screen_Pacer.h"
#include "platform/win32/Platform_Win32_Screen_Technology.h"

// Technology 1: DirectDraw, "ddraw.dll" loaded at run time. The picture is
// written into an off-screen surface of the display's pixel format (16 or
// 32 bits) and blitted to the primary surface: stretched by the blitter
// when interpolating, enlarged by whole numbers into the surface otherwise.
// The rest of the area takes the background colour. Full screen is an
// exclusive 16-bit display mode of the presentation size.
class Platform_Win32_Screen_DDraw : public Platform_Win32_Screen_Technology {
public:
    Platform_Win32_Screen_DDraw(HWND window, bool fullscreen, int width, int height);
    ~Platform_Win32_Screen_DDraw() override;

    Platform_Win32_Screen_DDraw(const Platform_Win32_Screen_DDraw&) = delete;
    Platform_Win32_Screen_DDraw& operator=(const Platform_Win32_Screen_DDraw&) = delete;

    bool Setup() override;
    bool Present(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                 uint16_t backgroundColor) override;
    void SetInterpolationMode(bool interpolate) override;
    void TransformCursorCoordinates(float* x, float* y) override;

private:
    bool ReadDisplayFormat();
    // Fills rect of the back surface with color.
    bool ColorBlt(uint16_t color, const RECT& rect);
    // Fills rect of the primary surface with color; the result is not needed.
    void FillFront(uint16_t color, const RECT& rect);
    // Writes the picture's rows into rect of the back surface, each pixel
    // enlarged scale times.
    bool WriteBlock(const RECT& rect, const uint16_t* colorData, int width, int scale,
                    uint16_t modulateColor);
    bool CopyInterpolated(const uint16_t* colorData, int width, int height, uint16_t modulateColor);
    bool CopyScaled(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                    uint16_t backgroundColor, bool changed);
    // The client area in screen coordinates.
    RECT ClientOnScreen();
    bool BlitToFront(RECT* target, RECT* source);
    bool BlitInterpolated(int width, int height, uint16_t backgroundColor);
    bool BlitScaled();
    DWORD DisplayColor(uint16_t color) const;

    HWND window_;
    bool interpolationMode_;
    bool fullscreen_;
    int width_;
    int height_;
    HMODULE library_;
    IDirectDraw2* directDraw_;
    IDirectDrawSurface* primary_;
    IDirectDrawSurface* back_;
    IDirectDrawClipper* clipper_;
    bool asyncBlits_;
    bool display16_;
    uint16_t lastBackground_;
    int lastFrameWidth_;
    int lastFrameHeight_;
    bool bordersDone_;
    int lastWidth_;
    int lastHeight_;
    Platform_Win32_Screen_Pacer pacer_;
};
