/*
 * Builds the screen pacer from the performance counter, its frequency, Sleep and the current
 * refresh rate of the window's display. It also keeps the system timer at 1 ms resolution for as
 * long as it lives.
 */
#include "platform/win32/Platform_Win32_Screen_Pacer.h"

#include <mmsystem.h>

namespace {

uint64_t Counter()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<uint64_t>(count.QuadPart);
}

uint64_t Frequency()
{
    LARGE_INTEGER frequency;
    // Answers 0 when the counter's frequency cannot be read.
    if (!QueryPerformanceFrequency(&frequency))
        return 0;
    return static_cast<uint64_t>(frequency.QuadPart);
}

void SleepFor(uint32_t milliseconds)
{
    Sleep(milliseconds);
}

// 0 and 1 stand for the hardware's default rate.
int DisplayRefreshRate(HWND window)
{
    MONITORINFOEXA monitor = {};
    monitor.cbSize = sizeof(monitor);
    HMONITOR handle = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    // Without monitor information the device name is null, and EnumDisplaySettingsA then reads the
    // current display device.
    const char* device = handle && GetMonitorInfoA(handle, &monitor) ? monitor.szDevice : nullptr;
    if (!EnumDisplaySettingsA(device, ENUM_CURRENT_SETTINGS, &mode) || mode.dmDisplayFrequency <= 1)
        return 0;
    return static_cast<int>(mode.dmDisplayFrequency);
}

} // namespace

Platform_Win32_Screen_Pacer::Platform_Win32_Screen_Pacer(HWND window)
    : pacer_(true, DisplayRefreshRate(window), Frequency(), Counter, SleepFor)
{
    timeBeginPeriod(1);
}

Platform_Win32_Screen_Pacer::~Platform_Win32_Screen_Pacer()
{
    timeEndPeriod(1);
}
