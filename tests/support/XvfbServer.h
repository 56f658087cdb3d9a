#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A private X server for the tests that need real windows, keys and a
// pointer: Xvfb on a display number it picks itself, ended with the object.
// Helper programs (xdotool, a window manager) run against it with a time
// limit, so that no test can hang.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb with a 1280 x 1024 x 24 screen and the extra arguments
    // (such as "-extension", "GLX"). False, with the reason in Error(), when
    // it cannot start or does not answer within ten seconds.
    bool Start(const std::vector<std::string>& extraArguments = {});

    // ":N", for DISPLAY.
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

    // Runs a program against this display and waits for it, at most
    // timeoutSeconds; answers its exit status, or -1 when it could not run,
    // ended by a signal or ran out of time (it is then killed). Its standard
    // output is kept in *output when given.
    int Run(const std::vector<std::string>& command, double timeoutSeconds = 10.0, std::string* output = nullptr);

    // Starts a program against this display that lives as long as the server
    // (a window manager); false when it could not be started.
    bool StartCompanion(const std::vector<std::string>& command);

private:
    pid_t Spawn(const std::vector<std::string>& command, int outputFd, int keepFd);
    static void Stop(pid_t pid);

    pid_t server_ = -1;
    std::vector<pid_t> companions_;
    std::string display_;
    std::string error_;
};
