#pragma once

// A listening TCP socket or a bound UDP socket on a port of every local
// IPv4 address. The network service accepts connections (TCP) and hears
// from peers (UDP) in its per-frame yield, and gives each its own numbered
// connection with a send and a receive buffer and the client's per-frame
// limits. Connection numbers start at 1 and are never reused by a server.
// A frame's work follows the connections that have something to do: idle
// ones cost nothing. The buffers are bounded as Platform_Network's
// kMaxQueuedPerServer says.
//
// A TCP connection ends when its peer closes it (after what it sent is
// taken and what was queued for it has gone out), when a send or receive
// fails, when it is dropped for having more than its share waiting to be
// sent, or when the server stops. A UDP connection is the traffic with one
// peer address; it ends when the peer has been silent for
// Platform_Network::kPeerIdleFrames frames, when it is dropped, or when the
// server stops. Connections end only in the service's yield (or at Stop).
// Deleting the server closes every socket it holds.
class Platform_Network_Server {
public:
    virtual ~Platform_Network_Server() = default;

    // The arguments the server was created with.
    virtual int GetProtocol() = 0;
    virtual int GetPort() = 0;

    // Hands out the next connection accepted (TCP) or peer first heard from
    // (UDP) and not yet handed out, oldest first: true and its number in
    // connection, or false when none waits. Until it is handed out, a
    // connection's bytes wait; a connection that ended and has nothing
    // waiting is forgotten only after it was handed out and the caller
    // learnt of its end (see WasDropped).
    virtual bool AcceptConnection(int& connection) = 0;

    // Hands out, one per call, each connection already handed out that has
    // bytes waiting or has ended (GetReceivedSize answers other than 0), each
    // once per frame: true and its number, or false when none is left for
    // this frame. A caller that serves these alone serves every connection
    // without visiting the idle ones. Those not handed out in a frame come
    // first in the next, so that a caller who stops early, when a frame's
    // work is done, still serves every connection in turn.
    virtual bool NextReadyConnection(int& connection) = 0;

    // Queues the bytes for the connection; they go out in later frames. On
    // UDP the bytes of one call are one datagram. Nothing is queued for a
    // connection that ended or is unknown, a count below 1 or null bytes.
    virtual void Send(int connection, const void* bytes, int byteCount) = 0;

    // TCP: the number of bytes received from the connection and not yet
    // taken. UDP: the size of the first datagram waiting, 0 when none
    // waits. -1 when the connection ended and nothing of it waits, or is
    // unknown: its number is done with.
    virtual int GetReceivedSize(int connection) = 0;

    // Moves into the block what waits from the connection and answers the
    // number of bytes moved. TCP: as many bytes as the size allows. UDP: the
    // first datagram waiting, or nothing (0) when it is larger than the size.
    virtual int Receive(int connection, void* block, int size) = 0;

    // Whether the socket is listening (TCP) or bound (UDP): false after a
    // failed set-up (a port in use, say) and after Stop.
    virtual bool IsListening() = 0;

    // Closes the server's socket and every connection's, dropping what was
    // queued for sending; received bytes can still be taken. True when the
    // server was listening.
    virtual bool Stop() = 0;

    // Whether Stop was called.
    virtual bool IsStopped() = 0;

    // Whether the connection ended by being dropped for having more than
    // its share waiting to be sent. Known until the service's frame after
    // the one in which the caller learnt of the end (NextReadyConnection
    // handed it out or GetReceivedSize answered -1); false for one unknown.
    virtual bool WasDropped(int connection) = 0;
};
