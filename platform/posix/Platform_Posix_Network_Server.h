#pragma once

#include <sys/socket.h>

#include <vector>

#include "platform/NetworkConnection.h"
#include "platform/NetworkConnections.h"
#include "platform/Platform_Network_Server.h"
#include "platform/posix/Platform_Posix_Network_Readiness.h"
#include "platform/posix/Platform_Posix_Network_Socket.h"

class Platform_Posix_Network;

// A server over a BSD socket bound to every local IPv4 address. The
// network service polls it once per frame, after the clients. Its sockets
// have a readiness set of their own, so that a frame visits only the
// connections that have something to do.
class Platform_Posix_Network_Server : public Platform_Network_Server {
public:
    // Binds the port, and listens on it for TCP. A port in use, or any other
    // failure, leaves this server not listening; the service goes on.
    Platform_Posix_Network_Server(Platform_Posix_Network* network, int protocol, int port);
    ~Platform_Posix_Network_Server() override;

    int GetProtocol() override;
    int GetPort() override;
    bool AcceptConnection(int& connection) override;
    bool NextReadyConnection(int& connection) override;
    void Send(int connection, const void* bytes, int byteCount) override;
    int GetReceivedSize(int connection) override;
    int Receive(int connection, void* block, int size) override;
    bool IsListening() override;
    bool Stop() override;
    bool IsStopped() override;
    bool WasDropped(int connection) override;

    // One frame's work: accepts waiting connections (TCP) or reads waiting
    // datagrams (UDP), moves the bytes of the connections that can move
    // some, and forgets the connections that are done with.
    void Poll();

    // The service is going: the server stops and outlives it.
    void Detach();

    Platform_Posix_Network_Server(const Platform_Posix_Network_Server&) = delete;
    Platform_Posix_Network_Server& operator=(const Platform_Posix_Network_Server&) = delete;

private:
    struct Connection : NetworkConnection {
        explicit Connection(bool datagrams)
            : NetworkConnection(datagrams)
        { }

        // TCP: its own socket, and whether the peer has closed its end.
        Platform_Posix_Network_Socket socket;
        bool peerEnded = false;
        // UDP: the peer's address.
        sockaddr_storage peer = {};
        socklen_t peerLength = 0;
    };

    bool Listen();
    Connection* Find(int connection);
    void Close(Connection& connection, bool dropped);
    void TakeReports();
    void AcceptWaiting();
    void PollStream(Connection& connection);
    void ReceiveDatagrams();
    void SendDatagrams();

    Platform_Posix_Network* network_;
    int protocol_;
    int port_;
    bool datagrams_;
    Platform_Posix_Network_Socket socket_;
    Platform_Posix_Network_Readiness readiness_;
    bool stopped_ = false;
    NetworkConnections connections_;
    std::vector<NetworkConnection*> pass_; // this frame's work, kept to reuse its block
};
