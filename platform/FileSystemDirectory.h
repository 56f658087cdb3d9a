#pragma once

#include "platform/FileSystemNameList.h"
#include "platform/Platform_FileSystem_Directory.h"

// What the directory objects of every backend share: the path and the two
// name lists that the backend's Scan fills.
class FileSystemDirectory : public Platform_FileSystem_Directory {
public:
    // A null path writes "No path specified!"; the object then lists nothing.
    explicit FileSystemDirectory(const char* path);
    ~FileSystemDirectory() override;

    FileSystemDirectory(const FileSystemDirectory&) = delete;
    FileSystemDirectory& operator=(const FileSystemDirectory&) = delete;

    const char* GetPath() override;
    int GetSubdirectoryCount() override;
    const char* GetSubdirectory(int index) override;
    int GetFileCount() override;
    const char* GetFile(int index) override;

protected:
    // "." and "..", which a listing leaves out.
    static bool IsDotEntry(const char* name);

    char* path_ = nullptr;
    FileSystemNameList subdirectories_;
    FileSystemNameList files_;
};
