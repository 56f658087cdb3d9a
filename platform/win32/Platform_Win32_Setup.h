#pragma once

#include <windows.h>

// The Windows bootstrap; see PlatformSetup. The instance handle is the
// program's, as its entry receives it.
void Platform_Win32_Setup(HINSTANCE instance, const char* commandLine, int screenWidth, int screenHeight);
