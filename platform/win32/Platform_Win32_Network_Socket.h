#pragma once

#include <winsock2.h>

#include "platform/NetworkSocket.h"

class Platform_Win32_Network_Readiness;

// One non-blocking Windows socket, closed when the object goes, and the
// Windows Sockets calls behind NetworkSocket's traffic. Errors are Windows
// Sockets codes, worded by GetSocketErrorText.
class Platform_Win32_Network_Socket : public NetworkSocket {
public:
    Platform_Win32_Network_Socket() = default;
    ~Platform_Win32_Network_Socket() override { Close(); }

    Platform_Win32_Network_Socket(const Platform_Win32_Network_Socket&) = delete;
    Platform_Win32_Network_Socket& operator=(const Platform_Win32_Network_Socket&) = delete;

    // Takes over the socket and makes it non-blocking (ioctlsocket with
    // FIONBIO); false, the socket closed and its error kept, when it cannot be.
    bool Adopt(SOCKET socket);
    bool IsOpen() const override { return socket_ != INVALID_SOCKET; }
    void Close() override;
    SOCKET GetHandle() const { return socket_; }

    // Has the readiness set watch the socket, with its reports carrying the
    // token, until the socket closes.
    bool WatchIn(Platform_Win32_Network_Readiness& readiness, uint64_t token);

    int GetPendingError() const override;
    const char* DescribeError(int error) const override;

    // The socket's largest message size (SO_MAX_MSG_SIZE), 0 when the
    // system does not tell it.
    int GetMaxMessageSize() const;

    // The Windows Sockets error of the last call, kept as the socket's.
    void KeepLastError() { lastError_ = WSAGetLastError(); }

private:
    Outcome SystemSend(const uint8_t* bytes, int count, const NetworkAddress* to, int& sent) override;
    Outcome SystemReceive(uint8_t* block, int size, NetworkAddress* from, int& got) override;
    // What a call that answered SOCKET_ERROR did.
    Outcome Failed();

    SOCKET socket_ = INVALID_SOCKET;
    Platform_Win32_Network_Readiness* readiness_ = nullptr;
};
