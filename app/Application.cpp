#include "app/Application.h"

#include "app/BackBuffer.h"
#include "app/Screenshot.h"
#include "audio/MusicDecoders.h"
#include "core/StringHelpers.h"
#include "platform/Platform.h"
#include "platform/Platform_OS.h"
#include "platform/Platform_Screen.h"
#include "render/Bitmap_16bit.h"
#include "render/ImageDecoders.h"
#include "render/Rgb565.h"

namespace {
constexpr int kKeyEnter = 13;
constexpr int kKeyAlt = 18;
constexpr int kKeyF12 = 123;
} // namespace

Application::Application(const char* windowTitle)
{
    if (Platform_OS* os = Platform::GetPlatform_OS())
        os->SetWindowTitle(windowTitle);
    RegisterMusicDecoders();
    RegisterImageDecoders();
}

Application::~Application()
{
    gameStateManager.DeleteCurrentState();
}

void Application::Update(float deltaTime)
{
    inputManager.Update();
    musicManager.Update(deltaTime);
    audio.Update();
    gameStateManager.Update(deltaTime);
}

uint16_t Application::FadeColor(const GameStateManager& states)
{
    float t;
    if (states.IsFadingIn())
        t = states.GetFadeLevel();
    else if (states.IsFadingOut())
        t = 1.0f - states.GetFadeLevel();
    else
        return 0xFFFF;
    if (t < 0)
        t = 0;
    if (t > 1)
        t = 1;
    return Pack565(FloatToInt(t * 31.0f), FloatToInt(t * 63.0f), FloatToInt(t * 31.0f));
}

bool Application::Render(float deltaTime, BackBuffer& backBuffer, bool present)
{
    spriteControllerManager.Update(deltaTime);
    spriteSystem.Update(deltaTime);
    spriteSystem.Render(backBuffer.GetBitmap());

    // Alt+Enter switches between window and full screen, once per press.
    if (inputManager.IsKeyDown(kKeyAlt) && inputManager.WasKeyPressed(kKeyEnter)) {
        if (Platform_Screen* screen = Platform::GetPlatform_Screen())
            screen->SetFullscreen(!screen->GetFullscreen());
        inputManager.RefreshCursor();
    }

    uint16_t modulateColor = FadeColor(gameStateManager);
    // Fully faded out: what the screen shows is black whatever was drawn.
    if (modulateColor == 0)
        backBuffer.GetBitmap()->Clear();
    if (present)
        backBuffer.Present(modulateColor);
    // After the presentation, which may have drawn the frame counter into it.
    if (inputManager.WasKeyPressed(kKeyF12))
        Screenshot::Save(backBuffer.GetBitmap());

    if (Platform_OS* os = Platform::GetPlatform_OS()) {
        // A frame not shown does not yield either: the yield sleeps while
        // the window has no focus, which would pace the frames again.
        if (present)
            os->OsYield();
        if (os->ExitRequested())
            gameStateManager.RequestExit();
    }
    return !gameStateManager.HasExited();
}
