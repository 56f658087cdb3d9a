#include "platform/ScreenOptions.h"

#include <string>

#include "core/StringHelpers.h"

ScreenOptions ScreenOptions::Read(const char* commandLine)
{
    ScreenOptions options;
    if (!commandLine)
        return options;
    std::string line(commandLine);
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        std::string token = line.substr(start, end - start);
        start = end + 1;
        if (StrICmp(token.c_str(), "-window") == 0)
            options.window = true;
        else if (StrICmp(token.c_str(), "-showfps") == 0)
            options.showFps = true;
        else if (StrICmp(token.c_str(), "-forceddraw") == 0)
            options.forceDDraw = true;
        else if (StrICmp(token.c_str(), "-forcegdi") == 0)
            options.forceGDI = true;
    }
    return options;
}
