#include "platform/NetworkServer.h"

#include <new>

#include "platform/NetworkService.h"
#include "platform/Platform_Network.h"

NetworkServer::NetworkServer(NetworkService* network, int protocol, int port)
    : network_(network)
    , protocol_(protocol)
    , port_(port)
    , datagrams_(protocol == Platform_Network::kProtocolUDP)
{ }

NetworkServer::~NetworkServer()
{
    if (network_)
        network_->Forget(this);
}

bool NetworkServer::AcceptConnection(int& connection)
{
    return connections_.HandOut(connection);
}

bool NetworkServer::NextReadyConnection(int& connection)
{
    return connections_.NextReady(connection);
}

// Queued whatever the share: a connection is dropped only after the frame's
// sending, so that a burst the system takes at once costs nothing.
void NetworkServer::Send(int connection, const void* bytes, int byteCount)
{
    Connection* target = Find(connection);
    if (!target || target->ended || !bytes || byteCount < 1)
        return;
    target->toSend.Push(bytes, byteCount);
    connections_.Activate(*target);
}

int NetworkServer::GetReceivedSize(int connection)
{
    return connections_.GetReceivedSize(connection);
}

int NetworkServer::Receive(int connection, void* block, int size)
{
    Connection* source = Find(connection);
    if (!source)
        return 0;
    const int taken = source->received.Take(block, size);
    // Room again for what the socket holds back.
    if (taken > 0 && source->socket && source->socket->CanRead())
        connections_.Activate(*source);
    return taken;
}

bool NetworkServer::IsListening()
{
    return GetListener().IsOpen();
}

bool NetworkServer::Stop()
{
    NetworkSocket& listener = GetListener();
    const bool wasListening = listener.IsOpen();
    listener.Close();
    connections_.ForEach(
        [this](NetworkConnection& connection) { Close(static_cast<Connection&>(connection), false); });
    stopped_ = true;
    return wasListening;
}

bool NetworkServer::WasDropped(int connection)
{
    return connections_.WasDropped(connection);
}

void NetworkServer::Poll()
{
    connections_.BeginFrame();
    if (GetListener().IsOpen()) {
        TakeReports();
        if (datagrams_) {
            ReceiveDatagrams();
            SendDatagrams();
        } else {
            AcceptWaiting();
            connections_.TakeActive(pass_);
            for (NetworkConnection* connection : pass_)
                PollStream(static_cast<Connection&>(*connection));
        }
    }
    connections_.EndFrame();
}

void NetworkServer::Detach()
{
    Stop();
    network_ = nullptr;
}

void NetworkServer::NoteReady(uint64_t token, bool readable, bool writable)
{
    if (token == kListenerToken) {
        GetListener().NoteReady(readable, writable);
        return;
    }
    Connection* connection = Find(int(token));
    if (connection && connection->socket) {
        connection->socket->NoteReady(readable, writable);
        connections_.Activate(*connection);
    }
}

NetworkServer::Connection* NetworkServer::Find(int connection)
{
    return static_cast<Connection*>(connections_.Find(connection));
}

void NetworkServer::Close(Connection& connection, bool dropped)
{
    if (connection.socket)
        connection.socket->Close();
    connections_.End(connection, dropped);
}

// The connections the system has completed, up to a frame's share; the
// rest, and one that cannot be handed over now (no descriptor left, say),
// wait in its queue for a later frame.
void NetworkServer::AcceptWaiting()
{
    NetworkSocket& listener = GetListener();
    for (int accepted = 0; listener.CanRead() && accepted < Platform_Network::kMaxAcceptedPerFrame;) {
        NetworkSocket* socket = nullptr;
        const Accepted found = Accept(socket);
        if (found == Accepted_Gone)
            continue;
        if (found == Accepted_NoneNow)
            return;
        Connection* connection = new (std::nothrow) Connection(false);
        if (!connection) {
            delete socket;
            return;
        }
        connection->socket.reset(socket);
        connections_.Add(connection);
        ++accepted;
        // A socket that could not be made non-blocking or watched is closed:
        // the connection has ended before it began.
        if (!socket->IsOpen() || !Watch(*socket, uint64_t(connection->id)))
            Close(*connection, false);
    }
}

