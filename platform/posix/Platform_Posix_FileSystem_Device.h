#pragma once

#include "platform/Platform_FileSystem_Device.h"

class Platform_Posix_FileSystem_Device : public Platform_FileSystem_Device {
public:
    // Keeps at most the first 10 characters of the name.
    explicit Platform_Posix_FileSystem_Device(const char* name);
    ~Platform_Posix_FileSystem_Device() override;

    const char* GetName() override;

    Platform_Posix_FileSystem_Device(const Platform_Posix_FileSystem_Device&) = delete;
    Platform_Posix_FileSystem_Device& operator=(const Platform_Posix_FileSystem_Device&) = delete;

private:
    char* name_;
};
