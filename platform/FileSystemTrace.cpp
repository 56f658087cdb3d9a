/*
 * Writes each traced file system event as debugger text, its message framed by a bare marker line
 * above and below.
 */
#include "platform/FileSystemTrace.h"

#include "core/Diagnostics.h"

void FileSystemTrace::RescanDevices()
{
    DebugText("  >> \n");
    DebugText("  >> FileSystem - RescanDevices\n");
    DebugText("  >> \n");
}

void FileSystemTrace::CreateFileObject(const char* path)
{
    // The check comes before any marker line, so a null path leaves no empty frame.
    if (!path)
        return;
    DebugText("  >> \n");
    DebugText("  >> FileSystem - CreateFileObject: %s\n", path);
    DebugText("  >> \n");
}

void FileSystemTrace::CreateDirectoryObject(const char* path)
{
    if (!path)
        return;
    DebugText("  >> \n");
    DebugText("  >> FileSystem - CreateDirectoryObject: %s\n", path);
    DebugText("  >> \n");
}
