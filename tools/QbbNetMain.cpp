// The process entry of qbbnet: the network service of the system, an
// orderly end on Ctrl+C or SIGTERM (Windows has no SIGTERM: Ctrl+C, or Wine
// given SIGINT), then the command.

#include <csignal>
#include <cstdio>

#include "platform/Platform.h"
#include "tools/ConsoleInput.h"
#include "tools/QbbNet.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "platform/win32/Platform_Win32_Network.h"
using SystemNetwork = Platform_Win32_Network;
#else
#include "platform/posix/Platform_Posix_Network.h"
using SystemNetwork = Platform_Posix_Network;
#endif

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Lines end in '\n' alone, as everywhere: what reads them may be a
    // program as well as a console.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    Platform::SetPlatform_Network(new SystemNetwork);
    int result = 0;
    {
        ConsoleInput input;
        result = QbbNet(stdout, stderr, input, &stopRequested).Run(argc, argv);
    }
    Platform::Shutdown();
    return result;
}
