#pragma once

#include <windows.h>

#include <vector>

#include "platform/win32/Platform_Win32_Screen_Pacer.h"
#include "platform/win32/Platform_Win32_Screen_Technology.h"

// Technology 2: the picture handed to the window's device context with
// SetDIBitsToDevice as a 16-bit bit-field bitmap. Whole-number enlargement
// only: a picture that fits is enlarged as far as it fits and centred, a
// larger one shows its top-left part; the rest of the window stays black.
// GDI has no vertical-blank wait, so the technology paces itself to the
// display's rate.
class Platform_Win32_Screen_GDI : public Platform_Win32_Screen_Technology {
public:
    Platform_Win32_Screen_GDI(HWND window, bool fullscreen, int width, int height);
    ~Platform_Win32_Screen_GDI() override;

    Platform_Win32_Screen_GDI(const Platform_Win32_Screen_GDI&) = delete;
    Platform_Win32_Screen_GDI& operator=(const Platform_Win32_Screen_GDI&) = delete;

    bool Setup() override;
    bool Present(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                 uint16_t backgroundColor) override;
    // Ignored: the enlargement is always by whole numbers.
    void SetInterpolationMode(bool interpolate) override;
    void TransformCursorCoordinates(float* x, float* y) override;

private:
    // Shows width x height pixels of rows pitch pixels long at (x, y).
    void Show(const uint16_t* pixels, int pitch, int x, int y, int width, int height);

    HWND window_;
    bool fullscreen_;
    int width_;
    int height_;
    // DIB rows are whole 32-bit words, so the work buffer's rows are an even
    // number of pixels long.
    int pitch_;
    std::vector<uint16_t> buffer_;
    int lastWidth_;
    int lastHeight_;
    Platform_Win32_Screen_Pacer pacer_;
};
