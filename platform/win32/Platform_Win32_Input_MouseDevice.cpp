/*
 * Reads the mouse on Windows. The position is the screen cursor converted to the window's client
 * area. The buttons are asked of the keyboard's asynchronous check with VK_LBUTTON and VK_RBUTTON.
 */
#include "platform/win32/Platform_Win32_Input_MouseDevice.h"

#include "core/Diagnostics.h"
#include "platform/win32/Platform_Win32_Input_KeyboardDevice.h"

Platform_Win32_Input_MouseDevice::Platform_Win32_Input_MouseDevice(HWND window)
    : window_(window)
{ }

void Platform_Win32_Input_MouseDevice::GetPosition(float* x, float* y)
{
    POINT cursor;
    if (!GetCursorPos(&cursor)) {
        DebugText("Couldn't get mouse cursor\n");
        // On failure the screen origin is converted instead, so the answer is where the screen's
        // top-left corner lies in client coordinates.
        cursor.x = 0;
        cursor.y = 0;
    }
    ScreenToClient(window_, &cursor);
    *x = static_cast<float>(cursor.x);
    *y = static_cast<float>(cursor.y);
}

bool Platform_Win32_Input_MouseDevice::IsLeftButtonDown()
{
    return Platform_Win32_Input_KeyboardDevice::IsAsyncKeyDown(VK_LBUTTON);
}

bool Platform_Win32_Input_MouseDevice::IsRightButtonDown()
{
    return Platform_Win32_Input_KeyboardDevice::IsAsyncKeyDown(VK_RBUTTON);
}
