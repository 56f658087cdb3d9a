#include "platform/posix/Platform_Posix_FileSystem.h"

#include "core/Diagnostics.h"
#include "platform/posix/Platform_Posix_FileSystem_Device.h"
#include "platform/posix/Platform_Posix_FileSystem_Directory.h"
#include "platform/posix/Platform_Posix_FileSystem_File.h"

Platform_Posix_FileSystem::Platform_Posix_FileSystem()
{
    RescanDevices();
}

Platform_Posix_FileSystem::~Platform_Posix_FileSystem()
{
    DeleteDevices();
}

void Platform_Posix_FileSystem::SetLogging(bool enabled)
{
    logging_ = enabled;
}

Platform_FileSystem_Directory* Platform_Posix_FileSystem::CreateDirectoryObject(const char* path)
{
    if (logging_ && path) {
        DebugText("  >> \n");
        DebugText("  >> FileSystem - CreateDirectoryObject: %s\n", path);
        DebugText("  >> \n");
    }
    return new Platform_Posix_FileSystem_Directory(path);
}

Platform_FileSystem_File* Platform_Posix_FileSystem::CreateFileObject(const char* path)
{
    if (logging_ && path) {
        DebugText("  >> \n");
        DebugText("  >> FileSystem - CreateFileObject: %s\n", path);
        DebugText("  >> \n");
    }
    return new Platform_Posix_FileSystem_File(path);
}

// Every path of the system hangs off one root, so there is one device.
void Platform_Posix_FileSystem::RescanDevices()
{
    if (logging_) {
        DebugText("  >> \n");
        DebugText("  >> FileSystem - RescanDevices\n");
        DebugText("  >> \n");
    }
    DeleteDevices();
    devices_[deviceCount_++] = new Platform_Posix_FileSystem_Device("/");
}

int Platform_Posix_FileSystem::GetDeviceCount()
{
    return deviceCount_;
}

Platform_FileSystem_Device* Platform_Posix_FileSystem::GetDevice(int index)
{
    if (index < 0 || index >= deviceCount_)
        return nullptr;
    return devices_[index];
}

void Platform_Posix_FileSystem::DeleteDevices()
{
    for (int i = 0; i < deviceCount_; ++i) {
        delete devices_[i];
        devices_[i] = nullptr;
    }
    deviceCount_ = 0;
}
