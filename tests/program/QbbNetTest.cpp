// qbbnet as users run it: a server and its clients as separate processes
// talking over loopback, their input and output through pipes. The program
// is the one built beside the tests, or the one QBBNET_PROGRAM names, run
// through QBBNET_LAUNCHER when that is set (the Windows build's qbbnet.exe
// through scripts/wine-run.sh: tests/program/WindowsQbbNetTest.sh).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/LoopbackSocket.h"

namespace {

// The program under test, and what runs it, if anything does.
const char* ProgramPath()
{
    const char* program = std::getenv("QBBNET_PROGRAM");
    return program ? program : QBBNET_PATH;
}

const char* Launcher()
{
    return std::getenv("QBBNET_LAUNCHER");
}

// A running qbbnet with its standard streams in pipes; killed if the test
// leaves it running.
class Program {
public:
    explicit Program(const std::vector<std::string>& arguments)
    {
        // Typing to a program that has ended fails the test, not the process.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2], err[2];
        // Close-on-exec, so that no other program holds this one's input
        // open and keeps it from ending.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            std::vector<char*> argv;
            if (Launcher())
                argv.push_back(const_cast<char*>(Launcher()));
            argv.push_back(const_cast<char*>(ProgramPath()));
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        input = in[1];
        output = out[0];
        errors = err[0];
    }

    ~Program()
    {
        if (pid > 0 && exitCode == kRunning) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {input, output, errors})
            if (fd >= 0)
                close(fd);
    }

    void Type(const std::string& text)
    {
        ASSERT_EQ(write(input, text.data(), text.size()), ssize_t(text.size()));
    }

    void EndInput()
    {
        close(input);
        input = -1;
    }

    // Reads the output until it holds the text; false after ten seconds.
    bool Shows(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shown.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry = {output, POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, int(left.count())) <= 0)
                return false;
            char block[4096];
            const ssize_t got = read(output, block, sizeof(block));
            if (got <= 0)
                return false;
            shown.append(block, size_t(got));
        }
        return true;
    }

    // The exit code once the program ends by itself within ten seconds
    // (after a signal, if one is given), else -1. Windows has no SIGTERM: a
    // launched Windows program is interrupted as Ctrl+C interrupts it
    // (Wine turns SIGINT into Ctrl+C).
    int Ends(int signal = 0)
    {
        if (signal == SIGTERM && Launcher())
            signal = SIGINT;
        if (signal)
            kill(pid, signal);
        for (int i = 0; i < 1000 && exitCode == kRunning; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            else
                usleep(10000);
        }
        return exitCode;
    }

    std::string Errors()
    {
        std::string text;
        char block[4096];
        ssize_t got = 0;
        fcntl(errors, F_SETFL, O_NONBLOCK);
        while ((got = read(errors, block, sizeof(block))) > 0)
            text.append(block, size_t(got));
        return text;
    }

    std::string shown;

private:
    static constexpr int kRunning = -2;
    pid_t pid = -1;
    int input = -1, output = -1, errors = -1;
    int exitCode = kRunning;
};

TEST(QbbNet, ClientsChatThroughTheServer)
{
    const std::string port = std::to_string(LoopbackSocket::FreePort());
    Program server({"serve", port});
    ASSERT_TRUE(server.Shows("* listening on port " + port + "\n"));
    Program alice({"connect", "127.0.0.1", port});
    ASSERT_TRUE(server.Shows("* 1 joined\n"));
    Program bob({"connect", "127.0.0.1", port});
    ASSERT_TRUE(server.Shows("* 2 joined\n"));
    EXPECT_TRUE(alice.Shows("* 2 joined\n"));

    alice.Type("hello from alice\n");
    EXPECT_TRUE(bob.Shows("[1] hello from alice\n"));
    EXPECT_TRUE(server.Shows("[1] hello from alice\n"));
    server.Type("welcome\n");
    EXPECT_TRUE(alice.Shows("[server] welcome\n"));
    EXPECT_TRUE(bob.Shows("[server] welcome\n"));

    // A last line without its newline still goes out before alice ends.
    alice.Type("bye");
    alice.EndInput();
    EXPECT_EQ(alice.Ends(), 0) << alice.Errors();
    EXPECT_TRUE(bob.Shows("[1] bye\n* 1 left\n"));
    EXPECT_EQ(alice.shown.find("hello from alice"), std::string::npos) << "nobody hears their own line";

    // Bob first: a client ends by itself when its server goes.
    EXPECT_EQ(bob.Ends(SIGTERM), 0);
    EXPECT_EQ(server.Ends(SIGTERM), 0);
}

