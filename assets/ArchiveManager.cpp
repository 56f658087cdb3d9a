#include "assets/ArchiveManager.h"

#include "assets/Archive.h"
#include "assets/ArchiveFile.h"
#include "assets/Filename.h"
#include "core/Diagnostics.h"
#include "core/StringHelpers.h"
#include "platform/Platform.h"
#include "platform/Platform_FileSystem.h"

ArchiveManager::ArchiveManager()
{
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    if (!fileSystem)
        return;
    Platform_FileSystem_Directory* directory = fileSystem->CreateDirectoryObject(".");
    if (directory->Exists()) {
        for (int i = 0; i < directory->GetSubdirectoryCount(); ++i)
            subdirectories.Add(StringId(directory->GetSubdirectory(i)));
    }
    delete directory;
}

ArchiveManager::~ArchiveManager()
{
    for (int i = 0; i < archives.GetCount(); ++i)
        delete archives.Get(i);
}

ArchiveFile* ArchiveManager::Open(Filename& filename)
{
    if (subdirectories.GetCount() > 0) {
        if (ArchiveFile* loose = OpenLooseFile(filename))
            return loose;
    }
    for (int i = archives.GetCount() - 1; i >= 0; --i) {
        if (ArchiveFile* stored = archives.Get(i)->Open(filename.GetStringId()))
            return stored;
    }
    return nullptr;
}

// A name whose first component is a subdirectory of the working directory
// is a loose file, viewed whole.
ArchiveFile* ArchiveManager::OpenLooseFile(Filename& filename)
{
    const char* path = filename.GetString();
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    if (!path || !fileSystem)
        return nullptr;
    size_t length = 0;
    while (path[length] && path[length] != '/' && path[length] != '\\')
        ++length;
    char* first = StrDup(path);
    if (!first)
        return nullptr;
    first[length] = 0;
    StringId component(first);
    StrFree(first);

    bool listed = false;
    for (int i = 0; i < subdirectories.GetCount() && !listed; ++i)
        listed = subdirectories.Get(i) == component;
    if (!listed)
        return nullptr;

    Platform_FileSystem_File* file = fileSystem->CreateFileObject(path);
    if (file->Exists() && file->Open()) {
        // The file stays at its end: every read seeks first. A file too
        // large for 32-bit positions answers -1 and is no asset.
        file->SetPosition(0, 2);
        int size = file->GetPosition();
        if (size >= 0) {
            ArchiveFile* view = new ArchiveFile;
            view->file = file;
            view->size = size;
            return view;
        }
    }
    delete file;
    return nullptr;
}

bool ArchiveManager::Mount(const Filename& filename)
{
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    const char* path = filename.GetString();
    if (!fileSystem || !path) {
        DebugText("Failed to mount archive %s: no file system\n", path ? path : "(no name)");
        return false;
    }
    Platform_FileSystem_File* file = fileSystem->CreateFileObject(path);
    if (!file->Open()) {
        delete file;
        DebugText("Failed to mount archive %s: it cannot be opened\n", path);
        return false;
    }
    return Add(new Archive(file), path);
}

bool ArchiveManager::Mount(const void* bytes, int size)
{
    return Add(new Archive(bytes, size), "in memory");
}

bool ArchiveManager::Add(Archive* archive, const char* name)
{
    if (const char* problem = archive->GetProblem()) {
        DebugText("Failed to mount archive %s: %s\n", name, problem);
        delete archive;
        return false;
    }
    archives.Add(archive);
    return true;
}
