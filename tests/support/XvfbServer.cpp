#include "support/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kStartTimeoutMs = 15000;

// Runs the program in a child that dies with the test process; its output is
// dropped. keepFd stays open in the child. Answers the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, int keepFd)
{
    pid_t child = fork();
    if (child != 0)
        return child;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd)
            close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// A window manager shows itself by the _NET_SUPPORTING_WM_CHECK property on
// the root window.
bool WindowManagerRunning(Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display,
                                    DefaultRootWindow(display),
                                    check,
                                    0,
                                    1,
                                    False,
                                    XA_WINDOW,
                                    &type,
                                    &format,
                                    &count,
                                    &remaining,
                                    &data);
    if (data)
        XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
}

} // namespace

XvfbServer::XvfbServer(const Options& options)
{
    running_ = StartServer(options) && (!options.windowManager || StartWindowManager());
}

XvfbServer::~XvfbServer()
{
    Stop(&windowManager_);
    Stop(&server_);
}

bool XvfbServer::StartServer(const Options& options)
{
    int ready[2];
    if (pipe(ready) != 0) {
        error_ = "pipe failed";
        return false;
    }
    std::vector<std::string> arguments = {"Xvfb",
                                          "-displayfd",
                                          std::to_string(ready[1]),
                                          "-screen",
                                          "0",
                                          std::to_string(options.width) + "x" +
                                              std::to_string(options.height) + "x" +
                                              std::to_string(options.depth),
                                          "-nolisten",
                                          "tcp",
                                          "-noreset",
                                          // A key a test holds is pressed once, however long a
                                          // loaded machine takes to let it go.
                                          "-r"};
    if (!options.glx) {
        arguments.push_back("-extension");
        arguments.push_back("GLX");
    }
    server_ = Spawn(arguments, ready[1]);
    close(ready[1]);
    if (server_ < 0) {
        close(ready[0]);
        error_ = "fork failed";
        return false;
    }

    // Xvfb writes the display number and a line feed once it accepts clients.
    std::string number;
    pollfd wait = {ready[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (number.empty() || number.back() != '\n') {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        char c;
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0 ||
            read(ready[0], &c, 1) != 1)
            break;
        number += c;
    }
    close(ready[0]);
    if (number.empty() || number.back() != '\n') {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        Stop(&server_);
        return false;
    }
    number.pop_back();
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

bool XvfbServer::StartWindowManager()
{
    windowManager_ = Spawn({"openbox", "--sm-disable"}, -1);
    Display* display = XOpenDisplay(display_.c_str());
    if (windowManager_ < 0 || !display) {
        error_ = "openbox could not be started";
        if (display)
            XCloseDisplay(display);
        return false;
    }
    bool started = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (!started && std::chrono::steady_clock::now() < deadline) {
        started = WindowManagerRunning(display);
        int status = 0;
        if (!started && waitpid(windowManager_, &status, WNOHANG) == windowManager_) {
            windowManager_ = -1;
            break;
        }
        if (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    if (!started)
        error_ = "openbox did not start (is the openbox package installed?)";
    return started;
}

// SIGTERM, then SIGKILL if the process has not ended within five seconds.
void XvfbServer::Stop(pid_t* process)
{
    if (*process <= 0)
        return;
    kill(*process, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(*process, nullptr, WNOHANG) == *process) {
            *process = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(*process, SIGKILL);
    waitpid(*process, nullptr, 0);
    *process = -1;
}
