#pragma once

#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include "tools/LineBuffer.h"

class Platform_Network_Server;

// A line chat over the engine's network service, one frame every 16 ms:
//   qbbnet serve PORT [--udp]
//   qbbnet connect HOST PORT [--udp]
// The server shows what its clients say and passes each line on to the
// others; a client sends the lines of its input and shows what comes back.
// Run answers the exit code: 0 done, 1 a network failure, 2 wrong usage.
// Results go to out, messages to err; input lines are read from the
// descriptor without waiting. The caller installs the network service and
// sets *stop to end the run.
class QbbNet {
public:
    QbbNet(std::FILE* output, std::FILE* messages, int inputDescriptor,
           const volatile std::sig_atomic_t* stop)
        : out(output)
        , err(messages)
        , input(inputDescriptor)
        , stopRequested(stop)
    { }

    int Run(int argc, const char* const* argv);

    static constexpr int kExitDone = 0;
    static constexpr int kExitNetwork = 1;
    static constexpr int kExitUsage = 2;

private:
    int Usage();
    int Serve(int protocol, int port);
    int Connect(int protocol, const char* host, int port);

    // Shows the line and sends it, with its '\n', to every client but one.
    void Relay(Platform_Network_Server& server, const std::string& line, int except);

    // Reads what the input holds now into inputLines; false once the input
    // has ended.
    bool ReadInput();
    // One frame: the platform's yield, then the rest of the 16 ms.
    static void Frame();

    std::FILE* out;
    std::FILE* err;
    int input;
    const volatile std::sig_atomic_t* stopRequested;
    LineBuffer inputLines;
    bool inputEnded = false;
    std::map<int, LineBuffer> clients; // the server's connections, by number
};
