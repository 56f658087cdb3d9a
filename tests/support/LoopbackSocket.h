#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <memory>
#include <string>

// A plain blocking socket on 127.0.0.1 for the other end of a test: a peer
// that behaves as the test tells it (closes mid-message, never reads),
// written with the system's calls so that it shares nothing with the code
// under test. Every wait has a time limit. On Windows each socket holds
// Windows Sockets started.
class LoopbackSocket {
public:
#ifdef _WIN32
    using Handle = SOCKET;
    static constexpr Handle kNone = INVALID_SOCKET;
#else
    using Handle = int;
    static constexpr Handle kNone = -1;
#endif

    // A TCP or UDP port on 127.0.0.1 that nothing was bound to a moment ago.
    static int FreePort(int type = SOCK_STREAM)
    {
        LoopbackSocket probe(type);
        sockaddr_in address = Address(0);
        bind(probe.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(probe.fd, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    explicit LoopbackSocket(int type = SOCK_STREAM)
        : fd(Open(type))
    { }
    ~LoopbackSocket()
    {
        Close();
#ifdef _WIN32
        WSACleanup();
#endif
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    void Close()
    {
        if (fd != kNone) {
#ifdef _WIN32
            closesocket(fd);
#else
            close(fd);
#endif
        }
        fd = kNone;
    }

    bool Listen(int port, int backlog = 16)
    {
#ifndef _WIN32
        // Windows lets a second socket take a port held with this option.
        const int reuse = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
#endif
        sockaddr_in address = Address(port);
        return bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            listen(fd, backlog) == 0;
    }

    bool Connect(int port)
    {
        sockaddr_in address = Address(port);
        return connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }

    // The next connection, or null when none comes within the time.
    std::unique_ptr<LoopbackSocket> Accept(int milliseconds = 5000)
    {
        if (!Wait(POLLIN, milliseconds))
            return nullptr;
        std::unique_ptr<LoopbackSocket> accepted = std::make_unique<LoopbackSocket>();
        accepted->Close();
        accepted->fd = accept(fd, nullptr, nullptr);
        return accepted;
    }

    bool Wait(short events, int milliseconds) const
    {
        pollfd entry = {fd, events, 0};
#ifdef _WIN32
        return WSAPoll(&entry, 1, milliseconds) > 0;
#else
        return poll(&entry, 1, milliseconds) > 0;
#endif
    }

    bool SendAll(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const long sent = long(send(fd, bytes.data() + done, int(bytes.size() - done), kSendFlags));
            if (sent <= 0)
                return false;
            done += size_t(sent);
        }
        return true;
    }

    // What arrives until count bytes have come, the peer closes or nothing
    // comes for the time given.
    std::string Read(size_t count, int milliseconds = 5000)
    {
        std::string bytes;
        char block[65536];
        while (bytes.size() < count && Wait(POLLIN, milliseconds)) {
            const size_t want = count - bytes.size() < sizeof(block) ? count - bytes.size() : sizeof(block);
            const long got = long(recv(fd, block, int(want), 0));
            if (got <= 0)
                break;
            bytes.append(block, size_t(got));
        }
        return bytes;
    }

    // What is waiting now, without waiting for more.
    std::string ReadWaiting()
    {
        std::string bytes;
        char block[65536];
        while (Wait(POLLIN, 0)) {
            const long got = long(recv(fd, block, int(sizeof(block)), kReceiveNowFlags));
            if (got <= 0)
                break;
            bytes.append(block, size_t(got));
        }
        return bytes;
    }

    static sockaddr_in Address(int port)
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    Handle fd;

private:
#ifdef _WIN32
    // A peer that has gone fails the send; there is no signal to keep off.
    static constexpr int kSendFlags = 0;
    static constexpr int kReceiveNowFlags = 0;

    static Handle Open(int type)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        return socket(AF_INET, type, 0);
    }
#else
    // A peer that has gone must not end the test with SIGPIPE.
    static constexpr int kSendFlags = MSG_NOSIGNAL;
    static constexpr int kReceiveNowFlags = MSG_DONTWAIT;

    static Handle Open(int type)
    {
        return socket(AF_INET, type, 0);
    }
#endif
};
