// The program's entry: the platform, the engine, the back buffer and the
// frame loop.

#include "app/Application.h"
#include "app/BackBuffer.h"
#include "app/FrameTime.h"
#include "game/cSpriteTestScene.h"
#include "platform/Platform.h"
#include "platform/PlatformMain.h"
#include "platform/PlatformSetup.h"
#include "platform/Platform_Screen.h"

namespace {
constexpr int kScreenWidth = 626;
constexpr int kScreenHeight = 596;
} // namespace

int GameMain(const char* commandLine)
{
    PlatformSetup(commandLine, kScreenWidth, kScreenHeight);

    // Destroyed in reverse: the back buffer, then the application.
    Application application("Wooplume");
    BackBuffer backBuffer(kScreenWidth, kScreenHeight);
    if (Platform_Screen* screen = Platform::GetPlatform_Screen()) {
        screen->SetFullscreen(false);
        screen->SetInterpolationMode(true);
    }
    FrameTime frameTime;
    cSpriteTestScene scene(kScreenWidth, kScreenHeight);

    bool running = true;
    while (running) {
        float deltaTime = frameTime.Update();
        application.Update(deltaTime);
        scene.Update(deltaTime);
        running = application.Render(deltaTime, backBuffer);
    }
    // The platform services are deleted at process exit.
    return 0;
}
