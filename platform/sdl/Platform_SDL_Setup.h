#pragma once

// The SDL and POSIX bootstrap; see PlatformSetup.
void Platform_SDL_Setup(const char* commandLine, int screenWidth, int screenHeight);
