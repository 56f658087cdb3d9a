#pragma once

#include <windows.h>

#include "platform/Platform_Input_MouseDevice.h"

// The mouse on Windows: the system's cursor position in the main window's
// client coordinates, and the buttons' asynchronous states.
class Platform_Win32_Input_MouseDevice : public Platform_Input_MouseDevice {
public:
    explicit Platform_Win32_Input_MouseDevice(HWND window);

    void GetPosition(float* x, float* y) override;
    bool IsLeftButtonDown() override;
    bool IsRightButtonDown() override;

private:
    HWND window_;
};
