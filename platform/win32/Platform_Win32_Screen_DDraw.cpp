/*
 * Shows each picture through DirectDraw. Setup loads the library and sets windowed or exclusive
 * full-screen cooperation. It checks that the display is 16-bit RGB565 or 32-bit 8-8-8, then
 * creates a primary surface, a clipper when windowed, and an off-screen back surface of the
 * presentation size. Each Present converts the picture into the back surface in the display's
 * format and then blits it to the window's client area on the primary surface. With smooth scaling
 * the picture sits at the back surface's corner, the blit stretches it, and the background is
 * filled on screen around it; with whole-number scaling the picture is enlarged and framed by
 * background bands inside the back surface. Failures return false so the caller can change
 * technology.
 */
#include "platform/win32/Platform_Win32_Screen_DDraw.h"

#include <algorithm>
#include <cstring>

#include "core/Diagnostics.h"
#include "platform/ScreenColor.h"
#include "platform/ScreenPlacement.h"

namespace {

using DirectDrawCreateFunction = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);

// Releases an interface if one is held and clears the pointer, so the destructor can run after a
// Setup that stopped part way.
template <typename Interface>
void Release(Interface*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// DirectDraw reads dwSize to tell the structure's version, so every description starts zeroed with
// it set.
DDSURFACEDESC EmptyDescription()
{
    DDSURFACEDESC description;
    std::memset(&description, 0, sizeof(description));
    description.dwSize = sizeof(description);
    return description;
}

// Turns a corner and a size into a RECT; for example, Rect(80, 60, 640, 480) is {80, 60, 720,
// 540}.
RECT Rect(int left, int top, int width, int height)
{
    return RECT{left, top, left + width, top + height};
}

} // namespace

// Starts in smooth mode with a 16-bit display assumed; ReadDisplayFormat sets the real depth. A
// lastFrameWidth_ of -1 makes the first Present count as a change.
Platform_Win32_Screen_DDraw::Platform_Win32_Screen_DDraw(HWND window, bool fullscreen, int width, int height)
    : window_(window)
    , interpolationMode_(true)
    , fullscreen_(fullscreen)
    , width_(width)
    , height_(height)
    , library_(nullptr)
    , directDraw_(nullptr)
    , primary_(nullptr)
    , back_(nullptr)
    , clipper_(nullptr)
    , asyncBlits_(false)
    , display16_(true)
    , lastBackground_(0)
    , lastFrameWidth_(-1)
    , lastFrameHeight_(-1)
    , bordersDone_(false)
    , lastWidth_(0)
    , lastHeight_(0)
    , pacer_(window)
{ }