TEST(QbbNet, ChatsOverUdp)
{
    const std::string port = std::to_string(LoopbackSocket::FreePort(SOCK_DGRAM));
    Program server({"serve", port, "--udp"});
    ASSERT_TRUE(server.Shows("* listening on port " + port + "\n"));
    Program client({"connect", "127.0.0.1", port, "--udp"});
    client.Type("over udp\n");
    EXPECT_TRUE(server.Shows("* 1 joined\n[1] over udp\n"));
    server.Type("heard\n");
    EXPECT_TRUE(client.Shows("[server] heard\n"));
    EXPECT_EQ(server.Ends(SIGINT), 0);
}

// What a peer sends is taken in lines: a longer line is cut at 4096 bytes,
// an empty one is not passed on, and a last one without its newline is
// still said before the peer leaves.
TEST(QbbNet, ServerTakesEveryLineAndCutsLongOnes)
{
    const int port = LoopbackSocket::FreePort();
    Program server({"serve", std::to_string(port)});
    ASSERT_TRUE(server.Shows("* listening on port " + std::to_string(port) + "\n"));
    LoopbackSocket peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(server.Shows("* 1 joined\n"));
    ASSERT_TRUE(peer.SendAll(std::string(5000, 'x') + "y\n\nshort\r\nbye"));
    peer.Close();
    EXPECT_TRUE(server.Shows("* 1 left\n"));
    EXPECT_EQ(server.shown.substr(server.shown.find("[1]")),
              "[1] " + std::string(4096, 'x') + "\n[1] short\n[1] bye\n* 1 left\n");
    EXPECT_EQ(server.Ends(SIGTERM), 0);
}

// A client that only listens learns at once that the server has gone.
TEST(QbbNet, IdleClientEndsWhenTheServerGoes)
{
    const std::string port = std::to_string(LoopbackSocket::FreePort());
    Program server({"serve", port});
    ASSERT_TRUE(server.Shows("* listening on port " + port + "\n"));
    Program client({"connect", "127.0.0.1", port});
    ASSERT_TRUE(server.Shows("* 1 joined\n"));
    EXPECT_EQ(server.Ends(SIGTERM), 0);
    EXPECT_EQ(client.Ends(), 1);
    EXPECT_EQ(client.Errors(), "qbbnet: 127.0.0.1 port " + port + " closed the connection\n");
}

TEST(QbbNet, FailuresSayWhy)
{
    const int busy = LoopbackSocket::FreePort();
    LoopbackSocket holder;
    ASSERT_TRUE(holder.Listen(busy));
    const std::string nobody = std::to_string(LoopbackSocket::FreePort());
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{}, 2, "usage: qbbnet serve"},
        {{"serve", "0"}, 2, "usage:"},
        {{"serve", "65536"}, 2, "qbbnet: PORT 65536: a whole number from 1 to 65535 is wanted\nusage:"},
        {{"connect", "127.0.0.1"}, 2, "usage:"},
        {{"serve", std::to_string(busy)}, 1, "qbbnet: cannot listen on port " + std::to_string(busy) + "\n"},
        {{"connect", "127.0.0.1", nobody},
         1,
         "qbbnet: cannot connect to 127.0.0.1 port " + nobody +
             ": No connection could be made because the target machine actively refused it.\n"},
        {{"connect", "no-such-host.invalid", "80"},
         1,
         "qbbnet: cannot connect to no-such-host.invalid port 80: No such host is known.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Program program(c.arguments);
        EXPECT_EQ(program.Ends(), c.exitCode);
        EXPECT_NE(program.Errors().find(c.message), std::string::npos);
    }
}

} // namespace
