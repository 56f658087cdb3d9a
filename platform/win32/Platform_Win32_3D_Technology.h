#pragma once

#include <windows.h>

#include "platform/Device3DTechnology.h"

// What every 3-D technology on Windows starts from: the window it draws in,
// the mode and the size of its frames. In full screen the window loses its
// border and stays above the others until the technology goes.
class Platform_Win32_3D_Technology : public Device3DTechnology {
public:
    Platform_Win32_3D_Technology(HWND window, bool fullscreen, int width, int height);
    // Gives the window its border back after full screen.
    ~Platform_Win32_3D_Technology() override;

    Platform_Win32_3D_Technology(const Platform_Win32_3D_Technology&) = delete;
    Platform_Win32_3D_Technology& operator=(const Platform_Win32_3D_Technology&) = delete;

protected:
    // Takes the window's border away and puts it above the others.
    void EnterFullscreen();

    HWND window_;
    bool fullscreen_;
    int width_;
    int height_;

private:
    bool enteredFullscreen_;
};
