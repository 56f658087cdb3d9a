#pragma once

#include "platform/FileSystemDirectory.h"

// A directory listed with FindFirstFile and FindNextFile.
class Platform_Win32_FileSystem_Directory : public FileSystemDirectory {
public:
    explicit Platform_Win32_FileSystem_Directory(const char* path);

    bool Exists() override;
    void Create() override;
    void Delete() override;
    void Scan() override;
};