// As a client's frame: one send, one receive. A peer that closed its end
// gets what was queued for it before the connection closes.
void NetworkServer::PollStream(Connection& connection)
{
    if (connection.ended)
        return;
    NetworkSocket& socket = *connection.socket;
    if (socket.CanWrite() && !connection.toSend.IsEmpty() && !socket.SendStream(connection.toSend)) {
        Close(connection, false);
        return;
    }
    if (connections_.IsBehind(connection)) {
        Close(connection, true);
        return;
    }
    if (!connection.peerEnded && socket.CanRead() && connections_.GetReceiveRoom(connection) > 0) {
        switch (socket.ReceiveStream(connection.received, connections_.GetReceiveRoom(connection))) {
        case NetworkSocket::Failed: Close(connection, false); return;
        case NetworkSocket::Ended: connection.peerEnded = true; break;
        case NetworkSocket::Some: connections_.NoteReceived(connection); break;
        case NetworkSocket::None: break;
        }
    }
    if (connection.peerEnded && connection.toSend.IsEmpty()) {
        Close(connection, false);
        return;
    }
    const bool canSend = socket.CanWrite() && !connection.toSend.IsEmpty();
    const bool canReceive =
        !connection.peerEnded && socket.CanRead() && connections_.GetReceiveRoom(connection) > 0;
    if (canSend || canReceive)
        connections_.Activate(connection);
}

// Datagrams until a frame's worth has come, each to the connection of its
// sender. A read that fails leaves the rest for the next frame: the one
// socket serves every peer and stays open. A datagram from a peer beyond
// the most known, or one its connection has no room for, is dropped, as a
// full socket would drop it.
void NetworkServer::ReceiveDatagrams()
{
    NetworkSocket& listener = GetListener();
    uint8_t block[NetworkSocket::kMaxDatagramSize];
    for (int read = 0; listener.CanRead() && read < Platform_Network::kMaxDatagramsPerFrame; ++read) {
        int byteCount = 0;
        NetworkAddress from;
        if (listener.ReceiveDatagramFrom(block, byteCount, from) != NetworkSocket::Some)
            return;
        // Only IPv4 peers have a key.
        if (from.key == 0)
            continue;
        Connection* connection = static_cast<Connection*>(connections_.FindPeer(from.key));
        if (!connection) {
            if (!connections_.HasRoomForPeer())
                continue;
            connection = new (std::nothrow) Connection(true);
            if (!connection)
                continue;
            connection->peer = from;
            connections_.AddPeer(connection, from.key);
        }
        connections_.Heard(*connection);
        if (byteCount > 0 &&
            connection->received.SizeOf(byteCount) <= connections_.GetReceiveRoom(*connection)) {
            connection->received.Push(block, byteCount);
            connections_.NoteReceived(*connection);
        }
    }
}

// A datagram the system refuses to send to its peer (too large to carry,
// say) is dropped, so that it cannot hold up those behind it. A socket that
// is full keeps the rest for the next frame.
void NetworkServer::SendDatagrams()
{
    NetworkSocket& listener = GetListener();
    connections_.TakeActive(pass_);
    for (NetworkConnection* connection : pass_) {
        Connection& peer = static_cast<Connection&>(*connection);
        if (peer.ended)
            continue;
        if (!listener.SendDatagrams(peer.toSend, &peer.peer))
            peer.toSend.PopFront(0);
        if (connections_.IsBehind(peer))
            connections_.End(peer, true);
        else if (!peer.toSend.IsEmpty())
            connections_.Activate(peer);
    }
}
