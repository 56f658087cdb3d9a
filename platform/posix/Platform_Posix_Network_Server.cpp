#include "platform/posix/Platform_Posix_Network_Server.h"

#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <new>

#include "platform/posix/Platform_Posix_Network.h"

Platform_Posix_Network_Server::Platform_Posix_Network_Server(Platform_Posix_Network* network, int protocol,
                                                             int port)
    : NetworkServer(network, protocol, port)
{
    if (!Listen())
        socket_.Close();
}

bool Platform_Posix_Network_Server::Listen()
{
    addrinfo* addresses = nullptr;
    if (!readiness_.IsOpen() ||
        !Platform_Posix_Network::Resolve(nullptr, GetPort(), GetProtocol(), AF_INET, addresses))
        return false;
    const addrinfo& local = *addresses;
    bool listening = socket_.Adopt(socket(local.ai_family, local.ai_socktype, local.ai_protocol));
    if (listening && !IsDatagrams()) {
        // A server started again soon after its connections closed would
        // otherwise find its port held by them for a minute or two. A port
        // another socket listens on still refuses the bind.
        const int reuse = 1;
        listening = setsockopt(socket_.GetDescriptor(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) == 0;
    }
    listening = listening && bind(socket_.GetDescriptor(), local.ai_addr, local.ai_addrlen) == 0;
    // A datagram socket has nothing to listen for: bound, it is ready.
    if (listening && !IsDatagrams())
        listening = listen(socket_.GetDescriptor(), SOMAXCONN) == 0;
    freeaddrinfo(addresses);
    return listening && readiness_.Watch(socket_.GetDescriptor(), kListenerToken);
}

void Platform_Posix_Network_Server::TakeReports()
{
    Platform_Posix_Network_Readiness::Event events[64];
    int count = 0;
    do {
        count = readiness_.Take(events, 64);
        for (int i = 0; i < count; ++i)
            NoteReady(events[i].token, events[i].readable, events[i].writable);
    } while (count == 64);
}

NetworkServer::Accepted Platform_Posix_Network_Server::Accept(NetworkSocket*& socket)
{
    const int descriptor = accept(socket_.GetDescriptor(), nullptr, nullptr);
    if (descriptor < 0) {
        if (errno == ECONNABORTED || errno == EINTR)
            return Accepted_Gone;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            socket_.NoteDrained();
        return Accepted_NoneNow;
    }
    Platform_Posix_Network_Socket* accepted = new (std::nothrow) Platform_Posix_Network_Socket;
    if (!accepted) {
        close(descriptor);
        return Accepted_NoneNow;
    }
    accepted->Adopt(descriptor);
    socket = accepted;
    return Accepted_One;
}

bool Platform_Posix_Network_Server::Watch(NetworkSocket& socket, uint64_t token)
{
    return readiness_.Watch(static_cast<Platform_Posix_Network_Socket&>(socket).GetDescriptor(), token);
}
