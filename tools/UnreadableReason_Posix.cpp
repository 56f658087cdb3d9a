#include "tools/UnreadableReason.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/Platform_Posix_FileSystem_Path.h"

const char* UnreadableReason(const char* path)
{
    // A path the engine does not resolve fails as it is written.
    const Platform_Posix_FileSystem_Path resolved(path);
    const char* text =
        resolved.GetResult() == Platform_Posix_FileSystem_Path::Found ? resolved.GetText() : path;
    struct stat status;
    if (stat(text, &status) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (access(text, R_OK) != 0) {
        return std::strerror(errno);
    }
    return nullptr;
}
