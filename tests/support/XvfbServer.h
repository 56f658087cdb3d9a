#pragma once

#include <sys/types.h>

#include <string>

// A private X server for tests: Xvfb on a display number it picks itself
// (-displayfd), optionally with the openbox window manager inside it, where
// focus, full screen or closing a window need one. DISPLAY is set to it, so
// SDL and the X tools started afterwards use it. Both processes end with the
// object, and with the test process if that dies first.
class XvfbServer {
public:
    struct Options {
        int width = 1280;
        int height = 1024;
        int depth = 24;
        bool glx = true; // false: -extension GLX, a display without OpenGL
        bool windowManager = false;
    };

    explicit XvfbServer(const Options& options);
    ~XvfbServer();

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when Xvfb (or the window manager) could not be started; GetError says why.
    bool IsRunning() const { return running_; }
    const std::string& GetError() const { return error_; }
    // ":N"
    const std::string& GetDisplay() const { return display_; }

private:
    bool StartServer(const Options& options);
    bool StartWindowManager();
    static void Stop(pid_t* process);

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    bool running_ = false;
    std::string display_;
    std::string error_;
};
