#pragma once

#include <cstdint>

#include "core/DynamicBuffer.h"

// Bytes on their way between a caller and a socket, first in, first out. A
// stream queue is one run of bytes that can be taken in any portions; a
// datagram queue keeps each message whole. The block grows as bytes are
// added; once the queue has been emptied it is either kept for the next
// bytes (a client's few queues, which a busy connection fills again every
// frame) or given back, so that a queue holds memory only while something
// waits in it (a server's many connections, mostly idle).
class NetworkQueue {
public:
    NetworkQueue(bool datagrams, bool givesBackBlock)
        : datagrams_(datagrams)
        , givesBackBlock_(givesBackBlock)
    { }

    bool HoldsDatagrams() const { return datagrams_; }
    bool IsEmpty() const { return front_ == bytes_.GetSize(); }
    // The bytes held, with the length kept with each datagram: what the
    // queue's bound is measured against.
    int GetSize() const { return bytes_.GetSize() - front_; }
    // What a datagram of this many bytes adds to GetSize.
    int SizeOf(int byteCount) const { return byteCount + (datagrams_ ? kLengthSize : 0); }

    // Stream: every byte waiting. Datagrams: the first message's size, 0
    // when none waits.
    int GetFrontSize() const;
    // The first byte waiting; valid until the queue changes.
    const uint8_t* GetFront() const;

    // Appends the bytes, as one message in a datagram queue. A count below
    // 1 adds nothing.
    void Push(const void* bytes, int byteCount);

    // Room for up to maxCount bytes at the end, to be filled directly (by a
    // socket read, say) and added with EndPush; valid until the queue changes.
    uint8_t* BeginPush(int maxCount);
    // Adds the first byteCount bytes written since BeginPush (one message);
    // a count below 1 adds nothing.
    void EndPush(int byteCount);

    // Stream: forgets the first byteCount bytes. Datagrams: forgets the
    // first message, whatever the count.
    void PopFront(int byteCount);

    // Stream: moves up to size bytes into the block. Datagrams: moves the
    // first message if it fits, else nothing. Answers the bytes moved.
    int Take(void* block, int size);
    // Writes what Take would move with an unlimited size into the buffer at
    // its position, and forgets it.
    void Take(DynamicBuffer& target);

    void Clear();

private:
    // Each message of a datagram queue is its length, then its bytes.
    static constexpr int kLengthSize = 4;

    int MessageLength(int offset) const;

    bool datagrams_;
    bool givesBackBlock_;
    DynamicBuffer bytes_;
    int front_ = 0; // where the bytes still waiting start in bytes_
};
