#pragma once

#include <string>

#include "platform/NetworkQueue.h"
#include "platform/Platform_Network_Client.h"
#include "platform/posix/Platform_Posix_Network_Socket.h"

class Platform_Posix_Network;

// A client over a BSD socket. The network service watches its socket and
// polls it in the frames in which it has something to do.
class Platform_Posix_Network_Client : public Platform_Network_Client {
public:
    Platform_Posix_Network_Client(Platform_Posix_Network* network, int protocol, const char* host, int port);
    ~Platform_Posix_Network_Client() override;

    int GetProtocol() override;
    const char* GetHost() override;
    int GetPort() override;
    bool IsConnected() override;
    bool Connect() override;
    bool Disconnect() override;
    bool Send(const void* bytes, int byteCount) override;
    int GetReceivedSize() override;
    int Receive(DynamicBuffer& target) override;
    bool HasPeerEnded() override;
    const char* GetFailure() override;

    // The socket's largest message size (its send buffer), read when the
    // connection starts; 0 before.
    int GetMaxMessageSize() const { return maxMessageSize_; }

    // What the service's readiness set reported for the socket.
    void NoteReady(bool readable, bool writable) { socket_.NoteReady(readable, writable); }

    // One frame's work: completes a connection under way, then sends and
    // receives what the socket allows. True when there is more to do in
    // the next frame without a new report.
    bool Poll();

    // Kept by the service: whether the client is in its list of work.
    bool listedActive = false;

    // The service is going: the client outlives it, unconnected.
    void Detach();

    Platform_Posix_Network_Client(const Platform_Posix_Network_Client&) = delete;
    Platform_Posix_Network_Client& operator=(const Platform_Posix_Network_Client&) = delete;

private:
    void CloseSocket();
    // Closes the socket, keeping why in the words of Windows Sockets.
    void Fail(int errnoValue);
    bool HasWork() const;
    // Tells the service that the client has something to do.
    void Activate();

    Platform_Posix_Network* network_;
    int protocol_;
    int port_;
    std::string host_;
    Platform_Posix_Network_Socket socket_;
    bool connecting_ = false;
    bool connected_ = false;
    bool peerEnded_ = false;
    NetworkQueue receiveBuffer_;
    NetworkQueue sendBuffer_;
    int maxMessageSize_ = 0;
    const char* failure_ = nullptr;
};
