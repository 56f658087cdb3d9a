#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/NetworkConnection.h"
#include "platform/NetworkConnections.h"
#include "platform/NetworkSocket.h"
#include "platform/Platform_Network_Server.h"

class NetworkService;

// A server as every backend runs it: its connections and their per-frame
// traffic over the backend's sockets. The backend listens (TCP) or binds
// (UDP) on the port, accepts connections, and feeds the readiness reports
// of its sockets to NoteReady; the service polls the server once per
// frame, after the clients.
class NetworkServer : public Platform_Network_Server {
public:
    NetworkServer(NetworkService* network, int protocol, int port);
    ~NetworkServer() override;

    int GetProtocol() override { return protocol_; }
    int GetPort() override { return port_; }
    bool AcceptConnection(int& connection) override;
    bool NextReadyConnection(int& connection) override;
    void Send(int connection, const void* bytes, int byteCount) override;
    int GetReceivedSize(int connection) override;
    int Receive(int connection, void* block, int size) override;
    bool IsListening() override;
    bool Stop() override;
    bool IsStopped() override { return stopped_; }
    bool WasDropped(int connection) override;

    // One frame's work: accepts waiting connections (TCP) or reads waiting
    // datagrams (UDP), moves the bytes of the connections that can move
    // some, and forgets the connections that are done with.
    void Poll();

    // The service is going: the server stops and outlives it.
    void Detach();

    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

protected:
    // What the backend's Accept found.
    enum Accepted {
        // A connection, its socket made non-blocking (or closed, when that
        // could not be done: the connection then ends before it begins).
        Accepted_One,
        // One that went before it could be taken: try the next.
        Accepted_Gone,
        // None waits now (the listener has been told it is drained), or
        // none can be taken now: the rest wait for a later frame.
        Accepted_NoneNow,
    };

    // The token of the listener's readiness reports; a connection's is its
    // number, which starts at 1.
    static constexpr uint64_t kListenerToken = 0;

    // The listening (TCP) or bound (UDP) socket.
    virtual NetworkSocket& GetListener() = 0;
    // Hands the reports of the backend's readiness set to NoteReady.
    virtual void TakeReports() = 0;
    // Takes one waiting connection: a new socket of the backend's kind
    // into socket (owned by the caller) for Accepted_One.
    virtual Accepted Accept(NetworkSocket*& socket) = 0;
    // Watches a connection's socket; its reports carry the token.
    virtual bool Watch(NetworkSocket& socket, uint64_t token) = 0;

    // A report of the backend's readiness set: the listener's, or a
    // connection's, which then has work in this frame.
    void NoteReady(uint64_t token, bool readable, bool writable);

    bool IsDatagrams() const { return datagrams_; }

private:
    struct Connection : NetworkConnection {
        explicit Connection(bool datagrams)
            : NetworkConnection(datagrams)
        { }

        // TCP: its own socket, and whether the peer has closed its end.
        std::unique_ptr<NetworkSocket> socket;
        bool peerEnded = false;
        // UDP: the peer's address.
        NetworkAddress peer;
    };

    Connection* Find(int connection);
    void Close(Connection& connection, bool dropped);
    void AcceptWaiting();
    void PollStream(Connection& connection);
    void ReceiveDatagrams();
    void SendDatagrams();

    NetworkService* network_;
    int protocol_;
    int port_;
    bool datagrams_;
    bool stopped_ = false;
    NetworkConnections connections_;
    std::vector<NetworkConnection*> pass_; // this frame's work, kept to reuse its block
};
