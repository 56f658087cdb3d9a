#pragma once

// The trace lines the file system services write through the debugger text
// while their logging is on.
class FileSystemTrace {
public:
    static void RescanDevices();
    // Nothing for a null path.
    static void CreateFileObject(const char* path);
    static void CreateDirectoryObject(const char* path);
};
