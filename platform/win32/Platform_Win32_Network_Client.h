#pragma once

#include "platform/NetworkClient.h"
#include "platform/win32/Platform_Win32_Network_Socket.h"

class Platform_Win32_Network;

// A client over a Windows socket, which the service's readiness set watches.
class Platform_Win32_Network_Client : public NetworkClient {
public:
    Platform_Win32_Network_Client(Platform_Win32_Network* network, int protocol, const char* host, int port);

    // Resolves the host, makes a non-blocking socket, reads its largest
    // message size and connects: done at once, or under way when the
    // system answers that the call would block (WSAEWOULDBLOCK).
    bool Connect() override;

private:
    NetworkSocket& GetSocket() override { return socket_; }

    Platform_Win32_Network* network_;
    Platform_Win32_Network_Socket socket_;
};
