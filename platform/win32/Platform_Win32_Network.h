#pragma once

#include <winsock2.h>

#include "platform/NetworkService.h"
#include "platform/win32/Platform_Win32_Network_Readiness.h"

struct addrinfo;
class Platform_Win32_Network_Socket;

// The network service over Windows Sockets. Construction starts Windows
// Sockets with the newest version it accepts of 2.2, 2.1, 2.0, 1.1 and 1.0;
// the service is available when one was accepted and its readiness set
// could be made. Its OnOsYield polls the clients that have something to do
// (their sockets are watched in one readiness set), then every server, in
// the order of creation.
class Platform_Win32_Network : public NetworkService {
public:
    // How Windows Sockets is started: WSAStartup, or a stand-in that
    // refuses some versions.
    using Startup = int(WSAAPI*)(WORD version, WSADATA* data);

    explicit Platform_Win32_Network(Startup startup = WSAStartup);
    // Lets every client and server go, then cleans Windows Sockets up.
    ~Platform_Win32_Network() override;

    Platform_Network_Server* CreateServer(int protocol, int port) override;
    Platform_Network_Client* CreateClient(int protocol, const char* host, int port) override;

    void OnOsYield() override;

    // Whether Windows Sockets started, and whether with a 2.x version.
    bool IsAvailable() const { return available_; }
    bool HasVersion2() const { return version2_; }

    // Called by a client: watch its new socket.
    bool Watch(Platform_Win32_Network_Socket& socket, NetworkClient* client);

    // The addresses for host (null: every local address, for a server's
    // bind) and port, of the family asked for (AF_UNSPEC for any), with the
    // socket type of the protocol. Answers 0, and the list the caller frees
    // with freeaddrinfo, or the Windows Sockets error.
    static int Resolve(const char* host, int port, int protocol, int family, addrinfo*& addresses);

private:
    bool available_ = false;
    bool version2_ = false;
    bool started_ = false;
    Platform_Win32_Network_Readiness readiness_;
};
