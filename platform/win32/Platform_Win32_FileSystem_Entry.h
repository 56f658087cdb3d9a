#pragma once

// What FindFirstFile finds at a path: whether an entry is there and whether
// it is a directory. A null path, or one that cannot be searched, names none.
struct Platform_Win32_FileSystem_Entry {
    bool found = false;
    bool directory = false;

    static Platform_Win32_FileSystem_Entry Find(const char* path);
};
