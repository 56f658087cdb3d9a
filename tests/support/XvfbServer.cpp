#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child up to the deadline; answers its wait status, or -1
// when it is still running.
int WaitUntil(pid_t pid, Clock::time_point deadline)
{
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            return 0;
        if (Clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Clock::time_point After(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

XvfbServer::~XvfbServer()
{
    for (auto it = companions_.rbegin(); it != companions_.rend(); ++it)
        Stop(*it);
    Stop(server_);
}

pid_t XvfbServer::Spawn(const std::vector<std::string>& command, int outputFd, int keepFd)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    // Everything the child needs is made here: after fork, in a process with
    // threads, the child may only make plain system calls.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (display_.empty() || std::strncmp(*variable, "DISPLAY=", 8) != 0)
            variables.emplace_back(*variable);
    }
    if (!display_.empty())
        variables.push_back("DISPLAY=" + display_);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(&variable[0]);
    environment.push_back(nullptr);
    const bool verbose = std::getenv("QUIBB_XVFB_VERBOSE") != nullptr;

    pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child ends with the test process, even when that one crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(outputFd >= 0 ? outputFd : devNull, STDOUT_FILENO);
    if (!verbose)
        dup2(devNull, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd)
            close(fd);
    }
    execvpe(arguments[0], arguments.data(), environment.data());
    _exit(127);
}

void XvfbServer::Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (WaitUntil(pid, After(5.0)) == -1) {
        kill(pid, SIGKILL);
        WaitUntil(pid, After(5.0));
    }
}

bool XvfbServer::Start(const std::vector<std::string>& extraArguments)
{
    int ready[2];
    if (pipe(ready) != 0) {
        error_ = std::string("pipe failed: ") + std::strerror(errno);
        return false;
    }
    // Xvfb takes the first free display number itself and writes it to the
    // pipe once it accepts connections.
    std::vector<std::string> command = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp", "-noreset"};
    command.insert(command.end(), extraArguments.begin(), extraArguments.end());
    server_ = Spawn(command, -1, ready[1]);
    close(ready[1]);
    if (server_ < 0) {
        close(ready[0]);
        error_ = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }

    std::string number;
    const Clock::time_point deadline = After(10.0);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            error_ = "Xvfb did not answer within ten seconds";
            break;
        }
        pollfd poller = {ready[0], POLLIN, 0};
        int polled = poll(&poller, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR)
            continue;
        char buffer[32];
        ssize_t got = polled > 0 ? read(ready[0], buffer, sizeof(buffer)) : 0;
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error_ = polled > 0 ? "Xvfb ended before it was ready (is the xvfb package installed?)"
                                : "Xvfb did not answer within ten seconds";
            break;
        }
        number.append(buffer, static_cast<size_t>(got));
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(ready[0]);
    size_t end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        Stop(server_);
        server_ = -1;
        return false;
    }
    display_ = ":" + number.substr(0, end);
    return true;
}

int XvfbServer::Run(const std::vector<std::string>& command, double timeoutSeconds, std::string* output)
{
    int pipeFds[2] = {-1, -1};
    if (output && pipe(pipeFds) != 0)
        return -1;
    pid_t pid = Spawn(command, output ? pipeFds[1] : -1, -1);
    if (output)
        close(pipeFds[1]);
    if (pid < 0) {
        if (output)
            close(pipeFds[0]);
        return -1;
    }
    const Clock::time_point deadline = After(timeoutSeconds);
    if (output) {
        output->clear();
        // Read until the program closes its end, then reap it.
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            pollfd poller = {pipeFds[0], POLLIN, 0};
            int polled = poll(&poller, 1, static_cast<int>(left));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                break;
            char buffer[256];
            ssize_t got = read(pipeFds[0], buffer, sizeof(buffer));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            output->append(buffer, static_cast<size_t>(got));
        }
        close(pipeFds[0]);
    }
    int status = WaitUntil(pid, deadline);
    if (status == -1) {
        kill(pid, SIGKILL);
        WaitUntil(pid, After(5.0));
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool XvfbServer::StartCompanion(const std::vector<std::string>& command)
{
    pid_t pid = Spawn(command, -1, -1);
    if (pid < 0)
        return false;
    // A program that cannot be found ends at once with 127.
    if (WaitUntil(pid, After(0.2)) != -1)
        return false;
    companions_.push_back(pid);
    return true;
}
