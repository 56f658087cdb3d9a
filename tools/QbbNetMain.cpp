// The process entry of qbbnet: the network service, an orderly end on
// Ctrl+C or SIGTERM, then the command.

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_Network.h"
#include "tools/QbbNet.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char** argv)
{
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    Platform::SetPlatform_Network(new Platform_Posix_Network);
    const int result = QbbNet(stdout, stderr, STDIN_FILENO, &stopRequested).Run(argc, argv);
    Platform::Shutdown();
    return result;
}
