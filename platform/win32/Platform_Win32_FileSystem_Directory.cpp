/*
 * Lists a directory with the Find API. Construction scans at once, and each Scan refills the file
 * and subdirectory name lists from one search. Exists asks the Entry lookup. Create and Delete go
 * to the system and ignore its answer. With a null path every call does nothing, and Exists
 * answers false.
 */
#include "platform/win32/Platform_Win32_FileSystem_Directory.h"

#include <windows.h>

#include <string>

#include "platform/win32/Platform_Win32_FileSystem_Entry.h"

Platform_Win32_FileSystem_Directory::Platform_Win32_FileSystem_Directory(const char* path)
    : FileSystemDirectory(path)
{
    Scan();
}

bool Platform_Win32_FileSystem_Directory::Exists()
{
    Platform_Win32_FileSystem_Entry entry = Platform_Win32_FileSystem_Entry::Find(path_);
    return entry.found && entry.directory;
}

void Platform_Win32_FileSystem_Directory::Create()
{
    if (path_)
        CreateDirectoryA(path_, nullptr);
}

void Platform_Win32_FileSystem_Directory::Delete()
{
    if (path_)
        RemoveDirectoryA(path_);
}

void Platform_Win32_FileSystem_Directory::Scan()
{
    if (!path_)
        return;
    subdirectories_.Clear();
    files_.Clear();
    // The pattern matches every name in the directory, "." and ".." included.
    const std::string pattern = std::string(path_) + "/*";
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
    // The lists were cleared first, so a failed search leaves both empty.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Any entry without the directory attribute is a file. A directory is listed only when
        // IsDotEntry refuses its name.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files_.Add(entry.cFileName);
        else if (!IsDotEntry(entry.cFileName))
            subdirectories_.Add(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}
