/*
 * Sets up the Windows 3-D device. The desktop's rectangle is read once and given to Device3D as
 * the full-screen area, the window comes from the OS service, and the constructor ends by calling
 * Start. MakeTechnology and PlaceWindow are the device's hooks; both do nothing useful when there
 * is no OS service and so no window.
 */
#include "platform/win32/Platform_Win32_3D.h"

#include <new>

#include "platform/win32/Platform_Win32_3D_D3D9.h"
#include "platform/win32/Platform_Win32_OS.h"

namespace {

RECT Desktop()
{
    RECT desktop = {0, 0, 0, 0};
    // A failed query leaves a 0 x 0 desktop at the origin rather than a partly written rectangle.
    if (!GetWindowRect(GetDesktopWindow(), &desktop))
        desktop = {0, 0, 0, 0};
    return desktop;
}

} // namespace

// Delegates so the desktop is read once and the base's position and size all come from the same
// rectangle.
Platform_Win32_3D::Platform_Win32_3D(Platform_Win32_OS* os, int width, int height)
    : Platform_Win32_3D(os, width, height, Desktop())
{ }

Platform_Win32_3D::Platform_Win32_3D(Platform_Win32_OS* os, int width, int height, const RECT& desktop)
    : Device3D(width, height, desktop.left, desktop.top, desktop.right - desktop.left,
               desktop.bottom - desktop.top)
    , os_(os)
    , window_(os ? os->GetWindowHandle() : nullptr)
{
    Start();
}

// In full screen the frames cover the desktop at its own mode, as
// GetWidth and GetHeight say, rather than switching the display.
std::unique_ptr<Device3DTechnology> Platform_Win32_3D::MakeTechnology(int number, bool fullscreen, int width,
                                                                      int height)
{
    // Any number but 0, or no window, gives no technology; nothrow new gives null on failure,
    // which becomes an empty pointer.
    if (number != 0 || !window_)
        return nullptr;
    return std::unique_ptr<Device3DTechnology>(
        new (std::nothrow) Platform_Win32_3D_D3D9(window_, fullscreen, width, height));
}

void Platform_Win32_3D::PlaceWindow(int x, int y, int width, int height)
{
    if (!os_)
        return;
    os_->PlaceWindow(x, y, width, height);
    // The window is shown only after it has been placed.
    ShowWindow(window_, SW_SHOW);
}
