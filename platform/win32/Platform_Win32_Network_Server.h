#pragma once

#include "platform/NetworkServer.h"
#include "platform/win32/Platform_Win32_Network_Readiness.h"
#include "platform/win32/Platform_Win32_Network_Socket.h"

class Platform_Win32_Network;

// A server over a Windows socket bound to every local IPv4 address. Its
// sockets have a readiness set of their own, so that a frame visits only the
// connections that have something to do.
class Platform_Win32_Network_Server : public NetworkServer {
public:
    // Binds the port, and listens on it for TCP with the largest backlog. A
    // port in use, or any other failure, leaves this server not listening;
    // the service goes on.
    Platform_Win32_Network_Server(Platform_Win32_Network* network, int protocol, int port);
    // The connections' sockets close while their readiness set is still open.
    ~Platform_Win32_Network_Server() override;

private:
    NetworkSocket& GetListener() override { return socket_; }
    void TakeReports() override;
    Accepted Accept(NetworkSocket*& socket) override;
    bool Watch(NetworkSocket& socket, uint64_t token) override;

    bool Listen();

    Platform_Win32_Network_Readiness readiness_;
    Platform_Win32_Network_Socket socket_;
};
