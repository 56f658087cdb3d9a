#pragma once

#include "tools/UsageProblem.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/LineBuffer.h"

class ConsoleInput;
class Platform_Network_Server;

// A line chat over the engine's network service, one frame every 16 ms:
//   qbbnet serve PORT [--udp]
//   qbbnet connect HOST PORT [--udp]
// The server shows what its clients say and passes each line on to the
// others; a client sends the lines of its input and shows what comes back.
// Run answers the exit code: 0 done, 1 a network failure, 2 wrong usage.
// Results go to out, messages to err; input lines are read without
// waiting. The caller installs the network service and sets *stop to end
// the run.
class QbbNet {
public:
    QbbNet(std::FILE* output, std::FILE* messages, ConsoleInput& lines,
           const volatile std::sig_atomic_t* stop)
        : out(output)
        , err(messages)
        , input(lines)
        , stopRequested(stop)
    { }

    int Run(int argc, const char* const* argv);

    static constexpr int kExitDone = 0;
    static constexpr int kExitNetwork = 1;
    static constexpr int kExitUsage = 2;

private:
    // The usage text, after the line naming what was wrong when there is one.
    int Usage(const UsageProblem& problem = UsageProblem());
    int Serve(int protocol, int port);
    int Connect(int protocol, const char* host, int port);

    // What the server knows of one client: its bytes not yet a whole line,
    // and what is to go to it at the end of the frame.
    struct Client {
        LineBuffer lines;
        std::string out;
    };

    // The lines client N has sent, each shown and passed on; then, if it has
    // ended, that it has left.
    void Hear(Platform_Network_Server& server, int number, std::vector<char>& block);
    // Shows the line and passes it on to every client but one.
    void Relay(const std::string& line, int except);
    // Adds the line, with its '\n', to what goes to every client but one.
    void PassOn(const std::string& line, int except);
    // Sends each client what was passed on to it in this frame, in one go.
    void SendPassedOn(Platform_Network_Server& server);

    // Reads what the input holds now into inputLines; false once the input
    // has ended.
    bool ReadInput();
    // One frame: the platform's yield, then the rest of the 16 ms.
    static void Frame();

    std::FILE* out;
    std::FILE* err;
    ConsoleInput& input;
    const volatile std::sig_atomic_t* stopRequested;
    LineBuffer inputLines;
    bool inputEnded = false;
    std::unordered_map<int, Client> clients; // the server's connections, by number
    std::vector<int> passedOnTo;             // the clients with something in out
    size_t passedOn = 0;                     // bytes passed on in this frame
};
