#pragma once

// The file system service of the backend the tests are built with, for the
// fixtures that stand on real files.
#if defined(_WIN32)
#include "platform/win32/Platform_Win32_FileSystem.h"
using BackendFileSystem = Platform_Win32_FileSystem;
#else
#include "platform/posix/Platform_Posix_FileSystem.h"
using BackendFileSystem = Platform_Posix_FileSystem;
#endif
