#pragma once

class DynamicBuffer;

// One connection to a server, made without blocking. Connect starts it; the
// network service completes it in a later frame and from then on writes at
// most Platform_Network::kMaxSentPerFrame queued bytes and reads at most
// Platform_Network::kMaxReceivedPerFrame bytes per frame. A send or receive
// error closes the connection; a peer that closes its end leaves the client
// connected until a send or receive fails. Deleting the client closes it.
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
    // bytes of one call are one datagram. Nothing is queued for a count
    // below 1 or null bytes.
    virtual void Send(const void* bytes, int byteCount) = 0;

    // TCP: the number of bytes received and not yet taken. UDP: the size of
    // the first datagram waiting, 0 when none waits.
    virtual int GetReceivedSize() = 0;

    // Writes into the target at its position, as DynamicBuffer::Write does,
    // every byte waiting (TCP) or the first datagram waiting (UDP), and
    // forgets what it wrote. Answers 0.
    virtual int Receive(DynamicBuffer& target) = 0;
};
