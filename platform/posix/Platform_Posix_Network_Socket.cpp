#include "platform/posix/Platform_Posix_Network_Socket.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/NetworkQueue.h"
#include "platform/Platform_Network.h"

namespace {

// A peer that has gone must not end the process with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Whether the system has nothing more now, so that only the next report of
// the readiness set can change that (an interrupted call may be tried again).
bool Exhausted(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

bool Platform_Posix_Network_Socket::Adopt(int descriptor)
{
    Close();
    if (descriptor < 0)
        return false;
    const int flags = fcntl(descriptor, F_GETFL, 0);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0) {
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    return true;
}

void Platform_Posix_Network_Socket::Close()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    descriptor_ = -1;
    readable_ = false;
    writable_ = false;
}

void Platform_Posix_Network_Socket::NoteReady(bool readable, bool writable)
{
    readable_ = readable_ || readable;
    writable_ = writable_ || writable;
}

int Platform_Posix_Network_Socket::GetPendingError() const
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
        return errno;
    return error;
}

int Platform_Posix_Network_Socket::GetSendBufferSize() const
{
    int size = 0;
    socklen_t length = sizeof(size);
    if (getsockopt(descriptor_, SOL_SOCKET, SO_SNDBUF, &size, &length) < 0)
        return 0;
    return size;
}

bool Platform_Posix_Network_Socket::SendStream(NetworkQueue& queue)
{
    int count = queue.GetFrontSize();
    if (count == 0)
        return true;
    if (count > Platform_Network::kMaxSentPerFrame)
        count = Platform_Network::kMaxSentPerFrame;
    const ssize_t sent = send(descriptor_, queue.GetFront(), static_cast<size_t>(count), kSendFlags);
    if (sent < 0) {
        writable_ = !Exhausted(errno);
        return WouldBlock(errno);
    }
    queue.PopFront(static_cast<int>(sent));
    return true;
}

Platform_Posix_Network_Socket::Received Platform_Posix_Network_Socket::ReceiveStream(NetworkQueue& queue,
                                                                                     int room)
{
    const int want =
        room < Platform_Network::kMaxReceivedPerFrame ? room : Platform_Network::kMaxReceivedPerFrame;
    if (want < 1)
        return None;
    uint8_t* target = queue.BeginPush(want);
    const ssize_t got = recv(descriptor_, target, static_cast<size_t>(want), 0);
    if (got < 0) {
        queue.EndPush(0);
        if (!WouldBlock(errno))
            return Failed;
        readable_ = !Exhausted(errno);
        return None;
    }
    if (got == 0) {
        queue.EndPush(0);
        readable_ = false;
        return Ended;
    }
    queue.EndPush(static_cast<int>(got));
    return Some;
}

bool Platform_Posix_Network_Socket::SendDatagrams(NetworkQueue& queue, const sockaddr* to, socklen_t toLength)
{
    int budget = Platform_Network::kMaxSentPerFrame;
    while (!queue.IsEmpty() && budget > 0) {
        const int count = queue.GetFrontSize();
        const ssize_t sent =
            sendto(descriptor_, queue.GetFront(), static_cast<size_t>(count), kSendFlags, to, toLength);
        if (sent < 0) {
            writable_ = !Exhausted(errno);
            return WouldBlock(errno);
        }
        queue.PopFront(count);
        budget -= count;
    }
    return true;
}

Platform_Posix_Network_Socket::Received Platform_Posix_Network_Socket::ReceiveDatagrams(NetworkQueue& queue,
                                                                                        int bound)
{
    uint8_t block[kMaxDatagramSize];
    int received = 0;
    while (received < Platform_Network::kMaxReceivedPerFrame) {
        const ssize_t got = recv(descriptor_, block, sizeof(block), 0);
        if (got < 0) {
            if (!WouldBlock(errno))
                return Failed;
            readable_ = !Exhausted(errno);
            return Some;
        }
        const int count = static_cast<int>(got);
        if (queue.GetSize() + queue.SizeOf(count) <= bound)
            queue.Push(block, count);
        // An empty datagram counts as one byte, so a flood of them ends the
        // frame's reading too.
        received += count > 0 ? count : 1;
    }
    return Some;
}

Platform_Posix_Network_Socket::Received Platform_Posix_Network_Socket::ReceiveDatagramFrom(
    uint8_t* block, int& byteCount, sockaddr_storage& from, socklen_t& fromLength)
{
    fromLength = sizeof(from);
    const ssize_t got =
        recvfrom(descriptor_, block, kMaxDatagramSize, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    byteCount = 0;
    if (got < 0) {
        if (!WouldBlock(errno))
            return Failed;
        readable_ = !Exhausted(errno);
        return None;
    }
    byteCount = static_cast<int>(got);
    return Some;
}
