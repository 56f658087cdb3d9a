#pragma once

#include "platform/Platform_FileSystem_Device.h"

// A storage device as the system names it: "C:", or "/" where every path
// hangs off one root.
class FileSystemDevice : public Platform_FileSystem_Device {
public:
    // Keeps at most the first 10 characters of the name.
    explicit FileSystemDevice(const char* name);
    ~FileSystemDevice() override;

    const char* GetName() override;

    FileSystemDevice(const FileSystemDevice&) = delete;
    FileSystemDevice& operator=(const FileSystemDevice&) = delete;

private:
    char* name_;
};
