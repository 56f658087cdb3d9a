/*
 * Wraps one Windows socket for NetworkSocket. Adopt takes a handle and makes it non-blocking.
 * WatchIn records the readiness set, so that Close can withdraw the handle from it before closing.
 * SystemSend and SystemReceive map each Windows Sockets result to an Outcome through Failed, and
 * received addresses are copied whole into NetworkAddress with a numeric peer key.
 */
#include "platform/win32/Platform_Win32_Network_Socket.h"

#include <ws2tcpip.h>

#include <cstring>

#include "platform/SocketErrorText.h"
#include "platform/win32/Platform_Win32_Network_Readiness.h"

namespace {

// The number that stands for an IPv4 peer: its address above its port.
uint64_t PeerKey(const SOCKADDR_STORAGE& address)
{
    // Every peer that is not IPv4 gets key 0.
    if (address.ss_family != AF_INET)
        return 0;
    const sockaddr_in& peer = reinterpret_cast<const sockaddr_in&>(address);
    return (uint64_t(ntohl(peer.sin_addr.s_addr)) << 16) | ntohs(peer.sin_port);
}

} // namespace

// SystemReceive copies up to a whole SOCKADDR_STORAGE into NetworkAddress::bytes.
static_assert(sizeof(SOCKADDR_STORAGE) <= NetworkAddress::kMaxLength, "a socket address fits");

bool Platform_Win32_Network_Socket::Adopt(SOCKET socket)
{
    // Any socket held before is closed and unwatched first, so a failed Adopt leaves this object
    // closed.
    Close();
    if (socket == INVALID_SOCKET) {
        KeepLastError();
        return false;
    }
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) {
        KeepLastError();
        closesocket(socket);
        return false;
    }
    socket_ = socket;
    return true;
}

void Platform_Win32_Network_Socket::Close()
{
    // Forget runs before closesocket, so reports still waiting for this handle are dropped before
    // the system can give the handle to another socket.
    if (readiness_)
        readiness_->Forget(socket_);
    readiness_ = nullptr;
    if (socket_ != INVALID_SOCKET)
        closesocket(socket_);
    socket_ = INVALID_SOCKET;
    ForgetReadiness();
}

bool Platform_Win32_Network_Socket::WatchIn(Platform_Win32_Network_Readiness& readiness, uint64_t token)
{
    if (!IsOpen() || !readiness.Watch(socket_, token)) {
        KeepLastError();
        return false;
    }
    readiness_ = &readiness;
    return true;
}

int Platform_Win32_Network_Socket::GetPendingError() const
{
    int error = 0;
    int length = sizeof(error);
    if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return WSAGetLastError();
    return error;
}

const char* Platform_Win32_Network_Socket::DescribeError(int error) const
{
    return GetSocketErrorText(error);
}

int Platform_Win32_Network_Socket::GetMaxMessageSize() const
{
    unsigned int size = 0;
    int length = sizeof(size);
    if (getsockopt(socket_, SOL_SOCKET, SO_MAX_MSG_SIZE, reinterpret_cast<char*>(&size), &length) != 0)
        return 0;
    // A stream socket has no largest message: the system may say so with
    // the largest number there is.
    return size > 0x7FFFFFFFu ? 0x7FFFFFFF : int(size);
}

// An interrupted call may be tried again; only a call that would block
// leaves the next move to the readiness set's next report.
NetworkSocket::Outcome Platform_Win32_Network_Socket::Failed()
{
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK)
        return Exhausted;
    if (error == WSAEINTR)
        return Interrupted;
    // Only a Broken outcome overwrites the kept error; would-block and interrupt leave it as it
    // was.
    lastError_ = error;
    return Broken;
}

NetworkSocket::Outcome Platform_Win32_Network_Socket::SystemSend(const uint8_t* bytes, int count,
                                                                 const NetworkAddress* to, int& sent)
{
    const char* data = reinterpret_cast<const char*>(bytes);
    // A destination means a datagram send through sendto; a stream send may take fewer than count
    // bytes, as sent tells.
    const int result = to
        ? sendto(socket_, data, count, 0, reinterpret_cast<const sockaddr*>(to->bytes), to->length)
        : send(socket_, data, count, 0);
    if (result == SOCKET_ERROR)
        return Failed();
    sent = result;
    return Moved;
}

NetworkSocket::Outcome Platform_Win32_Network_Socket::SystemReceive(uint8_t* block, int size,
                                                                    NetworkAddress* from, int& got)
{
    char* data = reinterpret_cast<char*>(block);
    SOCKADDR_STORAGE address = {};
    int length = sizeof(address);
    const int result = from ? recvfrom(socket_, data, size, 0, reinterpret_cast<sockaddr*>(&address), &length)
                            : recv(socket_, data, size, 0);
    if (result == SOCKET_ERROR)
        return Failed();
    got = result;
    if (from) {
        *from = NetworkAddress();
        // The address was zeroed first, so bytes past the length that recvfrom reported stay zero.
        std::memcpy(from->bytes, &address, size_t(length));
        from->length = length;
        from->key = PeerKey(address);
    }
    return Moved;
}
