#include "platform/sdl/Platform_SDL_Setup.h"

#include <new>

#include "platform/Platform.h"
#include "platform/PlatformSetup.h"
#include "platform/posix/Platform_Posix_Time.h"
#include "platform/sdl/Platform_SDL_OS.h"

// A failed allocation hands null to the registry, which leaves the slot empty.
void Platform_SDL_Setup(const char* commandLine, int screenWidth, int screenHeight)
{
    (void)screenWidth;
    (void)screenHeight;
    Platform::SetPlatform_OS(new (std::nothrow) Platform_SDL_OS(commandLine));
    Platform::SetPlatform_Time(new (std::nothrow) Platform_Posix_Time);
}

void PlatformSetup(const char* commandLine, int screenWidth, int screenHeight)
{
    Platform_SDL_Setup(commandLine, screenWidth, screenHeight);
}
