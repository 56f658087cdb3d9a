#pragma once

// The network service of the backend the tests are built with, for the
// tests of what every backend does alike.
#ifdef _WIN32
#include "platform/win32/Platform_Win32_Network.h"
using NetworkBackend = Platform_Win32_Network;
#else
#include "platform/posix/Platform_Posix_Network.h"
using NetworkBackend = Platform_Posix_Network;
#endif
