#pragma once

#include "platform/FileSystemDevices.h"
#include "platform/Platform_FileSystem.h"

// The file system over Windows files and directories; the devices are the
// logical drives ("C:", "D:", ...). Paths are the system's: '/' and '\'
// both separate components, and letter case does not matter.
class Platform_Win32_FileSystem : public Platform_FileSystem {
public:
    Platform_Win32_FileSystem();

    void SetLogging(bool enabled) override;
    Platform_FileSystem_Directory* CreateDirectoryObject(const char* path) override;
    Platform_FileSystem_File* CreateFileObject(const char* path) override;
    void RescanDevices() override;
    int GetDeviceCount() override;
    Platform_FileSystem_Device* GetDevice(int index) override;

    Platform_Win32_FileSystem(const Platform_Win32_FileSystem&) = delete;
    Platform_Win32_FileSystem& operator=(const Platform_Win32_FileSystem&) = delete;

private:
    FileSystemDevices devices_;
    bool logging_ = false;
};
