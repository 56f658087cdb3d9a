#include "platform/posix/Platform_Posix_Network_Server.h"

#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <new>

#include "platform/posix/Platform_Posix_Network.h"

namespace {

// The token of the server's own socket in its readiness set; connections
// use their numbers, which start at 1.
constexpr uint64_t kListenerToken = 0;

// An IPv4 peer (the only kind a server bound to IPv4 hears) as one number:
// its address above its port.
uint64_t PeerKey(const sockaddr_storage& from)
{
    const sockaddr_in& peer = reinterpret_cast<const sockaddr_in&>(from);
    return (uint64_t(ntohl(peer.sin_addr.s_addr)) << 16) | ntohs(peer.sin_port);
}

} // namespace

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
}

bool Platform_Posix_Network_Server::Listen()
{
    addrinfo* addresses = nullptr;
    if (!readiness_.IsOpen() ||
        !Platform_Posix_Network::Resolve(nullptr, port_, protocol_, AF_INET, addresses))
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
    return listening && readiness_.Watch(socket_.GetDescriptor(), kListenerToken);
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
    return connections_.HandOut(connection);
}

bool Platform_Posix_Network_Server::NextReadyConnection(int& connection)
{
    return connections_.NextReady(connection);
}

// Queued whatever the share: a connection is dropped only after the frame's
// sending, so that a burst the system takes at once costs nothing.
void Platform_Posix_Network_Server::Send(int connection, const void* bytes, int byteCount)
{
    Connection* target = Find(connection);
    if (!target || target->ended || !bytes || byteCount < 1)
        return;
    target->toSend.Push(bytes, byteCount);
    connections_.Activate(*target);
}

int Platform_Posix_Network_Server::GetReceivedSize(int connection)
{
    return connections_.GetReceivedSize(connection);
}

int Platform_Posix_Network_Server::Receive(int connection, void* block, int size)
{
    Connection* source = Find(connection);
    if (!source)
        return 0;
    const int taken = source->received.Take(block, size);
    // Room again for what the socket holds back.
    if (taken > 0 && source->socket.CanRead())
        connections_.Activate(*source);
    return taken;
}

bool Platform_Posix_Network_Server::IsListening()
{
    return socket_.IsOpen();
}

bool Platform_Posix_Network_Server::Stop()
{
    const bool wasListening = socket_.IsOpen();
    socket_.Close();
    connections_.ForEach(
        [this](NetworkConnection& connection) { Close(static_cast<Connection&>(connection), false); });
    stopped_ = true;
    return wasListening;
}

bool Platform_Posix_Network_Server::IsStopped()
{
    return stopped_;
}

bool Platform_Posix_Network_Server::WasDropped(int connection)
{
    return connections_.WasDropped(connection);
}

void Platform_Posix_Network_Server::Poll()
{
    connections_.BeginFrame();
    if (socket_.IsOpen()) {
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

void Platform_Posix_Network_Server::Detach()
{
    Stop();
    network_ = nullptr;
}

Platform_Posix_Network_Server::Connection* Platform_Posix_Network_Server::Find(int connection)
{
    return static_cast<Connection*>(connections_.Find(connection));
}

void Platform_Posix_Network_Server::Close(Connection& connection, bool dropped)
{
    connection.socket.Close();
    connections_.End(connection, dropped);
}

void Platform_Posix_Network_Server::TakeReports()
{
    Platform_Posix_Network_Readiness::Event events[64];
    int count = 0;
    do {
        count = readiness_.Take(events, 64);
        for (int i = 0; i < count; ++i) {
            const Platform_Posix_Network_Readiness::Event& event = events[i];
            if (event.token == kListenerToken) {
                socket_.NoteReady(event.readable, event.writable);
                continue;
            }
            Connection* connection = Find(int(event.token));
            if (connection) {
                connection->socket.NoteReady(event.readable, event.writable);
                connections_.Activate(*connection);
            }
        }
    } while (count == 64);
}

// The connections the system has completed, up to a frame's share; the
// rest, and one that cannot be handed over now (no descriptor left, say),
// wait in its queue for a later frame.
void Platform_Posix_Network_Server::AcceptWaiting()
{
    for (int accepted = 0; socket_.CanRead() && accepted < Platform_Network::kMaxAcceptedPerFrame;) {
        const int descriptor = accept(socket_.GetDescriptor(), nullptr, nullptr);
        if (descriptor < 0) {
            if (errno == ECONNABORTED || errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                socket_.NoteDrained();
            return;
        }
        Connection* connection = new (std::nothrow) Connection(false);
        if (!connection) {
            close(descriptor);
            return;
        }
        connections_.Add(connection);
        ++accepted;
        // A descriptor that cannot be made non-blocking or watched is
        // closed: the connection has ended before it began.
        if (!connection->socket.Adopt(descriptor) ||
            !readiness_.Watch(connection->socket.GetDescriptor(), uint64_t(connection->id)))
            Close(*connection, false);
    }
}

// As a client's frame: one send, one receive. A peer that closed its end
// gets what was queued for it before the connection closes.
void Platform_Posix_Network_Server::PollStream(Connection& connection)
{
    if (connection.ended)
        return;
    Platform_Posix_Network_Socket& socket = connection.socket;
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
        case Platform_Posix_Network_Socket::Failed: Close(connection, false); return;
        case Platform_Posix_Network_Socket::Ended: connection.peerEnded = true; break;
        case Platform_Posix_Network_Socket::Some: connections_.NoteReceived(connection); break;
        case Platform_Posix_Network_Socket::None: break;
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
void Platform_Posix_Network_Server::ReceiveDatagrams()
{
    uint8_t block[Platform_Posix_Network_Socket::kMaxDatagramSize];
    for (int read = 0; socket_.CanRead() && read < Platform_Network::kMaxDatagramsPerFrame; ++read) {
        int byteCount = 0;
        sockaddr_storage from = {};
        socklen_t fromLength = 0;
        if (socket_.ReceiveDatagramFrom(block, byteCount, from, fromLength) !=
            Platform_Posix_Network_Socket::Some)
            return;
        if (from.ss_family != AF_INET)
            continue;
        const uint64_t key = PeerKey(from);
        Connection* connection = static_cast<Connection*>(connections_.FindPeer(key));
        if (!connection) {
            if (!connections_.HasRoomForPeer())
                continue;
            connection = new (std::nothrow) Connection(true);
            if (!connection)
                continue;
            connection->peer = from;
            connection->peerLength = fromLength;
            connections_.AddPeer(connection, key);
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
void Platform_Posix_Network_Server::SendDatagrams()
{
    connections_.TakeActive(pass_);
    for (NetworkConnection* connection : pass_) {
        Connection& peer = static_cast<Connection&>(*connection);
        if (peer.ended)
            continue;
        const sockaddr* address = reinterpret_cast<const sockaddr*>(&peer.peer);
        if (!socket_.SendDatagrams(peer.toSend, address, peer.peerLength))
            peer.toSend.PopFront(0);
        if (connections_.IsBehind(peer))
            connections_.End(peer, true);
        else if (!peer.toSend.IsEmpty())
            connections_.Activate(peer);
    }
}
