#pragma once

#include <string>
#include <vector>

// Runs an X tool (xdotool, wmctrl) on the display in DISPLAY and waits for
// it with a time limit, so that a tool that hangs cannot hang a test.
class XCommand {
public:
    // The program's exit status; -1 when it could not be started, ended by
    // a signal, or ran out of time (it is then killed). Its output is dropped.
    static int Run(const std::vector<std::string>& command, double timeoutSeconds = 10.0);
};
