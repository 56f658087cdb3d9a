#include "assets/AssetProblem.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/Platform_FileSystem.h"
#include "platform/Platform_FileSystem_Directory.h"
#include "platform/Platform_FileSystem_File.h"

const char* AssetProblem::WhyNotOpened(const char* path)
{
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    if (!fileSystem || !path) {
        return "there is no such file";
    }
    const std::unique_ptr<Platform_FileSystem_Directory> folder(fileSystem->CreateDirectoryObject(path));
    if (folder && folder->Exists()) {
        return "it is a folder, not a file";
    }
    const std::unique_ptr<Platform_FileSystem_File> file(fileSystem->CreateFileObject(path));
    if (!file || !file->Exists()) {
        return "there is no such file";
    }
    return "the file cannot be opened";
}
