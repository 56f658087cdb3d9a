/*
 * Connects a client without waiting. Connect resolves the host and opens a socket for the first
 * address only. It sizes messages from that socket, registers it for readiness reports and starts
 * connect. Any failure ends in Fail with the resolver's error text or the socket's kept error.
 */
#include "platform/win32/Platform_Win32_Network_Client.h"

#include <ws2tcpip.h>

#include "platform/SocketErrorText.h"
#include "platform/win32/Platform_Win32_Network.h"

Platform_Win32_Network_Client::Platform_Win32_Network_Client(Platform_Win32_Network* network, int protocol,
                                                             const char* host, int port)
    : NetworkClient(network, protocol, host, port)
    , network_(network)
{ }

bool Platform_Win32_Network_Client::Connect()
{
    BeginConnect();
    if (!GetNetwork())
        return false;

    addrinfo* addresses = nullptr;
    if (const int error = Platform_Win32_Network::Resolve(
            GetHostName().c_str(), GetPortNumber(), GetProtocol(), AF_UNSPEC, addresses)) {
        Fail(GetSocketErrorText(error));
        return false;
    }
    const addrinfo& first = *addresses;
    bool started = socket_.Adopt(socket(first.ai_family, first.ai_socktype, first.ai_protocol));
    if (started) {
        SetMaxMessageSize(socket_.GetMaxMessageSize());
        // A size of 0 or less means the socket cannot be used. Its error is kept for the failure
        // message.
        started = GetMaxMessageSize() > 0;
        if (!started)
            socket_.KeepLastError();
    }
    started = started && network_->Watch(socket_, this);
    if (started) {
        if (connect(socket_.GetHandle(), first.ai_addr, int(first.ai_addrlen)) == 0) {
            NoteConnected();
            // Connected at once (UDP, say): the first send and read find
            // out what the system holds, as a report would have told.
            socket_.NoteReady(true, true);
        } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
            NoteConnecting();
        } else {
            socket_.KeepLastError();
            started = false;
        }
    }
    // Once resolving has succeeded, the address list is freed on every path.
    freeaddrinfo(addresses);
    if (!started)
        Fail(socket_.GetFailure());
    return started;
}
