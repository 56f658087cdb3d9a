#include "platform/posix/Platform_Posix_FileSystem_Directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/Platform_Posix_FileSystem_Path.h"

namespace {

// Links count as what they point to, as they do when opened; a broken link
// is listed among the files.
bool IsDirectory(DIR* listing, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat status;
    return fstatat(dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

Platform_Posix_FileSystem_Directory::Platform_Posix_FileSystem_Directory(const char* path)
    : FileSystemDirectory(path)
{
    Scan();
}

bool Platform_Posix_FileSystem_Directory::Exists()
{
    Platform_Posix_FileSystem_Path path(path_);
    struct stat status;
    return path.GetResult() == Platform_Posix_FileSystem_Path::Found && stat(path.GetText(), &status) == 0 &&
        S_ISDIR(status.st_mode);
}

void Platform_Posix_FileSystem_Directory::Create()
{
    Platform_Posix_FileSystem_Path path(path_);
    if (path.GetResult() == Platform_Posix_FileSystem_Path::Missing)
        mkdir(path.GetText(), 0777);
}

void Platform_Posix_FileSystem_Directory::Delete()
{
    Platform_Posix_FileSystem_Path path(path_);
    if (path.GetResult() == Platform_Posix_FileSystem_Path::Found)
        rmdir(path.GetText());
}

void Platform_Posix_FileSystem_Directory::Scan()
{
    if (!path_)
        return;
    subdirectories_.Clear();
    files_.Clear();
    Platform_Posix_FileSystem_Path path(path_);
    if (path.GetResult() != Platform_Posix_FileSystem_Path::Found)
        return;
    DIR* listing = opendir(path.GetText());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        if (!IsDirectory(listing, entry))
            files_.Add(entry->d_name);
        else if (!IsDotEntry(entry->d_name))
            subdirectories_.Add(entry->d_name);
    }
    closedir(listing);
}
