#include "platform/posix/Platform_Posix_Network_Client.h"

#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>

#include "platform/SocketErrorText.h"
#include "platform/posix/Platform_Posix_Network.h"

namespace {

// Windows Sockets' code for a host name that cannot be resolved.
constexpr int kWsaHostNotFound = 11001;

} // namespace

Platform_Posix_Network_Client::Platform_Posix_Network_Client(Platform_Posix_Network* network, int protocol,
                                                             const char* host, int port)
    : NetworkClient(network, protocol, host, port)
    , network_(network)
{ }

bool Platform_Posix_Network_Client::Connect()
{
    BeginConnect();
    if (!GetNetwork())
        return false;

    addrinfo* addresses = nullptr;
    if (!Platform_Posix_Network::Resolve(
            GetHostName().c_str(), GetPortNumber(), GetProtocol(), AF_UNSPEC, addresses)) {
        Fail(GetSocketErrorText(kWsaHostNotFound));
        return false;
    }
    const addrinfo& first = *addresses;
    bool started = socket_.Adopt(socket(first.ai_family, first.ai_socktype, first.ai_protocol)) &&
        network_->Watch(socket_.GetDescriptor(), this);
    if (started) {
        SetMaxMessageSize(socket_.GetSendBufferSize());
        started = GetMaxMessageSize() > 0;
    }
    if (started) {
        if (connect(socket_.GetDescriptor(), first.ai_addr, first.ai_addrlen) == 0)
            NoteConnected();
        else if (errno == EINPROGRESS)
            NoteConnecting();
        else
            started = false;
    }
    const int error = errno;
    freeaddrinfo(addresses);
    if (!started)
        Fail(socket_.DescribeError(error));
    return started;
}
