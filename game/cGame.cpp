#include "game/cGame.h"

#include "game/cModeManager.h"
#include "platform/Platform.h"
#include "platform/Platform_FileSystem.h"
#include "platform/Platform_OS.h"
#include "render/cBitmapFont.h"

// WOOPLUME_INSTALLED_DATA, set by the build, is where an installed game
// keeps its files, relative to the executable's folder.

cGame* cGame::instance = nullptr;

namespace {

const char kContentFile[] = "Honeylines.xml";

bool FileExists(const std::string& path)
{
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    Platform_FileSystem_File* file = fileSystem ? fileSystem->CreateFileObject(path.c_str()) : nullptr;
    const bool exists = file && file->Exists();
    delete file;
    return exists;
}

} // namespace

std::string cGame::FindDataFolder()
{
    if (FileExists(kContentFile))
        return "";
    Platform_OS* os = Platform::GetPlatform_OS();
    const char* executableFolder = os ? os->GetExecutableFolder() : nullptr;
    if (executableFolder) {
        const std::string installed = std::string(executableFolder) + "/" WOOPLUME_INSTALLED_DATA "/";
        if (FileExists(installed + kContentFile))
            return installed;
    }
    return "";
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
