/*
 * Stores a copy of a directory's path and answers counts and names from the two lists a backend's
 * Scan fills.
 */
#include "platform/FileSystemDirectory.h"

#include "core/Diagnostics.h"
#include "core/StringHelpers.h"

FileSystemDirectory::FileSystemDirectory(const char* path)
{
    // A null path leaves path_ null, which GetPath then answers.
    if (path)
        path_ = StrDup(path);
    else
        DebugText("No path specified!\n");
}

FileSystemDirectory::~FileSystemDirectory()
{
    StrFree(path_);
}

const char* FileSystemDirectory::GetPath()
{
    return path_;
}

int FileSystemDirectory::GetSubdirectoryCount()
{
    return subdirectories_.GetCount();
}

const char* FileSystemDirectory::GetSubdirectory(int index)
{
    return subdirectories_.Get(index);
}

int FileSystemDirectory::GetFileCount()
{
    return files_.GetCount();
}

const char* FileSystemDirectory::GetFile(int index)
{
    return files_.Get(index);
}

bool FileSystemDirectory::IsDotEntry(const char* name)
{
    // name must be non-null. Short-circuiting stops at the terminator, so "." is never read past
    // its end; ".a" and "..." are not dot entries.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
