#include "platform/sdl/Platform_SDL_Setup.h"

#include "platform/PlatformSetup.h"

void Platform_SDL_Setup(const char* commandLine, int screenWidth, int screenHeight)
{
    (void)commandLine;
    (void)screenWidth;
    (void)screenHeight;
}

void PlatformSetup(const char* commandLine, int screenWidth, int screenHeight)
{
    Platform_SDL_Setup(commandLine, screenWidth, screenHeight);
}
