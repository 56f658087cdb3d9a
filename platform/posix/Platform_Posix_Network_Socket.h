#pragma once

#include <sys/socket.h>

#include <cstdint>

class NetworkQueue;

// One non-blocking socket descriptor, closed when the object goes, and the
// per-frame traffic between it and a pair of queues. Nothing here waits. The
// socket remembers what its readiness set last told it (NoteReady) until a
// read or a write finds that the system has nothing more to give or no room
// to take: only then does it wait for the next report.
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

    // What the readiness set reported; either may be false to add nothing.
    void NoteReady(bool readable, bool writable);
    bool CanRead() const { return readable_; }
    bool CanWrite() const { return writable_; }
    // The system had nothing more to give.
    void NoteDrained() { readable_ = false; }

    // The error a non-blocking connect ended with, 0 when it succeeded.
    int GetPendingError() const;

    // The size of the system's send buffer for the socket, 0 if unknown.
    int GetSendBufferSize() const;

    // One write of up to Platform_Network::kMaxSentPerFrame bytes from the
    // stream queue; what went out leaves it. False on a send error.
    bool SendStream(NetworkQueue& queue);
    // One read of up to Platform_Network::kMaxReceivedPerFrame bytes, and
    // no more than room, into the stream queue.
    Received ReceiveStream(NetworkQueue& queue, int room);

    // Datagrams from the queue, each whole, to the connected peer or to the
    // address given, until a frame's worth has gone out or the socket is
    // full. False on a send error; the failing datagram stays queued.
    bool SendDatagrams(NetworkQueue& queue, const sockaddr* to = nullptr, socklen_t toLength = 0);
    // Datagrams, each whole, into the queue until a frame's worth has come
    // or none waits. An empty datagram carries nothing and is not kept; one
    // that would take the queue's size over its bound is dropped.
    Received ReceiveDatagrams(NetworkQueue& queue, int bound);
    // One datagram, whole, into the block (room for the largest there is:
    // kMaxDatagramSize bytes), its size into byteCount and its sender's
    // address into from.
    Received ReceiveDatagramFrom(uint8_t* block, int& byteCount, sockaddr_storage& from,
                                 socklen_t& fromLength);

    // The largest UDP payload: a datagram read into this much room is never cut.
    static constexpr int kMaxDatagramSize = 65535;

private:
    int descriptor_ = -1;
    bool readable_ = false;
    bool writable_ = false;
};
