#pragma once

// Windows Sockets' header, which brings windows.h after it: the setup
// installs the network service, whose header must come before windows.h.
#include <winsock2.h>

// The Windows bootstrap; see PlatformSetup. The instance handle is the
// program's, as its entry receives it.
void Platform_Win32_Setup(HINSTANCE instance, const char* commandLine, int screenWidth, int screenHeight);
