#pragma once

#include <string>

#include "platform/NetworkQueue.h"
#include "platform/Platform_Network_Client.h"

class NetworkService;
class NetworkSocket;

// A client as every backend runs it: its queues, how it stands and its
// per-frame traffic over the backend's socket. The backend starts the
// connection (Connect) and keeps the socket; the service polls the client in
// the frames in which it has something to do.
class NetworkClient : public Platform_Network_Client {
public:
    NetworkClient(NetworkService* network, int protocol, const char* host, int port);
    ~NetworkClient() override;

    int GetProtocol() override { return protocol_; }
    const char* GetHost() override { return host_.c_str(); }
    int GetPort() override { return port_; }
    bool IsConnected() override { return connected_; }
    bool Disconnect() override;
    bool Send(const void* bytes, int byteCount) override;
    int GetReceivedSize() override;
    int Receive(DynamicBuffer& target) override;
    bool HasPeerEnded() override { return peerEnded_; }
    const char* GetFailure() override { return failure_; }

    // The socket's largest message size, read when the connection starts;
    // 0 before.
    int GetMaxMessageSize() const { return maxMessageSize_; }

    // What the service's readiness set reported for the socket.
    void NoteReady(bool readable, bool writable);

    // One frame's work: completes a connection under way, then sends and
    // receives what the socket allows. True when there is more to do in
    // the next frame without a new report.
    bool Poll();

    // Kept by the service: whether the client is in its list of work.
    bool listedActive = false;

    // The service is going: the client outlives it, unconnected.
    void Detach();

    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

protected:
    virtual NetworkSocket& GetSocket() = 0;

    NetworkService* GetNetwork() const { return network_; }
    int GetPortNumber() const { return port_; }
    const std::string& GetHostName() const { return host_; }

    // Connect's first steps: closes any connection, drops what waits to be
    // taken and forgets the last end and failure.
    void BeginConnect();
    // The connection is made, or under way (made in a later frame).
    void NoteConnected();
    void NoteConnecting();
    void SetMaxMessageSize(int size) { maxMessageSize_ = size; }
    // Closes the socket, keeping why (a text of GetSocketErrorText).
    void Fail(const char* why);

private:
    void CloseSocket();
    bool HasWork();
    // Tells the service that the client has something to do.
    void Activate();

    NetworkService* network_;
    int protocol_;
    int port_;
    std::string host_;
    bool connecting_ = false;
    bool connected_ = false;
    bool peerEnded_ = false;
    NetworkQueue receiveBuffer_;
    NetworkQueue sendBuffer_;
    int maxMessageSize_ = 0;
    const char* failure_ = nullptr;
};
