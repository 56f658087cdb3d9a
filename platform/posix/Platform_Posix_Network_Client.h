#pragma once

#include "platform/NetworkClient.h"
#include "platform/posix/Platform_Posix_Network_Socket.h"

class Platform_Posix_Network;

// A client over a BSD socket, which the service's readiness set watches.
class Platform_Posix_Network_Client : public NetworkClient {
public:
    Platform_Posix_Network_Client(Platform_Posix_Network* network, int protocol, const char* host, int port);

    bool Connect() override;

private:
    NetworkSocket& GetSocket() override { return socket_; }

    Platform_Posix_Network* network_;
    Platform_Posix_Network_Socket socket_;
};
