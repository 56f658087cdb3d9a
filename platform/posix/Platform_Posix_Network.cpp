#include "platform/posix/Platform_Posix_Network.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_Network_Client.h"
#include "platform/posix/Platform_Posix_Network_Server.h"

namespace {

template <class T>
void RemoveFrom(Array<T*>& list, T* item)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.Get(i) == item) {
            list.Remove(i);
            return;
        }
    }
}

} // namespace

// There is no version to negotiate: the service is available when the
// system lets the program make a socket.
Platform_Posix_Network::Platform_Posix_Network()
{
    Platform::RegisterEventListener(this);
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    available_ = probe >= 0 && readiness_.IsOpen();
    if (probe >= 0)
        close(probe);
}

Platform_Posix_Network::~Platform_Posix_Network()
{
    for (int i = 0; i < clients_.GetCount(); ++i)
        clients_.Get(i)->Detach();
    for (int i = 0; i < servers_.GetCount(); ++i)
        servers_.Get(i)->Detach();
    Platform::UnregisterEventListener(this);
}

Platform_Network_Server* Platform_Posix_Network::CreateServer(int protocol, int port)
{
    if (!available_)
        return nullptr;
    Platform_Posix_Network_Server* server =
        new (std::nothrow) Platform_Posix_Network_Server(this, protocol, port);
    if (server)
        servers_.Add(server);
    return server;
}

Platform_Network_Client* Platform_Posix_Network::CreateClient(int protocol, const char* host, int port)
{
    if (!available_ || !host)
        return nullptr;
    Platform_Posix_Network_Client* client =
        new (std::nothrow) Platform_Posix_Network_Client(this, protocol, host, port);
    if (client)
        clients_.Add(client);
    return client;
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

    pass_.swap(active_);
    for (Platform_Posix_Network_Client* client : pass_) {
        client->listedActive = false;
        if (client->Poll())
            Activate(client);
    }
    pass_.clear();
    for (int i = 0; i < servers_.GetCount(); ++i)
        servers_.Get(i)->Poll();
}

void Platform_Posix_Network::Forget(Platform_Posix_Network_Client* client)
{
    RemoveFrom(clients_, client);
    active_.erase(std::remove(active_.begin(), active_.end(), client), active_.end());
}

bool Platform_Posix_Network::Watch(int socket, Platform_Posix_Network_Client* client)
{
    return readiness_.Watch(socket, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(client)));
}

void Platform_Posix_Network::Activate(Platform_Posix_Network_Client* client)
{
    if (client->listedActive)
        return;
    client->listedActive = true;
    active_.push_back(client);
}

void Platform_Posix_Network::Forget(Platform_Posix_Network_Server* server)
{
    RemoveFrom(servers_, server);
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
