#include "platform/posix/Platform_Posix_Network_Server.h"

#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "platform/posix/Platform_Posix_Network.h"

Platform_Posix_Network_Server::Platform_Posix_Network_Server(Platform_Posix_Network* network, int protocol,
                                                             int port)
    : network_(network)
    , protocol_(protocol)
    , port_(port)
    , datagrams_(protocol == Platform_Network::kProtocolUDP)
{
    if (!Listen())
        socket_.Close();
}

Platform_Posix_Network_Server::~Platform_Posix_Network_Server()
{
    if (network_)
        network_->Forget(this);
    for (int i = 0; i < connections_.GetCount(); ++i)
        delete connections_.Get(i);
}

bool Platform_Posix_Network_Server::Listen()
{
    addrinfo* addresses = nullptr;
    if (!Platform_Posix_Network::Resolve(nullptr, port_, protocol_, AF_INET, addresses))
        return false;
    const addrinfo& local = *addresses;
    bool listening = socket_.Adopt(socket(local.ai_family, local.ai_socktype, local.ai_protocol));
    if (listening && !datagrams_) {
        // A server started again soon after its connections closed would
        // otherwise find its port held by them for a minute or two. A port
        // another socket listens on still refuses the bind.
        const int reuse = 1;
        listening = setsockopt(socket_.GetDescriptor(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) == 0;
    }
    listening = listening && bind(socket_.GetDescriptor(), local.ai_addr, local.ai_addrlen) == 0;
    // A datagram socket has nothing to listen for: bound, it is ready.
    if (listening && !datagrams_)
        listening = listen(socket_.GetDescriptor(), SOMAXCONN) == 0;
    freeaddrinfo(addresses);
    return listening;
}

int Platform_Posix_Network_Server::GetProtocol()
{
    return protocol_;
}

int Platform_Posix_Network_Server::GetPort()
{
    return port_;
}

bool Platform_Posix_Network_Server::AcceptConnection(int& connection)
{
    for (int i = 0; i < connections_.GetCount(); ++i) {
        Connection* waiting = connections_.Get(i);
        if (!waiting->handedOut) {
            waiting->handedOut = true;
            connection = waiting->id;
            return true;
        }
    }
    return false;
}

void Platform_Posix_Network_Server::Send(int connection, const void* bytes, int byteCount)
{
    Connection* target = Find(connection);
    if (target && !HasEnded(*target))
        target->toSend.Push(bytes, byteCount);
}

int Platform_Posix_Network_Server::GetReceivedSize(int connection)
{
    Connection* source = Find(connection);
    if (!source || (source->received.IsEmpty() && HasEnded(*source)))
        return -1;
    return source->received.GetFrontSize();
}

int Platform_Posix_Network_Server::Receive(int connection, void* block, int size)
{
    Connection* source = Find(connection);
    return source ? source->received.Take(block, size) : 0;
}

bool Platform_Posix_Network_Server::IsListening()
{
    return socket_.IsOpen();
}

bool Platform_Posix_Network_Server::Stop()
{
    const bool wasListening = socket_.IsOpen();
    socket_.Close();
    for (int i = 0; i < connections_.GetCount(); ++i)
        CloseConnection(*connections_.Get(i));
    stopped_ = true;
    return wasListening;
}

bool Platform_Posix_Network_Server::IsStopped()
{
    return stopped_;
}

void Platform_Posix_Network_Server::Poll()
{
    if (datagrams_) {
        ReceiveDatagrams();
        SendDatagrams();
    } else {
        AcceptWaiting();
        for (int i = 0; i < connections_.GetCount(); ++i)
            PollStream(*connections_.Get(i));
    }
    ForgetFinished();
}

void Platform_Posix_Network_Server::Detach()
{
    Stop();
    network_ = nullptr;
}

Platform_Posix_Network_Server::Connection* Platform_Posix_Network_Server::Find(int connection)
{
    for (int i = 0; i < connections_.GetCount(); ++i) {
        if (connections_.Get(i)->id == connection)
            return connections_.Get(i);
    }
    return nullptr;
}

Platform_Posix_Network_Server::Connection* Platform_Posix_Network_Server::FindPeer(
    const sockaddr_storage& address, socklen_t length)
{
    for (int i = 0; i < connections_.GetCount(); ++i) {
        Connection* known = connections_.Get(i);
        if (known->peerLength == length && std::memcmp(&known->peer, &address, length) == 0)
            return known;
    }
    return nullptr;
}

Platform_Posix_Network_Server::Connection* Platform_Posix_Network_Server::AddConnection()
{
    Connection* connection = new (std::nothrow) Connection(nextConnection_, datagrams_);
    if (connection) {
        ++nextConnection_;
        connections_.Add(connection);
    }
    return connection;
}

bool Platform_Posix_Network_Server::HasEnded(const Connection& connection) const
{
    return datagrams_ ? !socket_.IsOpen() : !connection.socket.IsOpen();
}

void Platform_Posix_Network_Server::CloseConnection(Connection& connection)
{
    connection.socket.Close();
    connection.toSend.Clear();
}

// Every connection the system has completed; one it cannot hand over now
// (no descriptor left, say) waits in its queue for a later frame.
void Platform_Posix_Network_Server::AcceptWaiting()
{
    while (socket_.IsOpen()) {
        const int descriptor = accept(socket_.GetDescriptor(), nullptr, nullptr);
        if (descriptor < 0) {
            if (errno == ECONNABORTED || errno == EINTR)
                continue;
            return;
        }
        Connection* connection = AddConnection();
        if (!connection) {
            close(descriptor);
            return;
        }
        // A descriptor that cannot be made non-blocking is closed: the
        // connection has ended before it began.
        connection->socket.Adopt(descriptor);
    }
}

// As a client's frame: one send, one receive. A peer that closed its end
// gets what was queued for it before the connection closes.
void Platform_Posix_Network_Server::PollStream(Connection& connection)
{
    if (!connection.socket.IsOpen())
        return;
    const Platform_Posix_Network_Socket::Readiness ready = connection.socket.Poll();
    if (ready.writable && !connection.toSend.IsEmpty() && !connection.socket.SendStream(connection.toSend)) {
        CloseConnection(connection);
        return;
    }
    if (!connection.peerEnded && ready.readable) {
        const Platform_Posix_Network_Socket::Received received =
            connection.socket.ReceiveStream(connection.received);
        if (received == Platform_Posix_Network_Socket::Failed) {
            CloseConnection(connection);
            return;
        }
        connection.peerEnded = received == Platform_Posix_Network_Socket::Ended;
    }
    if (connection.peerEnded && connection.toSend.IsEmpty())
        CloseConnection(connection);
}

// Datagrams until a frame's worth has come, each to the connection of its
// sender. A read that fails leaves the rest for the next frame: the one
// socket serves every peer and stays open.
void Platform_Posix_Network_Server::ReceiveDatagrams()
{
    int received = 0;
    while (socket_.IsOpen() && received < Platform_Network::kMaxReceivedPerFrame) {
        int byteCount = 0;
        sockaddr_storage from = {};
        socklen_t fromLength = 0;
        if (socket_.ReceiveDatagramFrom(incoming_, byteCount, from, fromLength) !=
            Platform_Posix_Network_Socket::Some)
            return;
        Connection* connection = FindPeer(from, fromLength);
        if (!connection) {
            connection = AddConnection();
            if (!connection) {
                incoming_.Clear();
                return;
            }
            connection->peer = from;
            connection->peerLength = fromLength;
        }
        incoming_.Take(connection->received.BeginPush(byteCount), byteCount);
        connection->received.EndPush(byteCount);
        received += byteCount > 0 ? byteCount : 1;
    }
}

// A datagram the system refuses to send to its peer (too large to carry,
// say) is dropped, so that it cannot hold up those behind it.
void Platform_Posix_Network_Server::SendDatagrams()
{
    if (!socket_.IsOpen())
        return;
    for (int i = 0; i < connections_.GetCount(); ++i) {
        Connection& connection = *connections_.Get(i);
        const sockaddr* peer = reinterpret_cast<const sockaddr*>(&connection.peer);
        if (!socket_.SendDatagrams(connection.toSend, peer, connection.peerLength))
            connection.toSend.PopFront(0);
    }
}

void Platform_Posix_Network_Server::ForgetFinished()
{
    for (int i = connections_.GetCount() - 1; i >= 0; --i) {
        Connection* connection = connections_.Get(i);
        if (connection->handedOut && connection->received.IsEmpty() && HasEnded(*connection)) {
            connections_.Remove(i);
            delete connection;
        }
    }
}
