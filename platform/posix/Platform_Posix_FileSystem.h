#pragma once

#include "platform/FileSystemDevices.h"
#include "platform/Platform_FileSystem.h"

// The file system over POSIX files and directories. The machine has one
// device, the root "/".
class Platform_Posix_FileSystem : public Platform_FileSystem {
public:
    Platform_Posix_FileSystem();

    void SetLogging(bool enabled) override;
    Platform_FileSystem_Directory* CreateDirectoryObject(const char* path) override;
    Platform_FileSystem_File* CreateFileObject(const char* path) override;
    void RescanDevices() override;
    int GetDeviceCount() override;
    Platform_FileSystem_Device* GetDevice(int index) override;

    Platform_Posix_FileSystem(const Platform_Posix_FileSystem&) = delete;
    Platform_Posix_FileSystem& operator=(const Platform_Posix_FileSystem&) = delete;

private:
    FileSystemDevices devices_;
    bool logging_ = false;
};
