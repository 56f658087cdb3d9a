#include "platform/posix/Platform_Posix_FileSystem.h"

#include "platform/FileSystemDevice.h"
#include "platform/FileSystemTrace.h"
#include "platform/posix/Platform_Posix_FileSystem_Directory.h"
#include "platform/posix/Platform_Posix_FileSystem_File.h"

Platform_Posix_FileSystem::Platform_Posix_FileSystem()
{
    RescanDevices();
}

void Platform_Posix_FileSystem::SetLogging(bool enabled)
{
    logging_ = enabled;
}

Platform_FileSystem_Directory* Platform_Posix_FileSystem::CreateDirectoryObject(const char* path)
{
    if (logging_)
        FileSystemTrace::CreateDirectoryObject(path);
    return new Platform_Posix_FileSystem_Directory(path);
}

Platform_FileSystem_File* Platform_Posix_FileSystem::CreateFileObject(const char* path)
{
    if (logging_)
        FileSystemTrace::CreateFileObject(path);
    return new Platform_Posix_FileSystem_File(path);
}

// Every path of the system hangs off one root, so there is one device.
void Platform_Posix_FileSystem::RescanDevices()
{
    if (logging_)
        FileSystemTrace::RescanDevices();
    devices_.Clear();
    devices_.Add("/");
}

int Platform_Posix_FileSystem::GetDeviceCount()
{
    return devices_.GetCount();
}

Platform_FileSystem_Device* Platform_Posix_FileSystem::GetDevice(int index)
{
    return devices_.Get(index);
}
