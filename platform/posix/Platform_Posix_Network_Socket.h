#pragma once

#include <sys/socket.h>

class NetworkQueue;

// One non-blocking socket descriptor, closed when the object goes, and the
// per-frame traffic between it and a pair of queues. Nothing here waits:
// readiness is asked with a zero timeout and a socket that cannot take or
// give more answers at once.
class Platform_Posix_Network_Socket {
public:
    // What a read found: bytes (or a datagram, even an empty one), nothing
    // yet, the end of the peer's stream, or an error.
    enum Received { Some, None, Ended, Failed };

    Platform_Posix_Network_Socket() = default;
    ~Platform_Posix_Network_Socket() { Close(); }

    Platform_Posix_Network_Socket(const Platform_Posix_Network_Socket&) = delete;
    Platform_Posix_Network_Socket& operator=(const Platform_Posix_Network_Socket&) = delete;

    // Takes over the descriptor and makes it non-blocking; false (and the
    // descriptor closed) when it cannot be.
    bool Adopt(int descriptor);
    void Close();
    bool IsOpen() const { return descriptor_ >= 0; }
    int GetDescriptor() const { return descriptor_; }

    // Whether the socket would take bytes or give bytes (or an error, or
    // the end of the stream) now.
    struct Readiness {
        bool writable;
        bool readable;
    };
    Readiness Poll() const;

    // The error a non-blocking connect ended with, 0 when it succeeded.
    int GetPendingError() const;

    // The size of the system's send buffer for the socket, 0 if unknown.
    int GetSendBufferSize() const;

    // One write of up to Platform_Network::kMaxSentPerFrame bytes from the
    // stream queue; what went out leaves it. False on a send error.
    bool SendStream(NetworkQueue& queue);
    // One read of up to Platform_Network::kMaxReceivedPerFrame bytes into the
    // stream queue.
    Received ReceiveStream(NetworkQueue& queue);

    // Datagrams from the queue, each whole, to the connected peer or to the
    // address given, until a frame's worth has gone out or the socket is
    // full. False on a send error; the failing datagram stays queued.
    bool SendDatagrams(NetworkQueue& queue, const sockaddr* to = nullptr, socklen_t toLength = 0);
    // Datagrams, each whole, into the queue until a frame's worth has come
    // or none waits. An empty datagram carries nothing and is not kept.
    Received ReceiveDatagrams(NetworkQueue& queue);
    // One datagram, whole, into the queue, its size into byteCount and its
    // sender's address into from.
    Received ReceiveDatagramFrom(NetworkQueue& queue, int& byteCount, sockaddr_storage& from,
                                 socklen_t& fromLength);

private:
    int descriptor_ = -1;
};
