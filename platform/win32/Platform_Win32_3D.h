#pragma once

#include <windows.h>

#include "platform/Device3D.h"

class Platform_Win32_OS;

// The 3-D device on Windows, drawing into the OS service's window through
// one technology, number 0: Direct3D 9 (Platform_Win32_3D_D3D9).
//
// Like the SDL device, it takes turns with the screen service in the window:
// a program shows each frame through one of them.
class Platform_Win32_3D : public Device3D {
public:
    // The window comes from the OS service; width x height is the windowed
    // size, placed at the centre of the desktop. Starts windowed.
    Platform_Win32_3D(Platform_Win32_OS* os, int width, int height);

    const char* GetTechnologyName() const override { return "Direct3D 9"; }

protected:
    std::unique_ptr<Device3DTechnology> MakeTechnology(int number, bool fullscreen, int width,
                                                       int height) override;
    void PlaceWindow(int x, int y, int width, int height) override;

private:
    Platform_Win32_3D(Platform_Win32_OS* os, int width, int height, const RECT& desktop);

    Platform_Win32_OS* os_;
    HWND window_;
};
