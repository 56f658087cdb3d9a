#include "platform/win32/Platform_Win32_Wine.h"

#include <windows.h>

// Wine's own exports of "ntdll" tell it from Windows. Older Wine exported
// "wine_get_unix_file_name" from it; current Wine exports that one from
// "kernel32" alone, so "wine_get_version", which "ntdll" still exports,
// answers when the first is missing.
bool IsRunningUnderWine()
{
    HMODULE ntdll = LoadLibraryA("ntdll");
    if (!ntdll)
        return false;
    bool wine = GetProcAddress(ntdll, "wine_get_unix_file_name") != nullptr ||
        GetProcAddress(ntdll, "wine_get_version") != nullptr;
    FreeLibrary(ntdll);
    return wine;
}
