/*
 * Provides a file over one Windows handle kept in handle_. Create and Open both go through
 * OpenHandle, which refuses a second open. Close or the destructor gives the handle back.
 * Positions pass through MovePointer to SetFilePointerEx and come back as int. Reads and writes
 * loop over chunks that ReadFile and WriteFile can take.
 */
#include "platform/win32/Platform_Win32_FileSystem_File.h"

#include <windows.h>

#include <climits>

#include "core/Diagnostics.h"
#include "platform/win32/Platform_Win32_FileSystem_Entry.h"

namespace {

// ReadFile and WriteFile move at most this many bytes a call.
constexpr size_t kMaxTransfer = 1u << 30;

HANDLE Handle(void* handle)
{
    return static_cast<HANDLE>(handle);
}

} // namespace

Platform_Win32_FileSystem_File::Platform_Win32_FileSystem_File(const char* path)
    : FileSystemFile(path)
{ }

Platform_Win32_FileSystem_File::~Platform_Win32_FileSystem_File()
{
    if (handle_)
        CloseHandle(Handle(handle_));
}

bool Platform_Win32_FileSystem_File::IsOpen() const
{
    return handle_ != nullptr;
}

bool Platform_Win32_FileSystem_File::Exists()
{
    Platform_Win32_FileSystem_Entry entry = Platform_Win32_FileSystem_Entry::Find(path_);
    return entry.found && !entry.directory;
}

bool Platform_Win32_FileSystem_File::OpenHandle(unsigned long access, unsigned long disposition,
                                                unsigned long flags)
{
    if (handle_) {
        DebugText("File already open\n");
        return false;
    }
    if (!path_)
        return false;
    HANDLE handle =
        CreateFileA(path_, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, flags, nullptr);
    // CreateFile reports failure as INVALID_HANDLE_VALUE, not null. On failure handle_ stays null
    // and IsOpen stays false.
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    handle_ = handle;
    return true;
}

bool Platform_Win32_FileSystem_File::Create()
{
    // CREATE_ALWAYS makes the file, or empties an existing one, and opens it for writing only.
    return OpenHandle(GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
}

bool Platform_Win32_FileSystem_File::Open()
{
    // Read access only, and it fails when the file does not exist.
    return OpenHandle(GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

bool Platform_Win32_FileSystem_File::Close()
{
    if (!handle_) {
        DebugText("File not open\n");
        return false;
    }
    BOOL closed = CloseHandle(Handle(handle_));
    // handle_ is cleared even when CloseHandle fails. The handle is then not closed a second time,
    // and the file can be opened again.
    handle_ = nullptr;
    return closed != 0;
}

void Platform_Win32_FileSystem_File::Delete()
{
    if (path_)
        DeleteFileA(path_);
}

// A position the 32-bit interface cannot express is refused like a failed seek.
int Platform_Win32_FileSystem_File::MovePointer(long long offset, unsigned long method)
{
    if (!handle_) {
        DebugText("File not open\n");
        // A closed file answers 0, not the -1 of a failed seek.
        return 0;
    }
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    // Example: on a 3 GiB file, SetPosition(0, 2) reaches 3221225472, above INT_MAX, so the answer
    // is -1.
    if (!SetFilePointerEx(Handle(handle_), distance, &position, method) || position.QuadPart > INT_MAX)
        return -1;
    return static_cast<int>(position.QuadPart);
}

int Platform_Win32_FileSystem_File::SetPosition(int offset, int origin)
{
    // Origin 1 counts from the current position and 2 from the end. Any other value, 0 included,
    // counts from the start.
    return MovePointer(offset, origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN);
}

int Platform_Win32_FileSystem_File::GetPosition()
{
    return MovePointer(0, FILE_CURRENT);
}

int64_t Platform_Win32_FileSystem_File::ReadBytes(void* bytes, size_t byteCount)
{
    size_t done = 0;
    while (done < byteCount) {
        // Example: 3 GiB is read in three calls of 1 GiB each; a count under 1 GiB goes in one
        // call. A byteCount of 0 makes no call and answers 0.
        size_t wanted = byteCount - done < kMaxTransfer ? byteCount - done : kMaxTransfer;
        DWORD got = 0;
        // A failed call answers -1, even when earlier chunks were already read.
        if (!ReadFile(
                Handle(handle_), static_cast<char*>(bytes) + done, static_cast<DWORD>(wanted), &got, nullptr))
            return -1;
        // Zero bytes means end of file. The count so far is the answer, so near the end it can be
        // less than byteCount.
        if (got == 0)
            break;
        done += got;
    }
    return static_cast<int64_t>(done);
}

int64_t Platform_Win32_FileSystem_File::WriteBytes(const void* bytes, size_t byteCount)
{
    size_t done = 0;
    while (done < byteCount) {
        size_t wanted = byteCount - done < kMaxTransfer ? byteCount - done : kMaxTransfer;
        DWORD put = 0;
        // A write that moves no bytes counts as failure, so the loop cannot spin without progress.
        if (!WriteFile(Handle(handle_),
                       static_cast<const char*>(bytes) + done,
                       static_cast<DWORD>(wanted),
                       &put,
                       nullptr) ||
            put == 0)
            return -1;
        done += put;
    }
    return static_cast<int64_t>(done);
}
