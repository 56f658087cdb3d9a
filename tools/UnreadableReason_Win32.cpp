#include "tools/UnreadableReason.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace {

// The C library's words for what Windows answered, as the POSIX tools say
// them.
const char* ReasonOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return std::strerror(EACCES);
    default: return std::strerror(EIO);
    }
}

} // namespace

// Windows names files without regard to case, as the engine resolves them,
// and opening a file for reading takes nothing from it: the path is tried as
// it is written.
const char* UnreadableReason(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ReasonOf(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::strerror(EISDIR);
    const HANDLE file = CreateFileA(path,
                                    GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ReasonOf(GetLastError());
    CloseHandle(file);
    return nullptr;
}
