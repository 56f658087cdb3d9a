#pragma once

#include "platform/NetworkSocket.h"

// One non-blocking socket descriptor, closed when the object goes, and the
// system's calls behind NetworkSocket's traffic.
class Platform_Posix_Network_Socket : public NetworkSocket {
public:
    Platform_Posix_Network_Socket() = default;
    ~Platform_Posix_Network_Socket() override { Close(); }

    Platform_Posix_Network_Socket(const Platform_Posix_Network_Socket&) = delete;
    Platform_Posix_Network_Socket& operator=(const Platform_Posix_Network_Socket&) = delete;

    // Takes over the descriptor and makes it non-blocking; false (and the
    // descriptor closed) when it cannot be.
    bool Adopt(int descriptor);
    bool IsOpen() const override { return descriptor_ >= 0; }
    void Close() override;
    int GetDescriptor() const { return descriptor_; }

    int GetPendingError() const override;
    // The text of the errno value's Windows Sockets counterpart.
    const char* DescribeError(int error) const override;

    // The size of the system's send buffer for the socket, 0 if unknown.
    int GetSendBufferSize() const;

private:
    Outcome SystemSend(const uint8_t* bytes, int count, const NetworkAddress* to, int& sent) override;
    Outcome SystemReceive(uint8_t* block, int size, NetworkAddress* from, int& got) override;
    // What a call that answered -1 did, by errno.
    Outcome Failed();

    int descriptor_ = -1;
};
