#include "platform/win32/Platform_Win32_Network_Server.h"

#include <mswsock.h>
#include <ws2tcpip.h>

#include <new>

#include "platform/win32/Platform_Win32_Network.h"

Platform_Win32_Network_Server::Platform_Win32_Network_Server(Platform_Win32_Network* network, int protocol,
                                                             int port)
    : NetworkServer(network, protocol, port)
{
    if (!Listen())
        socket_.Close();
}

Platform_Win32_Network_Server::~Platform_Win32_Network_Server()
{
    Stop();
}

bool Platform_Win32_Network_Server::Listen()
{
    addrinfo* addresses = nullptr;
    if (!readiness_.IsOpen() ||
        Platform_Win32_Network::Resolve(nullptr, GetPort(), GetProtocol(), AF_INET, addresses))
        return false;
    const addrinfo& local = *addresses;
    bool listening = socket_.Adopt(socket(local.ai_family, local.ai_socktype, local.ai_protocol));
    const SOCKET handle = socket_.GetHandle();
    if (listening) {
        // No other socket may bind the port while this one holds it, as
        // SO_REUSEADDR would let one on Windows.
        const BOOL exclusive = TRUE;
        listening = setsockopt(handle,
                               SOL_SOCKET,
                               SO_EXCLUSIVEADDRUSE,
                               reinterpret_cast<const char*>(&exclusive),
                               sizeof(exclusive)) == 0;
    }
    if (listening && IsDatagrams()) {
        // A peer that has gone makes the system answer a datagram sent to it
        // with a reset, which would fail the next read of the one socket
        // every peer shares. Where the system cannot be told, it goes on.
        BOOL reportReset = FALSE;
        DWORD unused = 0;
        WSAIoctl(handle,
                 SIO_UDP_CONNRESET,
                 &reportReset,
                 sizeof(reportReset),
                 nullptr,
                 0,
                 &unused,
                 nullptr,
                 nullptr);
    }
    listening = listening && bind(handle, local.ai_addr, int(local.ai_addrlen)) == 0;
    // A datagram socket has nothing to listen for: bound, it is ready.
    if (listening && !IsDatagrams())
        listening = listen(handle, SOMAXCONN) == 0;
    freeaddrinfo(addresses);
    return listening && socket_.WatchIn(readiness_, kListenerToken);
}

void Platform_Win32_Network_Server::TakeReports()
{
    Platform_Win32_Network_Readiness::Event events[64];
    int count = 0;
    do {
        count = readiness_.Take(events, 64);
        for (int i = 0; i < count; ++i)
            NoteReady(events[i].token, events[i].readable, events[i].writable);
    } while (count == 64);
}

NetworkServer::Accepted Platform_Win32_Network_Server::Accept(NetworkSocket*& socket)
{
    const SOCKET accepted = accept(socket_.GetHandle(), nullptr, nullptr);
    if (accepted == INVALID_SOCKET) {
        const int error = WSAGetLastError();
        // A connection reset before it was taken has gone.
        if (error == WSAECONNRESET || error == WSAEINTR)
            return Accepted_Gone;
        if (error == WSAEWOULDBLOCK)
            socket_.NoteDrained();
        return Accepted_NoneNow;
    }
    Platform_Win32_Network_Socket* made = new (std::nothrow) Platform_Win32_Network_Socket;
    if (!made) {
        closesocket(accepted);
        return Accepted_NoneNow;
    }
    // Its first reports may have come before it was watched: the first
    // send and read find out what the system holds.
    if (made->Adopt(accepted))
        made->NoteReady(true, true);
    socket = made;
    return Accepted_One;
}

bool Platform_Win32_Network_Server::Watch(NetworkSocket& socket, uint64_t token)
{
    return static_cast<Platform_Win32_Network_Socket&>(socket).WatchIn(readiness_, token);
}
