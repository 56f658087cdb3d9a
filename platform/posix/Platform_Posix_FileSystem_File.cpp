#include "platform/posix/Platform_Posix_FileSystem_File.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

#include "core/Diagnostics.h"
#include "platform/posix/Platform_Posix_FileSystem_Path.h"

namespace {

// A position the 32-bit interface cannot express is refused like a failed seek.
int PositionAnswer(off_t position)
{
    if (position < 0 || position > INT_MAX)
        return -1;
    return static_cast<int>(position);
}

} // namespace

Platform_Posix_FileSystem_File::Platform_Posix_FileSystem_File(const char* path)
    : FileSystemFile(path)
{ }

Platform_Posix_FileSystem_File::~Platform_Posix_FileSystem_File()
{
    if (handle_ >= 0)
        close(handle_);
}

bool Platform_Posix_FileSystem_File::IsOpen() const
{
    return handle_ >= 0;
}

bool Platform_Posix_FileSystem_File::Exists()
{
    Platform_Posix_FileSystem_Path path(path_);
    struct stat status;
    return path.GetResult() == Platform_Posix_FileSystem_Path::Found && stat(path.GetText(), &status) == 0 &&
        !S_ISDIR(status.st_mode);
}

bool Platform_Posix_FileSystem_File::Create()
{
    if (handle_ >= 0) {
        DebugText("File already open\n");
        return false;
    }
    Platform_Posix_FileSystem_Path path(path_);
    if (path.GetResult() == Platform_Posix_FileSystem_Path::Unreachable)
        return false;
    handle_ = open(path.GetText(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return handle_ >= 0;
}

bool Platform_Posix_FileSystem_File::Open()
{
    if (handle_ >= 0) {
        DebugText("File already open\n");
        return false;
    }
    Platform_Posix_FileSystem_Path path(path_);
    if (path.GetResult() != Platform_Posix_FileSystem_Path::Found)
        return false;
    int handle = open(path.GetText(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // A directory opens for reading here but is not a file to the engine.
    struct stat status;
    if (fstat(handle, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(handle);
        return false;
    }
    handle_ = handle;
    return true;
}

bool Platform_Posix_FileSystem_File::Close()
{
    if (handle_ < 0) {
        DebugText("File not open\n");
        return false;
    }
    int result = close(handle_);
    handle_ = -1;
    return result == 0;
}

void Platform_Posix_FileSystem_File::Delete()
{
    if (!path_)
        return;
    Platform_Posix_FileSystem_Path path(path_);
    if (path.GetResult() == Platform_Posix_FileSystem_Path::Found)
        unlink(path.GetText());
}

int Platform_Posix_FileSystem_File::SetPosition(int offset, int origin)
{
    if (handle_ < 0) {
        DebugText("File not open\n");
        return 0;
    }
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return PositionAnswer(lseek(handle_, offset, whence));
}

int Platform_Posix_FileSystem_File::GetPosition()
{
    if (handle_ < 0) {
        DebugText("File not open\n");
        return 0;
    }
    return PositionAnswer(lseek(handle_, 0, SEEK_CUR));
}

int64_t Platform_Posix_FileSystem_File::ReadBytes(void* bytes, size_t byteCount)
{
    size_t done = 0;
    while (done < byteCount) {
        ssize_t got = read(handle_, static_cast<char*>(bytes) + done, byteCount - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

int64_t Platform_Posix_FileSystem_File::WriteBytes(const void* bytes, size_t byteCount)
{
    size_t done = 0;
    while (done < byteCount) {
        ssize_t put = write(handle_, static_cast<const char*>(bytes) + done, byteCount - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return -1;
        done += static_cast<size_t>(put);
    }
    return static_cast<int64_t>(done);
}
