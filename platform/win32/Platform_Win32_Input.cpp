/*
 * Provides the Windows input service. The keyboard and mouse are made on first request with
 * nothrow new, so either getter may answer null. The keyboard receives the events this listener
 * gets. CreateCursor checks a 16-bit picture with alpha, converts it to 32-bit pixels and turns
 * them into an HCURSOR through a mask bitmap and a colour bitmap. The cursor goes in a fixed table
 * whose 1-based index is returned. Every change of cursor passes through ShowCursor, which records
 * the shape so the destructor can put the arrow back before destroying its own cursors.
 */
#include "platform/win32/Platform_Win32_Input.h"

#include <new>
#include <vector>

#include "core/Diagnostics.h"
#include "platform/CursorPicture.h"
#include "platform/Platform.h"
#include "platform/win32/Platform_Win32_Input_KeyboardDevice.h"
#include "platform/win32/Platform_Win32_Input_MouseDevice.h"
#include "platform/win32/Platform_Win32_OS.h"

namespace {

// Writes 32-bit top-down pixels into a bitmap compatible with the screen.
bool FillBitmap(HDC screen, HBITMAP bitmap, int width, int height, const uint32_t* pixels)
{
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down, so the first row of pixels is the top of the
    // picture.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // SetDIBits answers the number of rows it wrote; anything short of height counts as failure.
    return SetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels, &format, DIB_RGB_COLORS) == height;
}

// A cursor of a mask and a colour bitmap: a transparent pixel is white in
// the mask and black in the colour, an opaque one black in the mask and its
// colour in the other.
HCURSOR MakeCursor(int width, int height, int hotSpotX, int hotSpotY, const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> mask(pixels.size());
    std::vector<uint32_t> color(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Only alpha 0 is transparent; any other alpha draws the pixel.
        bool transparent = (pixels[i] >> 24) == 0;
        mask[i] = transparent ? 0xFFFFFF : 0;
        // The top byte is dropped and the low 24 bits are kept as the colour.
        color[i] = pixels[i] & 0xFFFFFF;
    }
    HCURSOR cursor = nullptr;
    HDC screen = GetDC(nullptr);
    // Bitmaps compatible with the screen take its colour depth. Whatever happens, both are deleted
    // below, and the screen DC is released.
    HBITMAP maskBitmap = CreateCompatibleBitmap(screen, width, height);
    HBITMAP colorBitmap = CreateCompatibleBitmap(screen, width, height);
    if (maskBitmap && colorBitmap && FillBitmap(screen, maskBitmap, width, height, mask.data()) &&
        FillBitmap(screen, colorBitmap, width, height, color.data())) {
        ICONINFO shape = {};
        shape.fIcon = FALSE;
        shape.xHotspot = static_cast<DWORD>(hotSpotX);
        shape.yHotspot = static_cast<DWORD>(hotSpotY);
        shape.hbmMask = maskBitmap;
        shape.hbmColor = colorBitmap;
        cursor = CreateIconIndirect(&shape);
    }
    // The cursor keeps copies of both.
    if (maskBitmap)
        DeleteObject(maskBitmap);
    if (colorBitmap)
        DeleteObject(colorBitmap);
    ReleaseDC(nullptr, screen);
    return cursor;
}

} // namespace

Platform_Win32_Input::Platform_Win32_Input(Platform_Win32_OS* os)
    : window_(os ? os->GetWindowHandle() : nullptr)
    , keyboard_(nullptr)
    , mouse_(nullptr)
    , cursorCount_(0)
    , cursors_()
    , defaultCursor_(LoadCursor(nullptr, IDC_ARROW))
    , shownCursor_(nullptr)
{
    // Registering makes OnEvent receive the platform's events. The destructor unregisters.
    Platform::RegisterEventListener(this);
}

Platform_Win32_Input::~Platform_Win32_Input()
{
    delete keyboard_;
    delete mouse_;
    Platform::UnregisterEventListener(this);
    // The OS service keeps the shape last sent; it must not be one destroyed here.
    bool showingOwnShape = false;
    for (int i = 0; i < cursorCount_; ++i)
        showingOwnShape = showingOwnShape || shownCursor_ == cursors_[i];
    if (showingOwnShape)
        ShowCursor(defaultCursor_);
    for (int i = 0; i < cursorCount_; ++i)
        DestroyCursor(cursors_[i]);
    // The arrow is the system's shared cursor, which is never destroyed.
}

Platform_Input_KeyboardDevice* Platform_Win32_Input::GetKeyboardDevice()
{
    // On allocation failure this answers null, and the next call tries again.
    if (!keyboard_)
        keyboard_ = new (std::nothrow) Platform_Win32_Input_KeyboardDevice;
    return keyboard_;
}

Platform_Input_MouseDevice* Platform_Win32_Input::GetMouseDevice()
{
    if (!mouse_)
        mouse_ = new (std::nothrow) Platform_Win32_Input_MouseDevice(window_);
    return mouse_;
}

int Platform_Win32_Input::CreateCursor(int width, int height, int hotSpotX, int hotSpotY,
                                       const uint16_t* colorData, const uint8_t* alphaData)
{
    // A full table gives 0, which is never a valid index.
    if (cursorCount_ >= kMaxCursors)
        return 0;
    if (!CursorPicture::Check(width, height, colorData, alphaData))
        return 0;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // Converted with a row stride of width pixels, so the rows lie back to back in the vector.
    CursorPicture::Convert(width, height, colorData, alphaData, pixels.data(), size_t(width));
    HCURSOR cursor = MakeCursor(width, height, hotSpotX, hotSpotY, pixels);
    if (!cursor) {
        DebugText("Couldn't create cursor: CreateIconIndirect failed\n");
        return 0;
    }
    // The index is the 1-based position: the first cursor made answers 1, the 256th answers 256.
    cursors_[cursorCount_++] = cursor;
    return cursorCount_;
}

void Platform_Win32_Input::SetCursor(int index)
{
    // 0, or any index outside 1..cursorCount_, passes null and so hides the cursor.
    ShowCursor(index >= 1 && index <= cursorCount_ ? cursors_[index - 1] : nullptr);
}

void Platform_Win32_Input::SetDefaultCursor()
{
    ShowCursor(defaultCursor_);
}

void Platform_Win32_Input::ShowCursor(HCURSOR cursor)
{
    ::SetCursor(cursor);
    // Recorded for the destructor's check of whether one of the table's shapes is in use.
    shownCursor_ = cursor;
    Platform::SendEvent("SetCursor", cursor);
}

void Platform_Win32_Input::OnEvent(const char* eventName, void* eventData)
{
    // Events that arrive before the keyboard exists are dropped.
    if (keyboard_)
        keyboard_->HandleEvent(eventName, eventData);
}
