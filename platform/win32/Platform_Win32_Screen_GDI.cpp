/*
 * Shows RGB565 pictures in a window through GDI, enlarged by whole numbers with ScreenPlacement,
 * and waits on the pacer before each frame. Setup must run before Present, since the work buffer
 * is sized there. In full screen, Setup makes the window a popup and takes the desktop's size as
 * the area. Present either hands the caller's rows straight to Show or first builds the enlarged,
 * modulated picture in the buffer. The picture size it records is what TransformCursorCoordinates
 * maps against.
 */
#include "platform/win32/Platform_Win32_Screen_GDI.h"

#include <algorithm>
#include <cstring>

#include "platform/ScreenColor.h"
#include "platform/ScreenPlacement.h"

namespace {

// A top-down 16-bit bitmap with RGB565's masks.
struct BitFieldInfo {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

constexpr LONG kPixelsPerMetre = 72;

} // namespace

Platform_Win32_Screen_GDI::Platform_Win32_Screen_GDI(HWND window, bool fullscreen, int width, int height)
    : window_(window)
    , fullscreen_(fullscreen)
    , width_(width)
    , height_(height)
    , pitch_(0)
    , lastWidth_(0)
    , lastHeight_(0)
    , pacer_(window)
{ }

Platform_Win32_Screen_GDI::~Platform_Win32_Screen_GDI()
{
    // Gives the window back its framed style; SWP_FRAMECHANGED makes the new style take effect
    // without moving or resizing the window.
    if (fullscreen_) {
        SetWindowLongPtrA(window_, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

bool Platform_Win32_Screen_GDI::Setup()
{
    if (fullscreen_) {
        SetWindowLongPtrA(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window_, nullptr, 0, 0, width_, height_, SWP_NOZORDER | SWP_FRAMECHANGED);
        RECT desktop;
        // From here the area is the desktop's size, so the buffer and the placement follow the
        // whole screen rather than the requested size.
        if (GetClientRect(GetDesktopWindow(), &desktop)) {
            width_ = desktop.right - desktop.left;
            height_ = desktop.bottom - desktop.top;
        }
    }
    HDC dc = GetDC(window_);
    if (dc) {
        // Blackens the area once; later frames draw only the picture, so everything around it
        // stays black.
        BitBlt(dc, 0, 0, width_, height_, nullptr, 0, 0, BLACKNESS);
        ReleaseDC(window_, dc);
    }
    // Rounds the width up to an even number, so a width of 321 gives a pitch of 322.
    pitch_ = (std::max(width_, 0) + 1) & ~1;
    buffer_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(std::max(height_, 0)), 0);
    return true;
}

void Platform_Win32_Screen_GDI::SetInterpolationMode(bool interpolate)
{
    (void)interpolate;
}

void Platform_Win32_Screen_GDI::Show(const uint16_t* pixels, int pitch, int x, int y, int width, int height)
{
    BitFieldInfo info = {};
    info.header.biSize = sizeof(info.header);
    // The bitmap is as wide as a row, so rows are read pitch pixels apart while only width pixels
    // of each are drawn.
    info.header.biWidth = pitch;
    // A negative height makes the bitmap top-down, with its first row at the top.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.header.biXPelsPerMeter = kPixelsPerMetre;
    info.header.biYPelsPerMeter = kPixelsPerMetre;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    HDC dc = GetDC(window_);
    if (!dc)
        return;
    SetDIBitsToDevice(dc,
                      x,
                      y,
                      static_cast<DWORD>(width),
                      static_cast<DWORD>(height),
                      0,
                      0,
                      0,
                      static_cast<UINT>(height),
                      pixels,
                      reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS);
    ReleaseDC(window_, dc);
}

bool Platform_Win32_Screen_GDI::Present(const uint16_t* colorData, int width, int height,
                                        uint16_t modulateColor, uint16_t backgroundColor)
{
    // The window around the picture stays black.
    (void)backgroundColor;
    lastWidth_ = width;
    lastHeight_ = height;
    if (width <= 0 || height <= 0 || width_ <= 0 || height_ <= 0)
        return true;

    // A picture larger than the area keeps scale 1 at the top-left corner.
    ScreenPlacement placement = ScreenPlacement::Integer(width_, height_, width, height);
    int scale = static_cast<int>(placement.scale);
    int left = static_cast<int>(placement.x);
    int top = static_cast<int>(placement.y);
    int shownWidth = std::min(width * scale, width_);
    int shownHeight = std::min(height * scale, height_);

    // The caller's rows serve as they are when nothing changes them and they
    // are whole 32-bit words long.
    pacer_.Wait();
    if (scale == 1 && shownWidth == width && modulateColor == ScreenColor::kNoModulation && width % 2 == 0) {
        Show(colorData, width, left, top, shownWidth, shownHeight);
        return true;
    }
    // An enlarged row is produced once and then copied.
    for (int y = 0; y < shownHeight; ++y) {
        // shownWidth and shownHeight never exceed the area, so every row fits the buffer sized in
        // Setup.
        uint16_t* row = buffer_.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch_);
        // Row 0 is always built, so a copied row always has a row above it. With scale 3, rows 0
        // and 3 come from source rows 0 and 1, and rows 1, 2, 4 and 5 are copies.
        if (y % scale != 0) {
            std::memcpy(row, row - pitch_, static_cast<size_t>(shownWidth) * sizeof(uint16_t));
            continue;
        }
        const uint16_t* source = colorData + static_cast<size_t>(y / scale) * static_cast<size_t>(width);
        ScreenColor::WriteRow(row, shownWidth, source, scale, modulateColor, ScreenColor::Keep());
    }
    Show(buffer_.data(), pitch_, left, top, shownWidth, shownHeight);
    return true;
}

void Platform_Win32_Screen_GDI::TransformCursorCoordinates(float* x, float* y)
{
    // Maps against the area and the last size given to Present, even an empty one.
    ScreenPlacement::ToPicture(false, width_, height_, lastWidth_, lastHeight_, x, y);
}
