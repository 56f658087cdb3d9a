#pragma once

#include "platform/NetworkServer.h"
#include "platform/posix/Platform_Posix_Network_Readiness.h"
#include "platform/posix/Platform_Posix_Network_Socket.h"

class Platform_Posix_Network;

// A server over a BSD socket bound to every local IPv4 address. Its sockets
// have a readiness set of their own, so that a frame visits only the
// connections that have something to do.
class Platform_Posix_Network_Server : public NetworkServer {
public:
    // Binds the port, and listens on it for TCP. A port in use, or any other
    // failure, leaves this server not listening; the service goes on.
    Platform_Posix_Network_Server(Platform_Posix_Network* network, int protocol, int port);

private:
    NetworkSocket& GetListener() override { return socket_; }
    void TakeReports() override;
    Accepted Accept(NetworkSocket*& socket) override;
    bool Watch(NetworkSocket& socket, uint64_t token) override;

    bool Listen();

    Platform_Posix_Network_Socket socket_;
    Platform_Posix_Network_Readiness readiness_;
};
