#pragma once

class Platform_Network_Client;
class Platform_Network_Server;

// Socket clients and servers for TCP and UDP. All socket work happens in the
// service's per-frame yield, without blocking and without threads: what a
// caller sends is queued and goes out in later frames, what arrives waits in
// a receive buffer until the caller takes it. Socket errors are not written
// out; they show as answers (false, null) or as connections that end.
class Platform_Network {
public:
    // Protocol numbers of CreateServer and CreateClient. TCP carries a byte
    // stream with no message boundaries; UDP carries datagrams, each kept
    // whole from Send to Receive. Any other number leaves the socket type to
    // the system.
    static constexpr int kProtocolTCP = 0;
    static constexpr int kProtocolUDP = 1;

    // The most a client or a server connection writes to its socket in one
    // frame, and the most it takes from it. A UDP socket stops taking
    // datagrams in a frame once this much has arrived, but never cuts one.
    static constexpr int kMaxSentPerFrame = 1048576;
    static constexpr int kMaxReceivedPerFrame = 4096;

    // The most that waits in one queue of a connection, each way. A client's
    // Send that would go over it queues nothing; a client stops reading its
    // socket while its receive queue is full (a datagram that does not fit
    // is dropped).
    static constexpr int kMaxQueued = 1048576;
    // A server shares this much among its connections, each way: a
    // connection's queue holds at most an equal share of it, between
    // kMinQueued and kMaxQueued, so that the server's memory does not grow
    // with the number of peers. A connection that still has more than its
    // share to send after a frame's sending is dropped, with a line of
    // debugger text; one whose received bytes fill its share is not read
    // (TCP) or loses the datagrams that do not fit (UDP) until they are taken.
    static constexpr int kMaxQueuedPerServer = 32 * 1048576;
    static constexpr int kMinQueued = 4096;

    // A TCP server accepts at most this many connections per frame; a UDP
    // server reads at most this many datagrams per frame, knows at most
    // kMaxPeers peers at once (a datagram from one more is dropped) and
    // forgets a peer it has not heard from for kPeerIdleFrames frames (half
    // a minute at 60 frames per second).
    static constexpr int kMaxAcceptedPerFrame = 64;
    static constexpr int kMaxDatagramsPerFrame = 1024;
    static constexpr int kMaxPeers = 4096;
    static constexpr int kPeerIdleFrames = 1800;

    virtual ~Platform_Network() = default;

    // A new server on the port, owned by the caller, already listening (TCP)
    // or bound (UDP) unless its set-up failed (see IsListening). Null when
    // the system has no sockets.
    virtual Platform_Network_Server* CreateServer(int protocol, int port) = 0;

    // A new client for host (a name or a numeric address) and port, owned by
    // the caller and not yet connected. Null when the system has no sockets
    // or host is null.
    virtual Platform_Network_Client* CreateClient(int protocol, const char* host, int port) = 0;
};
