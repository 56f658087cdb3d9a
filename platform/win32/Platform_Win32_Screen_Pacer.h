#pragma once

#include <windows.h>

#include "platform/ScreenPacer.h"

// The screen pacer on the performance counter and Sleep, at the refresh
// rate of the window's display (60 Hz when the system does not say). The
// technologies pace themselves with it after the system's own wait, which a
// virtual display may not have; after a real wait it adds next to nothing.
class Platform_Win32_Screen_Pacer {
public:
    // Sleeps are made exact to the millisecond for the pacer's life; the
    // system's default tick (about 15.6 ms) is nearly a frame.
    explicit Platform_Win32_Screen_Pacer(HWND window);
    ~Platform_Win32_Screen_Pacer();

    Platform_Win32_Screen_Pacer(const Platform_Win32_Screen_Pacer&) = delete;
    Platform_Win32_Screen_Pacer& operator=(const Platform_Win32_Screen_Pacer&) = delete;

    // See ScreenPacer::Wait.
    void Wait() { pacer_.Wait(); }

private:
    ScreenPacer pacer_;
};
