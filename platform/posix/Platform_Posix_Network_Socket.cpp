#include "platform/posix/Platform_Posix_Network_Socket.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/posix/Platform_Posix_SocketErrorText.h"

namespace {

// A peer that has gone must not end the process with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;

// The number that stands for an IPv4 peer: its address above its port.
uint64_t PeerKey(const sockaddr_storage& address)
{
    if (address.ss_family != AF_INET)
        return 0;
    const sockaddr_in& peer = reinterpret_cast<const sockaddr_in&>(address);
    return (uint64_t(ntohl(peer.sin_addr.s_addr)) << 16) | ntohs(peer.sin_port);
}

} // namespace

static_assert(sizeof(sockaddr_storage) <= NetworkAddress::kMaxLength, "a socket address fits");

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
    ForgetReadiness();
}

int Platform_Posix_Network_Socket::GetPendingError() const
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
        return errno;
    return error;
}

const char* Platform_Posix_Network_Socket::DescribeError(int error) const
{
    return GetPosixSocketErrorText(error);
}

int Platform_Posix_Network_Socket::GetSendBufferSize() const
{
    int size = 0;
    socklen_t length = sizeof(size);
    if (getsockopt(descriptor_, SOL_SOCKET, SO_SNDBUF, &size, &length) < 0)
        return 0;
    return size;
}

// An interrupted call may be tried again; only a call that would block
// leaves the next move to the readiness set's next report.
NetworkSocket::Outcome Platform_Posix_Network_Socket::Failed()
{
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return Exhausted;
    if (errno == EINTR)
        return Interrupted;
    lastError_ = errno;
    return Broken;
}

NetworkSocket::Outcome Platform_Posix_Network_Socket::SystemSend(const uint8_t* bytes, int count,
                                                                 const NetworkAddress* to, int& sent)
{
    const ssize_t result = to ? sendto(descriptor_,
                                       bytes,
                                       size_t(count),
                                       kSendFlags,
                                       reinterpret_cast<const sockaddr*>(to->bytes),
                                       socklen_t(to->length))
                              : send(descriptor_, bytes, size_t(count), kSendFlags);
    if (result < 0)
        return Failed();
    sent = int(result);
    return Moved;
}

NetworkSocket::Outcome Platform_Posix_Network_Socket::SystemReceive(uint8_t* block, int size,
                                                                    NetworkAddress* from, int& got)
{
    sockaddr_storage address = {};
    socklen_t length = sizeof(address);
    const ssize_t result = from
        ? recvfrom(descriptor_, block, size_t(size), 0, reinterpret_cast<sockaddr*>(&address), &length)
        : recv(descriptor_, block, size_t(size), 0);
    if (result < 0)
        return Failed();
    got = int(result);
    if (from) {
        *from = NetworkAddress();
        std::memcpy(from->bytes, &address, length);
        from->length = int(length);
        from->key = PeerKey(address);
    }
    return Moved;
}
