#include "platform/sdl/Platform_SDL_Setup.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <new>

#include "platform/Platform.h"
#include "platform/Platform3DSetup.h"
#include "platform/PlatformSetup.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "platform/posix/Platform_Posix_Time.h"
#ifndef __EMSCRIPTEN__
#include "platform/posix/Platform_Posix_Network.h"
#include "platform/sdl/Platform_SDL_3D.h"
#endif
#include "platform/sdl/Platform_SDL_Input.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Screen.h"
#include "platform/sdl/Platform_SDL_Sound.h"

// A failed allocation hands null to the registry, which leaves the slot empty.
void Platform_SDL_Setup(const char* commandLine, int screenWidth, int screenHeight)
{
#ifdef __EMSCRIPTEN__
    // In a page the OS service's wait for the next animation frame is the
    // frame's one wait: SDL neither hands control to the browser itself
    // (after each presentation) nor waits for a vertical blank, and so the
    // screen's pacer stays off too.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
#endif
    Platform::SetPlatform_OS(new (std::nothrow) Platform_SDL_OS(commandLine));
    // The registry keeps an OS service it already had and deletes the new
    // one: the window is the current service's (none if it is not SDL's).
    Platform_SDL_OS* os = dynamic_cast<Platform_SDL_OS*>(Platform::GetPlatform_OS());
    Platform::SetPlatform_Time(new (std::nothrow) Platform_Posix_Time);
    Platform::SetPlatform_Sound(new (std::nothrow) Platform_SDL_Sound(Platform::GetPlatform_OS()));
    Platform::SetPlatform_Input(new (std::nothrow) Platform_SDL_Input(os));
    Platform::SetPlatform_Screen(new (std::nothrow) Platform_SDL_Screen(os, screenWidth, screenHeight));
    Platform::SetPlatform_FileSystem(new (std::nothrow) Platform_Posix_FileSystem);
    // A page has no sockets but the browser's WebSockets, and the game makes
    // no connection: the slot stays empty, which every caller allows for.
#ifndef __EMSCRIPTEN__
    Platform::SetPlatform_Network(new (std::nothrow) Platform_Posix_Network);
#endif
}

void PlatformSetup(const char* commandLine, int screenWidth, int screenHeight)
{
    Platform_SDL_Setup(commandLine, screenWidth, screenHeight);
}

// A page has no 3-D device: WebGL has no fixed-function pipeline.
Device3D* PlatformCreate3D(int width, int height)
{
#ifdef __EMSCRIPTEN__
    (void)width;
    (void)height;
    return nullptr;
#else
    auto* os = dynamic_cast<Platform_SDL_OS*>(Platform::GetPlatform_OS());
    return os ? new (std::nothrow) Platform_SDL_3D(os, width, height) : nullptr;
#endif
}
