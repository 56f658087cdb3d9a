#include "platform/posix/Platform_Posix_Network_Socket.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/NetworkQueue.h"
#include "platform/Platform_Network.h"

namespace {

// The largest UDP payload: a datagram read into this much room is never cut.
constexpr int kMaxDatagramSize = 65535;

// A peer that has gone must not end the process with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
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
}

// poll, not select: select cannot watch a descriptor numbered beyond
// FD_SETSIZE, which a program with many files or connections reaches.
Platform_Posix_Network_Socket::Readiness Platform_Posix_Network_Socket::Poll() const
{
    Readiness readiness = {false, false};
    if (descriptor_ < 0)
        return readiness;
    pollfd entry = {descriptor_, POLLIN | POLLOUT, 0};
    if (poll(&entry, 1, 0) <= 0)
        return readiness;
    // An error or a hang-up shows to whichever call comes next.
    const bool broken = (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    readiness.writable = (entry.revents & POLLOUT) != 0 || broken;
    readiness.readable = (entry.revents & POLLIN) != 0 || broken;
    return readiness;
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
    if (sent < 0)
        return WouldBlock(errno);
    queue.PopFront(static_cast<int>(sent));
    return true;
}

Platform_Posix_Network_Socket::Received Platform_Posix_Network_Socket::ReceiveStream(NetworkQueue& queue)
{
    uint8_t* room = queue.BeginPush(Platform_Network::kMaxReceivedPerFrame);
    const ssize_t got = recv(descriptor_, room, Platform_Network::kMaxReceivedPerFrame, 0);
    if (got < 0)
        return WouldBlock(errno) ? None : Failed;
    if (got == 0)
        return Ended;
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
        if (sent < 0)
            return WouldBlock(errno);
        queue.PopFront(count);
        budget -= count;
    }
    return true;
}

Platform_Posix_Network_Socket::Received Platform_Posix_Network_Socket::ReceiveDatagrams(NetworkQueue& queue)
{
    int received = 0;
    while (received < Platform_Network::kMaxReceivedPerFrame) {
        uint8_t* room = queue.BeginPush(kMaxDatagramSize);
        const ssize_t got = recv(descriptor_, room, kMaxDatagramSize, 0);
        if (got < 0)
            return WouldBlock(errno) ? Some : Failed;
        queue.EndPush(static_cast<int>(got));
        // An empty datagram counts as one byte, so a flood of them ends the
        // frame's reading too.
        received += got > 0 ? static_cast<int>(got) : 1;
    }
    return Some;
}

Platform_Posix_Network_Socket::Received Platform_Posix_Network_Socket::ReceiveDatagramFrom(
    NetworkQueue& queue, int& byteCount, sockaddr_storage& from, socklen_t& fromLength)
{
    uint8_t* room = queue.BeginPush(kMaxDatagramSize);
    fromLength = sizeof(from);
    const ssize_t got =
        recvfrom(descriptor_, room, kMaxDatagramSize, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    byteCount = 0;
    if (got < 0)
        return WouldBlock(errno) ? None : Failed;
    byteCount = static_cast<int>(got);
    queue.EndPush(byteCount);
    return Some;
}
