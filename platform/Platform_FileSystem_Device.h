#pragma once

// One storage device (drive) of the machine, owned by the file system service.
class Platform_FileSystem_Device {
public:
    virtual ~Platform_FileSystem_Device() = default;

    // Such as "C:".
    virtual const char* GetName() = 0;
};
