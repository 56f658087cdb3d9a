#pragma once

#include <cstdint>

class NetworkQueue;

// A socket address as the system writes it, kept as bytes, with a number
// that stands for it among a server's peers: an IPv4 address above its
// port, or 0 for an address of another kind.
struct NetworkAddress {
    static constexpr int kMaxLength = 128;

    alignas(8) uint8_t bytes[kMaxLength] = {};
    int length = 0;
    uint64_t key = 0;
};

// One non-blocking socket of a backend and the per-frame traffic between it
// and a pair of queues. Nothing here waits. The socket remembers what its
// readiness set last told it (NoteReady) until a read or a write finds that
// the system has nothing more to give or no room to take: only then does it
// wait for the next report. The backend makes the system's calls and words
// their errors.
class NetworkSocket {
public:
    // What a read found: bytes (or a datagram, even an empty one), nothing
    // yet, the end of the peer's stream, or an error.
    enum Received { Some, None, Ended, Failed };

    // The largest UDP payload: a datagram read into this much room is never cut.
    static constexpr int kMaxDatagramSize = 65535;

    virtual ~NetworkSocket() = default;

    virtual bool IsOpen() const = 0;
    // Closes the socket, if open, and forgets what it was told.
    virtual void Close() = 0;

    // What the readiness set reported; either may be false to add nothing.
    void NoteReady(bool readable, bool writable);
    bool CanRead() const { return readable_; }
    bool CanWrite() const { return writable_; }
    // The system had nothing more to give.
    void NoteDrained() { readable_ = false; }

    // The system's error a non-blocking connect ended with, 0 when it succeeded.
    virtual int GetPendingError() const = 0;
    // A system error in the words of GetSocketErrorText.
    virtual const char* DescribeError(int error) const = 0;
    // Why the last call that failed did, as DescribeError words it.
    const char* GetFailure() const { return DescribeError(lastError_); }

    // One write of up to Platform_Network::kMaxSentPerFrame bytes from the
    // stream queue; what went out leaves it. False on a send error.
    bool SendStream(NetworkQueue& queue);
    // One read of up to Platform_Network::kMaxReceivedPerFrame bytes, and
    // no more than room, into the stream queue.
    Received ReceiveStream(NetworkQueue& queue, int room);

    // Datagrams from the queue, each whole, to the connected peer or to the
    // address given, until a frame's worth has gone out or the socket is
    // full. False on a send error; the failing datagram stays queued.
    bool SendDatagrams(NetworkQueue& queue, const NetworkAddress* to = nullptr);
    // Datagrams, each whole, into the queue until a frame's worth has come
    // or none waits. An empty datagram carries nothing and is not kept; one
    // that would take the queue's size over its bound is dropped.
    Received ReceiveDatagrams(NetworkQueue& queue, int bound);
    // One datagram, whole, into the block (room for kMaxDatagramSize
    // bytes), its size into byteCount and its sender into from.
    Received ReceiveDatagramFrom(uint8_t* block, int& byteCount, NetworkAddress& from);

protected:
    // What one call of the system did: moved bytes (or found the end of the
    // stream), found nothing more to move until the next report, was
    // interrupted before moving anything (to be tried again), or failed
    // (its error in lastError_).
    enum Outcome { Moved, Exhausted, Interrupted, Broken };

    // Sends count bytes, one datagram on UDP, to the connected peer or to
    // the address; the bytes that went out into sent.
    virtual Outcome SystemSend(const uint8_t* bytes, int count, const NetworkAddress* to, int& sent) = 0;
    // Receives up to size bytes, one datagram on UDP, and its sender into
    // from unless from is null; the bytes that came into got (0: the end).
    virtual Outcome SystemReceive(uint8_t* block, int size, NetworkAddress* from, int& got) = 0;

    void ForgetReadiness();

    int lastError_ = 0;

private:
    // A call that moved nothing: whether the socket may still be ready.
    bool StillReady(Outcome outcome) const { return outcome != Exhausted; }

    bool readable_ = false;
    bool writable_ = false;
};
