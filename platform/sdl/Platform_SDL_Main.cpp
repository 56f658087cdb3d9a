// The process entry on SDL systems: the arguments after the program's own
// name become one command line, as the Windows entry point receives it.

#include <string>

#include "platform/PlatformMain.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Platform_Web_Page.h"
#endif

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
#ifdef __EMSCRIPTEN__
    Platform_Web_Page::Exit(GameMain(commandLine.c_str()));
#else
    return GameMain(commandLine.c_str());
#endif
}
