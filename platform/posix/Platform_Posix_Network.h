#pragma once

#include "platform/NetworkService.h"
#include "platform/posix/Platform_Posix_Network_Readiness.h"

struct addrinfo;
class Platform_Posix_Network_Client;

// The network service over BSD sockets. It is available when the system can
// make a socket and a readiness set. Its OnOsYield polls the clients that
// have something to do (their sockets are watched in one readiness set),
// then every server, in the order of creation.
class Platform_Posix_Network : public NetworkService {
public:
    Platform_Posix_Network();

    Platform_Network_Server* CreateServer(int protocol, int port) override;
    Platform_Network_Client* CreateClient(int protocol, const char* host, int port) override;

    void OnOsYield() override;

    // Called by a client: watch its new socket.
    bool Watch(int socket, Platform_Posix_Network_Client* client);

    // The addresses for host (null: every local address, for a server's
    // bind) and port, of the family asked for (AF_UNSPEC for any), with the
    // socket type of the protocol. False for a port outside 0 to 65535 or a
    // name that does not resolve; on success the caller frees the list with
    // freeaddrinfo.
    static bool Resolve(const char* host, int port, int protocol, int family, addrinfo*& addresses);

private:
    bool available_ = false;
    Platform_Posix_Network_Readiness readiness_;
};
