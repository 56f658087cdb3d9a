#include "platform/win32/Platform_Win32_Time.h"

#include <windows.h>

namespace {

double ReadCounter()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart);
}

double ReadFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
}

} // namespace

Platform_Win32_Time::Platform_Win32_Time()
    : frequency_(ReadFrequency())
    , startCount_(ReadCounter())
{ }

float Platform_Win32_Time::GetTime()
{
    return static_cast<float>((ReadCounter() - startCount_) / frequency_);
}

DateTime Platform_Win32_Time::GetDateTime(bool utc)
{
    SYSTEMTIME now;
    if (utc)
        GetSystemTime(&now);
    else
        GetLocalTime(&now);
    DateTime date;
    date.year = now.wYear;
    date.month = static_cast<uint8_t>(now.wMonth);
    date.day = static_cast<uint8_t>(now.wDay);
    date.dayOfWeek = static_cast<uint8_t>(now.wDayOfWeek);
    date.hour = static_cast<uint8_t>(now.wHour);
    date.minute = static_cast<uint8_t>(now.wMinute);
    date.second = static_cast<uint8_t>(now.wSecond);
    return date;
}
