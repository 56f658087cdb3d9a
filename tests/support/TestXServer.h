#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// An Xvfb server of the test's own, on a free display it picks itself, ended
// with the object.
class TestXServer {
public:
    TestXServer()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(pipeEnds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            std::string displayFd = std::to_string(pipeEnds[1]);
            // Without -noreset the server starts afresh whenever its last
            // client leaves and drops whoever connects meanwhile.
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                   "800x600x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        // The server writes its display number once it accepts clients.
        pollfd ready = {pipeEnds[0], POLLIN, 0};
        char digit;
        std::string number;
        while (poll(&ready, 1, 10000) > 0 && read(pipeEnds[0], &digit, 1) == 1 && digit != '\n')
            number += digit;
        close(pipeEnds[0]);
        if (!number.empty())
            display_ = ":" + number;
    }

    ~TestXServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    TestXServer(const TestXServer&) = delete;
    TestXServer& operator=(const TestXServer&) = delete;

    // Empty when the server could not start.
    const std::string& Display() const { return display_; }

    // A shell command that runs commands (xdotool's, say) on this server.
    std::string Command(const std::string& commands) const { return "export DISPLAY=" + display_ + "; " + commands; }

    // Shell commands that wait up to 15 s for the window of that name to be
    // shown and give it the focus; then "$id" names it. xwininfo finds it:
    // xdotool's search skips windows without a class, as SDL's dialogs are.
    static std::string FocusWindow(const std::string& name)
    {
        return "for i in $(seq 150); do info=$(xwininfo -name '" + name +
               "' 2>/dev/null); case \"$info\" in *IsViewable*) break;; esac; sleep 0.1; done; "
               "id=$(echo \"$info\" | awk '/Window id:/ {print $4}'); "
               "[ -n \"$id\" ] && timeout 10 xdotool windowfocus --sync \"$id\"";
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};
