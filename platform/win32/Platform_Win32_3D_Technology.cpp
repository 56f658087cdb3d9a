/*
 * Keeps the window, the mode and the frame size for a 3-D technology. EnterFullscreen takes the
 * border off, makes the window topmost at the frame size and records that it did. The destructor
 * undoes this only when that record is set.
 */
#include "platform/win32/Platform_Win32_3D_Technology.h"

Platform_Win32_3D_Technology::Platform_Win32_3D_Technology(HWND window, bool fullscreen, int width,
                                                           int height)
    : window_(window)
    , fullscreen_(fullscreen)
    , width_(width)
    , height_(height)
    , enteredFullscreen_(false)
{ }

Platform_Win32_3D_Technology::~Platform_Win32_3D_Technology()
{
    if (!enteredFullscreen_)
        return;
    SetWindowLongPtrA(window_, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    // SWP_NOMOVE and SWP_NOSIZE keep the full-screen rectangle. SWP_FRAMECHANGED makes the
    // restored border style take effect.
    SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
}

void Platform_Win32_3D_Technology::EnterFullscreen()
{
    SetWindowLongPtrA(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, width_, height_, SWP_FRAMECHANGED);
    enteredFullscreen_ = true;
}
