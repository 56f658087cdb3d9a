#pragma once

#include "platform/FileSystemDirectory.h"

// A directory listed with opendir and readdir. The path is resolved without
// regard to case each time the directory is scanned, tested, made or removed.
class Platform_Posix_FileSystem_Directory : public FileSystemDirectory {
public:
    explicit Platform_Posix_FileSystem_Directory(const char* path);

    bool Exists() override;
    void Create() override;
    void Delete() override;
    void Scan() override;
};