// Releases in reverse order of creation and frees the library last, since the interfaces' code
// lives in it. A full-screen window gets its overlapped style back.
Platform_Win32_Screen_DDraw::~Platform_Win32_Screen_DDraw()
{
    Release(clipper_);
    Release(back_);
    Release(primary_);
    Release(directDraw_);
    if (library_)
        FreeLibrary(library_);
    if (fullscreen_) {
        SetWindowLongPtrA(window_, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

bool Platform_Win32_Screen_DDraw::Setup()
{
    // Loaded at run time, so a missing DirectDraw fails only this technology.
    library_ = LoadLibraryA("ddraw.dll");
    if (!library_) {
        DebugText("Couldn't find ddraw.dll\n");
        return false;
    }
    auto create = reinterpret_cast<DirectDrawCreateFunction>(
        reinterpret_cast<void*>(GetProcAddress(library_, "DirectDrawCreate")));
    if (!create) {
        DebugText("Failed to find function entry point in ddraw.dll\n");
        return false;
    }
    IDirectDraw* first = nullptr;
    if (FAILED(create(nullptr, &first, nullptr)) || !first) {
        DebugText("Failed to create DirectDraw object\n");
        return false;
    }
    // IDirectDraw2 is obtained through the first interface, which is then released either way,
    // since the query holds its own reference.
    HRESULT result = first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&directDraw_));
    first->Release();
    if (FAILED(result) || !directDraw_) {
        directDraw_ = nullptr;
        DebugText("Failed to get DirectDraw2 object through QueryInterface\n");
        return false;
    }

    // Full screen takes exclusive control and switches the display to the presentation size at 16
    // bits and 60 Hz. A window shares the display as it is.
    if (fullscreen_) {
        SetWindowLongPtrA(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU);
        if (FAILED(directDraw_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
            DebugText("Failed to set cooperative level\n");
            return false;
        }
        if (FAILED(directDraw_->SetDisplayMode(width_, height_, 16, 60, 0))) {
            DebugText("Failed to set display mode\n");
            return false;
        }
    } else if (FAILED(directDraw_->SetCooperativeLevel(window_, DDSCL_NORMAL))) {
        DebugText("Failed to set cooperative level\n");
        return false;
    }
    // In a window the desktop decides the format, so a desktop of any other depth or layout, such
    // as 15-bit or 24-bit, ends Setup here.
    if (!ReadDisplayFormat())
        return false;

    DDCAPS caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwSize = sizeof(caps);
    // With hardware blit queueing, ColorBlt asks for its fills to be queued.
    asyncBlits_ = SUCCEEDED(directDraw_->GetCaps(&caps, nullptr)) && (caps.dwCaps & DDCAPS_BLTQUEUE);

    DDSURFACEDESC primary = EmptyDescription();
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(directDraw_->CreateSurface(&primary, &primary_, nullptr))) {
        primary_ = nullptr;
        DebugText("Failed to create direct draw front buffer\n");
        return false;
    }
    // In a window the blits keep to the window's visible part.
    if (!fullscreen_) {
        if (FAILED(directDraw_->CreateClipper(0, &clipper_, nullptr))) {
            clipper_ = nullptr;
            DebugText("Failed to create clipper\n");
            return false;
        }
        if (FAILED(clipper_->SetHWnd(0, window_))) {
            DebugText("Failed to set clipper window\n");
            return false;
        }
        if (FAILED(primary_->SetClipper(clipper_))) {
            DebugText("Failed to assign clipper to primary surface\n");
            return false;
        }
    }
    // No pixel format is given, so the back surface takes the display's. This is why WriteBlock
    // writes 2 or 4 bytes per pixel according to display16_.
    DDSURFACEDESC back = EmptyDescription();
    back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    back.dwWidth = static_cast<DWORD>(width_);
    back.dwHeight = static_cast<DWORD>(height_);
    if (FAILED(directDraw_->CreateSurface(&back, &back_, nullptr))) {
        back_ = nullptr;
        DebugText("Failed to create back buffer\n");
        return false;
    }
    // Starts the back surface black over its whole area.
    return ColorBlt(0x0000, Rect(0, 0, width_, height_));
}

// Accepts only 32-bit pixels with red, green and blue in the high, middle and low bytes, or 16-bit
// RGB565. Anything else returns false and fails Setup; display16_ follows the depth found.
bool Platform_Win32_Screen_DDraw::ReadDisplayFormat()
{
    DDSURFACEDESC mode = EmptyDescription();
    if (FAILED(directDraw_->GetDisplayMode(&mode))) {
        DebugText("Failed to get display mode\n");
        return false;
    }
    const DDPIXELFORMAT& format = mode.ddpfPixelFormat;
    bool rgb = (format.dwFlags & DDPF_RGB) != 0;
    if (rgb && format.dwRGBBitCount == 32) {
        DebugText("32 bit color mode\n");
        display16_ = false;
        if (format.dwRBitMask != 0xFF0000 || format.dwGBitMask != 0x00FF00 || format.dwBBitMask != 0x0000FF) {
            DebugText("Pixel format is 32 bit, but the bit masks are invalid\n");
            return false;
        }
    } else if (rgb && format.dwRGBBitCount == 16) {
        DebugText("16 bit color mode\n");
        display16_ = true;
        if (format.dwRBitMask != 0xF800 || format.dwGBitMask != 0x07E0 || format.dwBBitMask != 0x001F) {
            DebugText("Pixel format is 16 bit, but the bit masks are invalid\n");
            return false;
        }
    } else {
        DebugText("Pixel format is not 16 ot 32 bit\n");
        return false;
    }
    return true;
}

// A 16-bit display takes the RGB565 value as it is; a 32-bit one needs it expanded to 8 bits per
// channel.
DWORD Platform_Win32_Screen_DDraw::DisplayColor(uint16_t color) const
{
    return display16_ ? color : Expand565(color);
}

void Platform_Win32_Screen_DDraw::SetInterpolationMode(bool interpolate)
{
    // What the other mode left in the back surface would show in the bands.
    if (interpolate != interpolationMode_)
        bordersDone_ = false;
    // Only the whole-number copy reads bordersDone_; the smooth path fills its background on
    // screen in every frame.
    interpolationMode_ = interpolate;
}

// Fills a rectangle of the back surface with one colour. An empty rectangle, such as a band of
// height 0 when the picture touches the top, succeeds without a blit. A lost surface is restored
// and the fill tried again; any other failure returns false.
bool Platform_Win32_Screen_DDraw::ColorBlt(uint16_t color, const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return true;
    DDBLTFX effects;
    std::memset(&effects, 0, sizeof(effects));
    effects.dwSize = sizeof(effects);
    effects.dwFillColor = DisplayColor(color);
    DWORD flags = DDBLT_COLORFILL | DDBLT_WAIT | (asyncBlits_ ? DDBLT_ASYNC : 0);
    RECT target = rect;
    for (;;) {
        HRESULT result = back_->Blt(&target, nullptr, nullptr, flags, &effects);
        if (SUCCEEDED(result))
            return true;
        if (result != DDERR_SURFACELOST) {
            DebugText("ColorBlt to front buffer failed\n");
            return false;
        }
        if (FAILED(back_->Restore())) {
            DebugText("Failed to restore front buffer\n");
            return false;
        }
    }
}

// Fills a rectangle of the primary surface, in screen coordinates, for the smooth path's bands.
// Unlike ColorBlt, it neither restores a lost surface nor returns a result.
void Platform_Win32_Screen_DDraw::FillFront(uint16_t color, const RECT& rect)
{
    DDBLTFX effects;
    std::memset(&effects, 0, sizeof(effects));
    effects.dwSize = sizeof(effects);
    effects.dwFillColor = DisplayColor(color);
    RECT target = rect;
    primary_->Blt(&target, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
}

// Converts rows of colorData into rect on the back surface in the display's format, each source
// row serving scale target rows. An empty rect returns true without a lock.
bool Platform_Win32_Screen_DDraw::WriteBlock(const RECT& rect, const uint16_t* colorData, int width,
                                             int scale, uint16_t modulateColor)
{
    int blockWidth = rect.right - rect.left;
    int blockHeight = rect.bottom - rect.top;
    if (blockWidth <= 0 || blockHeight <= 0)
        return true;
    // DDLOCK_DISCARDCONTENTS lets the driver drop what the area held, since every row of it is
    // rewritten below.
    RECT locked = rect;
    DDSURFACEDESC description = EmptyDescription();
    for (;;) {
        HRESULT result = back_->Lock(
            &locked, &description, DDLOCK_WAIT | DDLOCK_WRITEONLY | DDLOCK_DISCARDCONTENTS, nullptr);
        // A lost back surface is restored and the lock tried again.
        if (result == DDERR_SURFACELOST) {
            if (FAILED(back_->Restore())) {
                DebugText("Couldn't restore back buffer\n");
                return false;
            }
            continue;
        }
        if (FAILED(result)) {
            DebugText("Couldn't lock back buffer\n");
            return false;
        }
        break;
    }
    // A lock without memory or pitch is released at once and counts as a failure.
    if (!description.lpSurface || description.lPitch == 0) {
        back_->Unlock(description.lpSurface);
        DebugText("Back buffer not valid\n");
        return false;
    }
    LONG pitch = description.lPitch;
    uint8_t* row = static_cast<uint8_t*>(description.lpSurface);
    // Bytes per target row: 4 per pixel on a 32-bit display, 2 on a 16-bit one.
    size_t rowBytes = static_cast<size_t>(blockWidth) * (display16_ ? 2 : 4);
    for (int y = 0; y < blockHeight; ++y, row += pitch) {
        // An enlarged row is converted once and then copied.
        if (y % scale != 0) {
            std::memcpy(row, row - pitch, rowBytes);
            continue;
        }
        // Source row y / scale: with scale 3, target rows 0, 3 and 6 read source rows 0, 1 and 2,
        // and rows 1, 2, 4 and 5 are copies of the row above.
        const uint16_t* source = colorData + static_cast<size_t>(y / scale) * static_cast<size_t>(width);
        // The row writer goes by depth: ScreenColor::Keep for 16-bit pixels and
        // ScreenColor::Expand for 32-bit ones, matching DisplayColor.
        if (display16_)
            ScreenColor::WriteRow(reinterpret_cast<uint16_t*>(row),
                                  blockWidth,
                                  source,
                                  scale,
                                  modulateColor,
                                  ScreenColor::Keep());
        else
            ScreenColor::WriteRow(reinterpret_cast<uint32_t*>(row),
                                  blockWidth,
                                  source,
                                  scale,
                                  modulateColor,
                                  ScreenColor::Expand());
    }
    if (FAILED(back_->Unlock(description.lpSurface))) {
        DebugText("Failed to unlock back buffer\n");
        return false;
    }
    return true;
}

// The top-left part that fits goes to the back surface's top-left corner;
// the blit stretches it.
bool Platform_Win32_Screen_DDraw::CopyInterpolated(const uint16_t* colorData, int width, int height,
                                                   uint16_t modulateColor)
{
    // A picture larger than the back surface is cut to fit; for example, 640 x 480 into 320 x 240
    // keeps the top-left 320 x 240.
    return WriteBlock(
        Rect(0, 0, std::min(width, width_), std::min(height, height_)), colorData, width, 1, modulateColor);
}

// The picture is enlarged into the back surface at its final place; the
// bands around it are filled only when the frame changed and in the frame after.
bool Platform_Win32_Screen_DDraw::CopyScaled(const uint16_t* colorData, int width, int height,
                                             uint16_t modulateColor, uint16_t backgroundColor, bool changed)
{
    // The whole-number placement gives the scale and the picture's top-left corner inside the back
    // surface.
    ScreenPlacement placement = ScreenPlacement::Integer(width_, height_, width, height);
    int scale = static_cast<int>(placement.scale);
    int left = static_cast<int>(placement.x);
    int top = static_cast<int>(placement.y);
    // The block is clipped at the surface's right and bottom edges.
    RECT block =
        Rect(left, top, std::min(width * scale, width_ - left), std::min(height * scale, height_ - top));
    if (!WriteBlock(block, colorData, width, scale, modulateColor))
        return false;
    // Example: an 800 x 600 surface, scale 2 and corner (80, 60) for a 320 x 240 picture give the
    // block {80, 60, 720, 540}. The bands are then {0, 0, 800, 60}, {0, 540, 800, 600}, {0, 60,
    // 80, 540} and {720, 60, 800, 540}.
    if (changed || !bordersDone_) {
        const RECT bands[] = {
            {0, 0, width_, block.top},
            {0, block.bottom, width_, height_},
            {0, block.top, block.left, block.bottom},
            {block.right, block.top, width_, block.bottom},
        };
        for (const RECT& band : bands) {
            if (!ColorBlt(backgroundColor, band))
                return false;
        }
        // After a change, bordersDone_ stays false, so the next frame fills the bands again. An
        // unchanged frame then sets it, and later frames skip the bands.
        bordersDone_ = !changed;
    }
    return true;
}

// The primary surface covers the whole screen, so the client area is turned into screen
// coordinates. If GetClientRect fails, the presentation size at the origin is used; failures are
// only logged.
RECT Platform_Win32_Screen_DDraw::ClientOnScreen()
{
    RECT client = {0, 0, width_, height_};
    if (!GetClientRect(window_, &client))
        DebugText("Failed to get client rect");
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    if (!ClientToScreen(window_, &topLeft) || !ClientToScreen(window_, &bottomRight))
        DebugText("ClientToScreen failed!");
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Copies source from the back surface to target on the primary surface, stretching when their
// sizes differ. When the blit reports a lost surface, each lost surface is restored and the blit
// tried again; any other failure returns false.
bool Platform_Win32_Screen_DDraw::BlitToFront(RECT* target, RECT* source)
{
    for (;;) {
        HRESULT result = primary_->Blt(target, back_, source, DDBLT_WAIT, nullptr);
        if (result != DDERR_SURFACELOST) {
            if (FAILED(result)) {
                DebugText("Blt to front buffer failed\n");
                return false;
            }
            return true;
        }
        if (primary_->IsLost() == DDERR_SURFACELOST && FAILED(primary_->Restore())) {
            DebugText("Failed to restore front buffer\n");
            return false;
        }
        if (back_->IsLost() == DDERR_SURFACELOST && FAILED(back_->Restore())) {
            DebugText("Failed to restore back buffer\n");
            return false;
        }
    }
}

bool Platform_Win32_Screen_DDraw::BlitInterpolated(int width, int height, uint16_t backgroundColor)
{
    // The same area that CopyInterpolated wrote, so the source holds only picture.
    int a = std::min(width, width_);
    int b = std::min(height, height_);
    // The bands are whole pixels: the picture's offsets, truncated.
    ScreenPlacement placement = ScreenPlacement::Smooth(width_, height_, a, b);
    int left = static_cast<int>(placement.x);
    int top = static_cast<int>(placement.y);
    RECT client = ClientOnScreen();
    // The target is inset by the offsets on both sides, which keeps the picture centred. For
    // example, offsets 40 and 0 in an 800 x 600 client give a target from 40 to 760 across and the
    // full height.
    RECT target = {client.left + left, client.top + top, client.right - left, client.bottom - top};
    RECT source = {0, 0, a, b};
    if (!BlitToFront(&target, &source))
        return false;
    // The bands are painted on the screen after the picture, only on the sides whose offset is at
    // least one pixel.
    if (top > 0) {
        FillFront(backgroundColor, RECT{client.left, client.top, client.right, client.top + top});
        FillFront(backgroundColor, RECT{client.left, client.bottom - top, client.right, client.bottom});
    }
    if (left >= 1) {
        FillFront(backgroundColor, RECT{client.left, client.top, client.left + left, client.bottom});
        FillFront(backgroundColor, RECT{client.right - left, client.top, client.right, client.bottom});
    }
    return true;
}

// The back surface already holds the finished area; it is shown 1:1 unless
// the window is a whole multiple larger.
bool Platform_Win32_Screen_DDraw::BlitScaled()
{
    RECT client = ClientOnScreen();
    int clientWidth = client.right - client.left;
    int clientHeight = client.bottom - client.top;
    // A client area smaller than the back surface shows only the surface's top-left part. An empty
    // client, as when minimized, draws nothing and succeeds.
    int a = std::min(width_, clientWidth);
    int b = std::min(height_, clientHeight);
    if (a <= 0 || b <= 0)
        return true;
    // Example: with a 1600 x 1200 client and an 800 x 600 surface, a placement of scale 2 at (0,
    // 0) makes the target the whole client.
    ScreenPlacement placement = ScreenPlacement::Integer(clientWidth, clientHeight, a, b);
    int scale = static_cast<int>(placement.scale);
    RECT target = Rect(client.left + static_cast<int>(placement.x),
                       client.top + static_cast<int>(placement.y),
                       a * scale,
                       b * scale);
    RECT source = {0, 0, a, b};
    return BlitToFront(&target, &source);
}

bool Platform_Win32_Screen_DDraw::Present(const uint16_t* colorData, int width, int height,
                                          uint16_t modulateColor, uint16_t backgroundColor)
{
    // Recorded first, so cursor mapping follows the newest picture even when this Present fails.
    lastWidth_ = width;
    lastHeight_ = height;
    // Any change of size counts, not only a smaller picture: a larger one can
    // take a smaller whole-number scale and uncover the bands.
    bool changed = lastFrameWidth_ < 0 || backgroundColor != lastBackground_ || width != lastFrameWidth_ ||
        height != lastFrameHeight_;
    // Stored before copying, so the next frame compares against this one.
    lastBackground_ = backgroundColor;
    lastFrameWidth_ = width;
    lastFrameHeight_ = height;

    // Smooth mode writes the picture at the surface's corner and leaves the framing to the blit.
    // Whole-number mode builds the framed area in the back surface.
    bool copied = interpolationMode_
        ? CopyInterpolated(colorData, width, height, modulateColor)
        : CopyScaled(colorData, width, height, modulateColor, backgroundColor, changed);
    if (!copied)
        return false;
    // The blit waits for the start of a vertical blank, then for the pacer, before reaching the
    // screen.
    if (FAILED(directDraw_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr))) {
        DebugText("WaitForVerticalBlank failed\n");
        return false;
    }
    pacer_.Wait();
    return interpolationMode_ ? BlitInterpolated(width, height, backgroundColor) : BlitScaled();
}

// Maps through the last picture's size and the current mode; before any Present both sizes are 0.
void Platform_Win32_Screen_DDraw::TransformCursorCoordinates(float* x, float* y)
{
    ScreenPlacement::ToPicture(interpolationMode_, width_, height_, lastWidth_, lastHeight_, x, y);
}
