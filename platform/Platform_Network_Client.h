#pragma once

class DynamicBuffer;

// One connection to a server, made without blocking. Connect starts it; the
// network service completes it in a later frame and from then on writes at
// most Platform_Network::kMaxSentPerFrame queued bytes and reads at most
// Platform_Network::kMaxReceivedPerFrame bytes per frame; each queue holds at
// most Platform_Network::kMaxQueued bytes. A send or receive error closes
// the connection; a peer that closes its end leaves the client connected
// until a send or receive fails (HasPeerEnded tells it at once). Deleting
// the client closes it.
class Platform_Network_Client {
public:
    virtual ~Platform_Network_Client() = default;

    // The arguments the client was created with.
    virtual int GetProtocol() = 0;
    virtual const char* GetHost() = 0;
    virtual int GetPort() = 0;

    virtual bool IsConnected() = 0;

    // Closes any connection and starts a new one; bytes waiting to be taken
    // are dropped, bytes waiting to be sent are kept and go to the new peer.
    // True when the connection is made or under way; false when the host
    // cannot be resolved or the socket cannot be made or refuses at once.
    virtual bool Connect() = 0;

    // Closes the connection; bytes waiting to be sent or taken stay. Always true.
    virtual bool Disconnect() = 0;

    // Queues the bytes for sending; nothing is sent at once. On UDP the
    // bytes of one call are one datagram. False, with nothing queued, for a
    // count below 1, null bytes, or bytes that would take the queue over
    // Platform_Network::kMaxQueued: the caller tries again in a later frame.
    virtual bool Send(const void* bytes, int byteCount) = 0;

    // TCP: the number of bytes received and not yet taken. UDP: the size of
    // the first datagram waiting, 0 when none waits.
    virtual int GetReceivedSize() = 0;

    // Writes into the target at its position, as DynamicBuffer::Write does,
    // every byte waiting (TCP) or the first datagram waiting (UDP), and
    // forgets what it wrote. Answers 0.
    virtual int Receive(DynamicBuffer& target) = 0;

    // TCP: whether the peer has ended its stream. What it sent before can
    // still be taken, but nothing more will come; a new Connect starts
    // afresh. Always false on UDP, whose peer never says it has gone.
    virtual bool HasPeerEnded() = 0;

    // Why the last Connect, or the connection it made, failed, in the words
    // of GetSocketErrorText ("No connection could be made because the target
    // machine actively refused it."); null while nothing has failed since
    // that Connect.
    virtual const char* GetFailure() = 0;
};
