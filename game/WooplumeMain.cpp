// The program's entry: the platform, the engine, the back buffer, the game
// and the frame loop.

#include "app/Application.h"
#include "app/BackBuffer.h"
#include "app/FrameJournal.h"
#include "app/FrameTime.h"
#include "app/InputManager.h"
#include "app/ProgramOptions.h"
#include "core/Diagnostics.h"
#include "game/cGame.h"
#include "game/cModeManager.h"
#include "platform/Platform.h"
#include "platform/PlatformMain.h"
#include "platform/PlatformSetup.h"
#include "platform/Platform_Screen.h"

#include <cstdio>
#include <string>
#include <vector>

int GameMain(const char* commandLine)
{
    // Asked from a terminal, before any window opens.
    if (ProgramOptions::AsksForHelp(commandLine)) {
        std::fputs(ProgramOptions::Help("wooplume").c_str(), stdout);
        return 0;
    }
    PlatformSetup(commandLine, cGame::kScreenWidth, cGame::kScreenHeight);
    for (const std::string& word : ProgramOptions::Unknown(commandLine))
        DebugText("%s: there is no such option; it is ignored (--help lists them)\n", word.c_str());

    // Destroyed in reverse: the journal, the back buffer, then the application.
    Application application("Wooplume");
    BackBuffer backBuffer(cGame::kScreenWidth, cGame::kScreenHeight);
    if (Platform_Screen* screen = Platform::GetPlatform_Screen()) {
        screen->SetFullscreen(false);
        screen->SetInterpolationMode(true);
    }
    FrameTime frameTime;
    const std::vector<std::string> folders = cGame::DataFolders();
    std::string dataFolder;
    if (!cGame::FindDataFolder(folders, dataFolder)) {
        DebugText("The game's files (Honeylines.xml, or Wooplume.zip) are in none of these folders:\n");
        for (const std::string& folder : folders)
            DebugText("  %s\n", folder.empty() ? "the working directory" : folder.c_str());
        return 1;
    }
    FrameJournal journal(commandLine);
    cGame::Create(dataFolder, journal.GetSeed());
    cModeManager* modes = cGame::GetInstance()->GetModeManager();

    bool running = true;
    while (running) {
        const float deltaTime = journal.TimeStep(frameTime);
        application.Update(deltaTime);
        journal.ApplyInput(*InputManager::GetInstance());
        modes->Update(deltaTime);
        running = application.Render(deltaTime, backBuffer, journal.ShouldPresent());
        if (modes->HasQuit())
            running = false;
    }
    cGame::Destroy();
    // The platform services are deleted at process exit.
    return 0;
}
