#pragma once

#include "platform/FileSystemNameList.h"
#include "platform/Platform_FileSystem_Directory.h"

// A directory listed with opendir and readdir. The path is resolved without
// regard to case each time the directory is scanned, tested, made or removed.
class Platform_Posix_FileSystem_Directory : public Platform_FileSystem_Directory {
public:
    // A null path writes "No path specified!"; the object then lists nothing.
    explicit Platform_Posix_FileSystem_Directory(const char* path);
    ~Platform_Posix_FileSystem_Directory() override;

    const char* GetPath() override;
    bool Exists() override;
    void Create() override;
    void Delete() override;
    void Scan() override;
    int GetSubdirectoryCount() override;
    const char* GetSubdirectory(int index) override;
    int GetFileCount() override;
    const char* GetFile(int index) override;

    Platform_Posix_FileSystem_Directory(const Platform_Posix_FileSystem_Directory&) = delete;
    Platform_Posix_FileSystem_Directory& operator=(const Platform_Posix_FileSystem_Directory&) = delete;

private:
    char* path_ = nullptr;
    FileSystemNameList subdirectories_;
    FileSystemNameList files_;
};
