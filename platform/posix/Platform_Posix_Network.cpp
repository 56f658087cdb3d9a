#include "platform/posix/Platform_Posix_Network.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/posix/Platform_Posix_Network_Client.h"
#include "platform/posix/Platform_Posix_Network_Server.h"

// There is no version to negotiate: the service is available when the
// system lets the program make a socket.
Platform_Posix_Network::Platform_Posix_Network()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    available_ = probe >= 0 && readiness_.IsOpen();
    if (probe >= 0)
        close(probe);
}

Platform_Network_Server* Platform_Posix_Network::CreateServer(int protocol, int port)
{
    if (!available_)
        return nullptr;
    return Keep(new (std::nothrow) Platform_Posix_Network_Server(this, protocol, port));
}

Platform_Network_Client* Platform_Posix_Network::CreateClient(int protocol, const char* host, int port)
{
    if (!available_ || !host)
        return nullptr;
    return Keep(new (std::nothrow) Platform_Posix_Network_Client(this, protocol, host, port));
}

void Platform_Posix_Network::OnOsYield()
{
    constexpr int kBatch = 64;
    Platform_Posix_Network_Readiness::Event events[kBatch];
    int count = 0;
    do {
        count = readiness_.Take(events, kBatch);
        for (int i = 0; i < count; ++i) {
            Platform_Posix_Network_Client* client =
                reinterpret_cast<Platform_Posix_Network_Client*>(static_cast<uintptr_t>(events[i].token));
            client->NoteReady(events[i].readable, events[i].writable);
            Activate(client);
        }
    } while (count == kBatch);
    Poll();
}

bool Platform_Posix_Network::Watch(int socket, Platform_Posix_Network_Client* client)
{
    return readiness_.Watch(socket, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(client)));
}

bool Platform_Posix_Network::Resolve(const char* host, int port, int protocol, int family,
                                     addrinfo*& addresses)
{
    addresses = nullptr;
    if (port < 0 || port > 65535)
        return false;
    char service[8];
    std::snprintf(service, sizeof(service), "%d", port);
    addrinfo hints = {};
    hints.ai_family = family;
    hints.ai_flags = AI_PASSIVE;
    if (protocol == kProtocolTCP) {
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
    } else if (protocol == kProtocolUDP) {
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_protocol = IPPROTO_UDP;
    }
    return getaddrinfo(host, service, &hints, &addresses) == 0 && addresses;
}
