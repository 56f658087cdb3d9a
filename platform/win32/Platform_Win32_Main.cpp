// The process entry on Windows: the command line as the system hands it to
// the entry (the arguments without the program's own name), and the game's
// result as the exit code. Platform::Shutdown runs at exit, registered
// during static initialisation.

#include <windows.h>

#include "platform/PlatformMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    return GameMain(commandLine ? commandLine : "");
}
