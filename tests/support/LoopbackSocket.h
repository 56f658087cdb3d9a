#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

// A plain blocking socket on 127.0.0.1 for the other end of a test: a peer
// that behaves as the test tells it (closes mid-message, never reads),
// written with the system's calls so that it shares nothing with the code
// under test. Every wait has a time limit.
class LoopbackSocket {
public:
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
        : fd(socket(AF_INET, type, 0))
    { }
    ~LoopbackSocket() { Close(); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    void Close()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    bool Listen(int port, int backlog = 16)
    {
        const int reuse = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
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
        return poll(&entry, 1, milliseconds) > 0;
    }

    bool SendAll(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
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
            const ssize_t got = recv(fd, block, want, 0);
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
            const ssize_t got = recv(fd, block, sizeof(block), MSG_DONTWAIT);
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

    int fd;
};
