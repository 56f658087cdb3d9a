#pragma once

#include "platform/Platform_FileSystem.h"

class Platform_Posix_FileSystem_Device;

// The file system over POSIX files and directories. The machine has one
// device, the root "/".
class Platform_Posix_FileSystem : public Platform_FileSystem {
public:
    Platform_Posix_FileSystem();
    ~Platform_Posix_FileSystem() override;

    void SetLogging(bool enabled) override;
    Platform_FileSystem_Directory* CreateDirectoryObject(const char* path) override;
    Platform_FileSystem_File* CreateFileObject(const char* path) override;
    void RescanDevices() override;
    int GetDeviceCount() override;
    Platform_FileSystem_Device* GetDevice(int index) override;

    Platform_Posix_FileSystem(const Platform_Posix_FileSystem&) = delete;
    Platform_Posix_FileSystem& operator=(const Platform_Posix_FileSystem&) = delete;

private:
    void DeleteDevices();

    static constexpr int kMaxDevices = 64;

    int deviceCount_ = 0;
    Platform_Posix_FileSystem_Device* devices_[kMaxDevices] = {};
    bool logging_ = false;
};
