#include "platform/NetworkSocket.h"

#include "platform/NetworkQueue.h"
#include "platform/Platform_Network.h"

void NetworkSocket::NoteReady(bool readable, bool writable)
{
    readable_ = readable_ || readable;
    writable_ = writable_ || writable;
}

void NetworkSocket::ForgetReadiness()
{
    readable_ = false;
    writable_ = false;
}

bool NetworkSocket::SendStream(NetworkQueue& queue)
{
    int count = queue.GetFrontSize();
    if (count == 0)
        return true;
    if (count > Platform_Network::kMaxSentPerFrame)
        count = Platform_Network::kMaxSentPerFrame;
    int sent = 0;
    const Outcome outcome = SystemSend(queue.GetFront(), count, nullptr, sent);
    if (outcome != Moved) {
        writable_ = StillReady(outcome);
        return outcome != Broken;
    }
    queue.PopFront(sent);
    return true;
}

NetworkSocket::Received NetworkSocket::ReceiveStream(NetworkQueue& queue, int room)
{
    const int want =
        room < Platform_Network::kMaxReceivedPerFrame ? room : Platform_Network::kMaxReceivedPerFrame;
    if (want < 1)
        return None;
    int got = 0;
    const Outcome outcome = SystemReceive(queue.BeginPush(want), want, nullptr, got);
    if (outcome != Moved) {
        queue.EndPush(0);
        if (outcome == Broken)
            return Failed;
        readable_ = StillReady(outcome);
        return None;
    }
    if (got == 0) {
        queue.EndPush(0);
        readable_ = false;
        return Ended;
    }
    queue.EndPush(got);
    return Some;
}

bool NetworkSocket::SendDatagrams(NetworkQueue& queue, const NetworkAddress* to)
{
    int budget = Platform_Network::kMaxSentPerFrame;
    while (!queue.IsEmpty() && budget > 0) {
        const int count = queue.GetFrontSize();
        int sent = 0;
        const Outcome outcome = SystemSend(queue.GetFront(), count, to, sent);
        if (outcome != Moved) {
            writable_ = StillReady(outcome);
            return outcome != Broken;
        }
        queue.PopFront(count);
        budget -= count;
    }
    return true;
}

NetworkSocket::Received NetworkSocket::ReceiveDatagrams(NetworkQueue& queue, int bound)
{
    uint8_t block[kMaxDatagramSize];
    int received = 0;
    while (received < Platform_Network::kMaxReceivedPerFrame) {
        int count = 0;
        const Outcome outcome = SystemReceive(block, kMaxDatagramSize, nullptr, count);
        if (outcome != Moved) {
            if (outcome == Broken)
                return Failed;
            readable_ = StillReady(outcome);
            return Some;
        }
        if (queue.GetSize() + queue.SizeOf(count) <= bound)
            queue.Push(block, count);
        // An empty datagram counts as one byte, so a flood of them ends the
        // frame's reading too.
        received += count > 0 ? count : 1;
    }
    return Some;
}

NetworkSocket::Received NetworkSocket::ReceiveDatagramFrom(uint8_t* block, int& byteCount,
                                                           NetworkAddress& from)
{
    byteCount = 0;
    const Outcome outcome = SystemReceive(block, kMaxDatagramSize, &from, byteCount);
    if (outcome != Moved) {
        byteCount = 0;
        if (outcome == Broken)
            return Failed;
        readable_ = StillReady(outcome);
        return None;
    }
    return Some;
}
