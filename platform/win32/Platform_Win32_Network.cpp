/*
 * Starts and ends Windows Sockets for the network service and passes readiness reports to clients.
 * The constructor tries each version in kVersions with the given startup function until one is
 * accepted. Servers and clients are made only when startup succeeded and the readiness set is
 * open; Keep takes each new one. OnOsYield drains readiness events in batches, then polls. Resolve
 * turns a host and port into an address list.
 */
#include "platform/win32/Platform_Win32_Network.h"

#include <ws2tcpip.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/win32/Platform_Win32_Network_Client.h"
#include "platform/win32/Platform_Win32_Network_Server.h"

namespace {

// The versions asked for, newest first.
const WORD kVersions[] = {MAKEWORD(2, 2), MAKEWORD(2, 1), MAKEWORD(2, 0), MAKEWORD(1, 1), MAKEWORD(1, 0)};

} // namespace

Platform_Win32_Network::Platform_Win32_Network(Startup startup)
{
    for (const WORD version : kVersions) {
        WSADATA data;
        if (startup(version, &data) == 0) {
            started_ = true;
            // LOBYTE is the major version: MAKEWORD(2, 1) has low byte 2, so version2_ is true;
            // 1.1 gives false.
            version2_ = LOBYTE(version) == 2;
            break;
        }
    }
    // readiness_ is already built when this body runs. Both conditions gate CreateServer and
    // CreateClient.
    available_ = started_ && readiness_.IsOpen();
}

Platform_Win32_Network::~Platform_Win32_Network()
{
    DetachAll();
    if (started_)
        WSACleanup();
}

Platform_Network_Server* Platform_Win32_Network::CreateServer(int protocol, int port)
{
    if (!available_)
        return nullptr;
    return Keep(new (std::nothrow) Platform_Win32_Network_Server(this, protocol, port));
}

Platform_Network_Client* Platform_Win32_Network::CreateClient(int protocol, const char* host, int port)
{
    if (!available_ || !host)
        return nullptr;
    return Keep(new (std::nothrow) Platform_Win32_Network_Client(this, protocol, host, port));
}

void Platform_Win32_Network::OnOsYield()
{
    constexpr int kBatch = 64;
    Platform_Win32_Network_Readiness::Event events[kBatch];
    int count = 0;
    do {
        // A full batch of 64 may leave more events, so taking repeats until a batch comes back
        // short.
        count = readiness_.Take(events, kBatch);
        for (int i = 0; i < count; ++i) {
            // The token is the client pointer that Watch stored, turned back into a pointer.
            NetworkClient* client = reinterpret_cast<NetworkClient*>(static_cast<uintptr_t>(events[i].token));
            client->NoteReady(events[i].readable, events[i].writable);
            Activate(client);
        }
    } while (count == kBatch);
    Poll();
}

bool Platform_Win32_Network::Watch(Platform_Win32_Network_Socket& socket, NetworkClient* client)
{
    return socket.WatchIn(readiness_, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(client)));
}

int Platform_Win32_Network::Resolve(const char* host, int port, int protocol, int family,
                                    addrinfo*& addresses)
{
    addresses = nullptr;
    // Refusing ports outside 0..65535 also keeps the text within service's 8 bytes: "65535" needs
    // 6.
    if (port < 0 || port > 65535)
        return WSAEINVAL;
    char service[8];
    std::snprintf(service, sizeof(service), "%d", port);
    addrinfo hints = {};
    hints.ai_family = family;
    // With a null host, AI_PASSIVE gives the wildcard address for bind; with a named host it has
    // no effect.
    hints.ai_flags = AI_PASSIVE;
    // Any other protocol leaves the socket type and protocol at 0, which match any.
    if (protocol == kProtocolTCP) {
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
    } else if (protocol == kProtocolUDP) {
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_protocol = IPPROTO_UDP;
    }
    const int error = getaddrinfo(host, service, &hints, &addresses);
    // A success without a list is reported as host not found, so callers can always read the first
    // entry.
    if (error == 0 && !addresses)
        return WSAHOST_NOT_FOUND;
    return error;
}
