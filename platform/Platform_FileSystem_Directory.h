#pragma once

// A directory on disk and the names in it as of its last Scan. Belongs to
// whoever asked the file system for it.
class Platform_FileSystem_Directory {
public:
    virtual ~Platform_FileSystem_Directory() = default;

    // The path given at creation, or null.
    virtual const char* GetPath() = 0;

    // Whether the path names an existing directory.
    virtual bool Exists() = 0;

    // Makes the directory, one level: the parent must exist.
    virtual void Create() = 0;

    // Removes the directory, which must be empty.
    virtual void Delete() = 0;

    // Lists the directory again: bare names of its files and of its
    // subdirectories other than "." and "..", in the system's order.
    virtual void Scan() = 0;

    virtual int GetSubdirectoryCount() = 0;
    // Null for an index out of range.
    virtual const char* GetSubdirectory(int index) = 0;
    virtual int GetFileCount() = 0;
    // Null for an index out of range.
    virtual const char* GetFile(int index) = 0;
};
