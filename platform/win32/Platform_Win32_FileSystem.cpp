/*
 * Gives the platform file system over Windows. Each request for a directory or file object makes a
 * new heap object, which is not kept here, and the trace is told first when logging is on. The
 * device list is rebuilt from the logical drive strings at construction and on each rescan.
 * logging_ is still false at construction, so that first scan is not traced. GetDeviceCount and
 * GetDevice read the list as the last rescan left it.
 */
#include "platform/win32/Platform_Win32_FileSystem.h"

#include <windows.h>

#include "core/StringHelpers.h"
#include "platform/FileSystemDevice.h"
#include "platform/FileSystemTrace.h"
#include "platform/win32/Platform_Win32_FileSystem_Directory.h"
#include "platform/win32/Platform_Win32_FileSystem_File.h"

Platform_Win32_FileSystem::Platform_Win32_FileSystem()
{
    RescanDevices();
}

void Platform_Win32_FileSystem::SetLogging(bool enabled)
{
    logging_ = enabled;
}

Platform_FileSystem_Directory* Platform_Win32_FileSystem::CreateDirectoryObject(const char* path)
{
    if (logging_)
        FileSystemTrace::CreateDirectoryObject(path);
    return new Platform_Win32_FileSystem_Directory(path);
}

Platform_FileSystem_File* Platform_Win32_FileSystem::CreateFileObject(const char* path)
{
    if (logging_)
        FileSystemTrace::CreateFileObject(path);
    return new Platform_Win32_FileSystem_File(path);
}

// The drives' root names ("C:\") follow each other, each ended by a zero,
// the list by a second one; a device is named without the backslash.
void Platform_Win32_FileSystem::RescanDevices()
{
    if (logging_)
        FileSystemTrace::RescanDevices();
    devices_.Clear();
    char roots[256] = {};
    // Asking for 255 of the 256 zeroed bytes keeps a final zero. An answer above 255 is the size
    // that would be needed, so the list is left empty rather than read truncated.
    DWORD length = GetLogicalDriveStringsA(255, roots);
    if (length == 0 || length > 255)
        return;
    for (const char* root = roots; *root;) {
        size_t rootLength = StrLen(root);
        char name[sizeof(roots)] = {};
        // Copying one byte less drops the backslash: "C:\" (length 3) becomes "C:". name was
        // zeroed, so it stays terminated.
        MemCpy(name, root, rootLength - 1);
        devices_.Add(name);
        // Steps over the name and its zero. The empty string that ends the list stops the loop.
        root += rootLength + 1;
    }
}

int Platform_Win32_FileSystem::GetDeviceCount()
{
    return devices_.GetCount();
}

Platform_FileSystem_Device* Platform_Win32_FileSystem::GetDevice(int index)
{
    return devices_.Get(index);
}
