#pragma once

#include "platform/Platform_FileSystem_Device.h"
#include "platform/Platform_FileSystem_Directory.h"
#include "platform/Platform_FileSystem_File.h"

// The engine's only way to the disk: file and directory objects for paths,
// and the machine's storage devices. Paths are used as given: relative ones
// resolve against the current directory, and both '/' and '\' separate
// components. Failures are written as one line of debugger text and answered
// with false, 0 or null; nothing here stops the program.
class Platform_FileSystem {
public:
    virtual ~Platform_FileSystem() = default;

    // Trace lines for the three operations below; off at start.
    virtual void SetLogging(bool enabled) = 0;

    // A new directory object for the path, already scanned; the caller owns it.
    virtual Platform_FileSystem_Directory* CreateDirectoryObject(const char* path) = 0;

    // A new, closed file object for the path; the caller owns it. Creating
    // it does not touch the disk.
    virtual Platform_FileSystem_File* CreateFileObject(const char* path) = 0;

    // Rebuilds the device list.
    virtual void RescanDevices() = 0;

    virtual int GetDeviceCount() = 0;
    // Owned by the service; null for an index out of range.
    virtual Platform_FileSystem_Device* GetDevice(int index) = 0;
};
