#pragma once

#include <vector>

#include "core/Array.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Network.h"
#include "platform/posix/Platform_Posix_Network_Readiness.h"

struct addrinfo;
class Platform_Posix_Network_Client;
class Platform_Posix_Network_Server;

// The network service over BSD sockets. It is available when the system can
// make a socket and a readiness set. Clients and servers belong to their
// creators; the service keeps a list of each. Its OnOsYield polls the
// clients that have something to do (their sockets are watched in one
// readiness set), then every server, in the order of creation.
class Platform_Posix_Network : public Platform_Network, public PlatformEventListener {
public:
    Platform_Posix_Network();
    // Disconnects every client and stops every server that is still alive;
    // they stay usable objects with no service behind them.
    ~Platform_Posix_Network() override;

    Platform_Network_Server* CreateServer(int protocol, int port) override;
    Platform_Network_Client* CreateClient(int protocol, const char* host, int port) override;

    void OnOsYield() override;

    // Called by a client or server as it is deleted.
    void Forget(Platform_Posix_Network_Client* client);
    void Forget(Platform_Posix_Network_Server* server);

    // Called by a client: watch its new socket; poll it in the next frame.
    bool Watch(int socket, Platform_Posix_Network_Client* client);
    void Activate(Platform_Posix_Network_Client* client);

    // The addresses for host (null: every local address, for a server's
    // bind) and port, of the family asked for (AF_UNSPEC for any), with the
    // socket type of the protocol. False for a port outside 0 to 65535 or a
    // name that does not resolve; on success the caller frees the list with
    // freeaddrinfo.
    static bool Resolve(const char* host, int port, int protocol, int family, addrinfo*& addresses);

    Platform_Posix_Network(const Platform_Posix_Network&) = delete;
    Platform_Posix_Network& operator=(const Platform_Posix_Network&) = delete;

private:
    bool available_ = false;
    Array<Platform_Posix_Network_Server*> servers_{64};
    Array<Platform_Posix_Network_Client*> clients_{64};
    Platform_Posix_Network_Readiness readiness_;
    // The clients with something to do in the next frame, and this frame's
    // (kept to reuse its block).
    std::vector<Platform_Posix_Network_Client*> active_;
    std::vector<Platform_Posix_Network_Client*> pass_;
};
