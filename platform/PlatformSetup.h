#pragma once

// The platform bootstrap of the backend this program is built with: creates
// the services in the order OS, time, sound, input, screen, file system,
// network and hands each to the registry. Called once, before anything else
// of the engine. commandLine may be null; a screen size of -1 asks for a
// default derived from the desktop.
void PlatformSetup(const char* commandLine, int screenWidth, int screenHeight);
