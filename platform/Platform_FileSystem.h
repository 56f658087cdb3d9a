#pragma once

// Files, folders and devices.
class Platform_FileSystem {
public:
    virtual ~Platform_FileSystem() = default;
};
