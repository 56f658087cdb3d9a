/*
 * Fills an Entry from one FindFirstFileA search and closes the handle at once. Only the first
 * match's attributes are read, so a wildcard path reports whichever entry comes first.
 */
#include "platform/win32/Platform_Win32_FileSystem_Entry.h"

#include <windows.h>

Platform_Win32_FileSystem_Entry Platform_Win32_FileSystem_Entry::Find(const char* path)
{
    Platform_Win32_FileSystem_Entry result;
    if (!path)
        return result;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return result;
    FindClose(search);
    result.found = true;
    result.directory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return result;
}
