/*
 * Holds queued bytes in one DynamicBuffer, with front_ marking where the unread bytes begin; bytes
 * are appended at the end and taken from front_. In a datagram queue each message is a 4-byte
 * length followed by its bytes, so the front-size, pop and take operations read the length stored
 * at front_. Filling from a socket goes BeginPush, the read into the returned room, then EndPush,
 * which writes the header into the space reserved for it and extends the size; the queue must not
 * change between the two. When the queue empties, Clear resets front_ and either frees or keeps
 * the block, as givesBackBlock_ says.
 */
#include "platform/NetworkQueue.h"

#include <cstring>

int NetworkQueue::MessageLength(int offset) const
{
    uint32_t length = 0;
    // Copied rather than read in place, since a header can start at any offset.
    std::memcpy(&length, bytes_.GetData() + offset, kLengthSize);
    return static_cast<int>(length);
}

int NetworkQueue::GetFrontSize() const
{
    if (IsEmpty())
        return 0;
    if (datagrams_)
        return MessageLength(front_);
    return bytes_.GetSize() - front_;
}

const uint8_t* NetworkQueue::GetFront() const
{
    if (IsEmpty())
        return nullptr;
    return bytes_.GetData() + front_ + (datagrams_ ? kLengthSize : 0);
}

void NetworkQueue::Push(const void* bytes, int byteCount)
{
    if (byteCount < 1 || !bytes)
        return;
    // Not through BeginPush: the bytes may lie in this queue's own block,
    // which DynamicBuffer::Write copies safely while growing.
    bytes_.SetPosition(bytes_.GetSize());
    if (datagrams_)
        bytes_.Write(static_cast<uint32_t>(byteCount));
    bytes_.Write(bytes, byteCount);
}

uint8_t* NetworkQueue::BeginPush(int maxCount)
{
    const int header = datagrams_ ? kLengthSize : 0;
    bytes_.SetPosition(bytes_.GetSize());
    // Also reserves room for the header that EndPush fills, so a datagram's bytes land just after
    // it.
    bytes_.EnsureCapacity(header + (maxCount > 0 ? maxCount : 0));
    return bytes_.GetData() + bytes_.GetSize() + header;
}

void NetworkQueue::EndPush(int byteCount)
{
    if (byteCount < 1) {
        // An empty push on an empty queue still clears, so a queue that gives its block back frees
        // what BeginPush reserved.
        if (IsEmpty())
            Clear();
        return;
    }
    const int start = bytes_.GetSize();
    if (datagrams_) {
        const uint32_t length = static_cast<uint32_t>(byteCount);
        std::memcpy(bytes_.GetData() + start, &length, kLengthSize);
        byteCount += kLengthSize;
    }
    bytes_.SetSize(start + byteCount);
    bytes_.SetPosition(start + byteCount);
}

void NetworkQueue::PopFront(int byteCount)
{
    if (IsEmpty() || byteCount < 0)
        return;
    if (datagrams_)
        byteCount = kLengthSize + MessageLength(front_);
    const int waiting = bytes_.GetSize() - front_;
    front_ += byteCount < waiting ? byteCount : waiting;
    if (IsEmpty()) {
        Clear();
        return;
    }
    // A caller that always leaves something would let the taken bytes pile
    // up at the start: move the rest down once they outweigh it, which
    // moves each byte at most once more than it is taken.
    const int rest = bytes_.GetSize() - front_;
    // With 100 bytes held and 60 taken, the 40 left move to the start; had 30 been taken, the 70
    // left would stay put.
    if (front_ >= rest) {
        std::memmove(bytes_.GetData(), bytes_.GetData() + front_, static_cast<size_t>(rest));
        bytes_.SetSize(rest);
        bytes_.SetPosition(rest);
        front_ = 0;
    }
}

int NetworkQueue::Take(void* block, int size)
{
    int count = GetFrontSize();
    if (count == 0 || !block || size < 1)
        return 0;
    if (count > size) {
        // A datagram too big for the block stays queued whole, for a later take with more room.
        if (datagrams_)
            return 0;
        count = size;
    }
    std::memcpy(block, GetFront(), static_cast<size_t>(count));
    PopFront(count);
    return count;
}

void NetworkQueue::Take(DynamicBuffer& target)
{
    const int count = GetFrontSize();
    if (count == 0)
        return;
    target.Write(GetFront(), count);
    PopFront(count);
}

void NetworkQueue::Clear()
{
    front_ = 0;
    if (givesBackBlock_) {
        // A fresh buffer replaces the old one, so the emptied queue holds no block.
        bytes_ = DynamicBuffer();
    } else {
        bytes_.SetSize(0);
        bytes_.SetPosition(0);
    }
}
