#include "game/cGame.h"

#include "assets/ArchiveManager.h"
#include "assets/Filename.h"
#include "game/cModeManager.h"
#include "platform/Platform.h"
#include "platform/Platform_FileSystem.h"
#include "platform/Platform_OS.h"
#include "render/cBitmapFont.h"

#include <vector>

// WOOPLUME_INSTALLED_DATA, set by the build, is where an installed game
// keeps its files, relative to the executable's folder; WOOPLUME_SOURCE_DATA
// is the source tree's data folder, for a build run where it was built
// (packages are built without it).

cGame* cGame::instance = nullptr;

namespace {

const char kContentFile[] = "Honeylines.xml";
const char kArchiveFile[] = "Wooplume.zip";

bool FileExists(const std::string& path)
{
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    Platform_FileSystem_File* file = fileSystem ? fileSystem->CreateFileObject(path.c_str()) : nullptr;
    const bool exists = file && file->Exists();
    delete file;
    return exists;
}

} // namespace

std::vector<std::string> cGame::DataFolders()
{
    Platform_OS* os = Platform::GetPlatform_OS();
    const char* executableFolder = os ? os->GetExecutableFolder() : nullptr;
    std::vector<std::string> folders{""};
    if (executableFolder) {
        folders.push_back(std::string(executableFolder) + "/");
        folders.push_back(std::string(executableFolder) + "/" WOOPLUME_INSTALLED_DATA "/");
    }
#ifdef WOOPLUME_SOURCE_DATA
    folders.push_back(WOOPLUME_SOURCE_DATA "/");
#endif
    return folders;
}

bool cGame::FindDataFolder(const std::vector<std::string>& folders, std::string& folder)
{
    for (const std::string& candidate : folders) {
        if (FileExists(candidate + kContentFile)) {
            folder = candidate;
            return true;
        }
        // Names in the archive start at its root. One the manager refuses
        // has said why; the search goes on.
        if (ArchiveManager::Exists() && FileExists(candidate + kArchiveFile) &&
            ArchiveManager::GetInstance()->Mount(Filename((candidate + kArchiveFile).c_str()))) {
            folder = "";
            return true;
        }
    }
    return false;
}

void cGame::Create(const std::string& dataFolder, uint32_t randomSeed)
{
    Destroy();
    instance = new cGame;
    // The glyph sheet: cells of 48 x 56, 2 pixels between letters, spaces
    // of 20, lines 60 apart, one layer.
    instance->font = new cBitmapFont((dataFolder + "Fonts/Font.png").c_str(), 48, 56, 2, 20, 60, 1);
    instance->modeManager = new cModeManager(dataFolder, randomSeed);
}

void cGame::Destroy()
{
    delete instance;
    instance = nullptr;
}

cGame::~cGame()
{
    delete modeManager;
    delete font;
}
