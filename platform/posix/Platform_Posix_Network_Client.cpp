#include "platform/posix/Platform_Posix_Network_Client.h"

#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>

#include <string>

#include "platform/SocketErrorText.h"
#include "platform/posix/Platform_Posix_Network.h"
#include "platform/posix/Platform_Posix_SocketErrorText.h"

namespace {

// Windows Sockets' code for a host name that cannot be resolved.
constexpr int kWsaHostNotFound = 11001;

} // namespace

Platform_Posix_Network_Client::Platform_Posix_Network_Client(Platform_Posix_Network* network, int protocol,
                                                             const char* host, int port)
    : network_(network)
    , protocol_(protocol)
    , port_(port)
    , host_(host ? host : "")
    , receiveBuffer_(protocol == Platform_Network::kProtocolUDP, false)
    , sendBuffer_(protocol == Platform_Network::kProtocolUDP, false)
{ }

Platform_Posix_Network_Client::~Platform_Posix_Network_Client()
{
    if (network_)
        network_->Forget(this);
}

int Platform_Posix_Network_Client::GetProtocol()
{
    return protocol_;
}

const char* Platform_Posix_Network_Client::GetHost()
{
    return host_.c_str();
}

int Platform_Posix_Network_Client::GetPort()
{
    return port_;
}

bool Platform_Posix_Network_Client::IsConnected()
{
    return connected_;
}

bool Platform_Posix_Network_Client::Connect()
{
    CloseSocket();
    receiveBuffer_.Clear();
    peerEnded_ = false;
    failure_ = nullptr;
    if (!network_)
        return false;

    addrinfo* addresses = nullptr;
    if (!Platform_Posix_Network::Resolve(host_.c_str(), port_, protocol_, AF_UNSPEC, addresses)) {
        failure_ = GetSocketErrorText(kWsaHostNotFound);
        return false;
    }
    const addrinfo& first = *addresses;
    bool started = socket_.Adopt(socket(first.ai_family, first.ai_socktype, first.ai_protocol)) &&
        network_->Watch(socket_.GetDescriptor(), this);
    if (started) {
        maxMessageSize_ = socket_.GetSendBufferSize();
        started = maxMessageSize_ > 0;
    }
    if (started) {
        if (connect(socket_.GetDescriptor(), first.ai_addr, first.ai_addrlen) == 0)
            connected_ = true;
        else if (errno == EINPROGRESS)
            connecting_ = true;
        else
            started = false;
    }
    const int error = errno;
    freeaddrinfo(addresses);
    if (!started)
        Fail(error);
    return started;
}

bool Platform_Posix_Network_Client::Disconnect()
{
    CloseSocket();
    return true;
}

bool Platform_Posix_Network_Client::Send(const void* bytes, int byteCount)
{
    if (!bytes || byteCount < 1 ||
        sendBuffer_.GetSize() + sendBuffer_.SizeOf(byteCount) > Platform_Network::kMaxQueued)
        return false;
    sendBuffer_.Push(bytes, byteCount);
    Activate();
    return true;
}

int Platform_Posix_Network_Client::GetReceivedSize()
{
    return receiveBuffer_.GetFrontSize();
}

int Platform_Posix_Network_Client::Receive(DynamicBuffer& target)
{
    receiveBuffer_.Take(target);
    // Room again for what the socket holds back.
    Activate();
    return 0;
}

bool Platform_Posix_Network_Client::HasPeerEnded()
{
    return peerEnded_;
}

const char* Platform_Posix_Network_Client::GetFailure()
{
    return failure_;
}

bool Platform_Posix_Network_Client::Poll()
{
    if (!socket_.IsOpen())
        return false;
    if (connecting_) {
        if (!socket_.CanWrite())
            return false;
        // A refused or failed connection also makes the socket writable;
        // only its pending error tells the two apart.
        if (const int error = socket_.GetPendingError()) {
            Fail(error);
            return false;
        }
        connecting_ = false;
        connected_ = true;
    }
    if (!connected_)
        return false;

    const bool datagrams = sendBuffer_.HoldsDatagrams();
    if (socket_.CanWrite() && !sendBuffer_.IsEmpty()) {
        const bool sent = datagrams ? socket_.SendDatagrams(sendBuffer_) : socket_.SendStream(sendBuffer_);
        if (!sent) {
            Fail(errno);
            return false;
        }
    }
    const int room = Platform_Network::kMaxQueued - receiveBuffer_.GetSize();
    if (!peerEnded_ && socket_.CanRead() && room > 0) {
        // The end of the peer's stream leaves the client connected until a
        // send or receive fails.
        const Platform_Posix_Network_Socket::Received received = datagrams
            ? socket_.ReceiveDatagrams(receiveBuffer_, Platform_Network::kMaxQueued)
            : socket_.ReceiveStream(receiveBuffer_, room);
        if (received == Platform_Posix_Network_Socket::Failed) {
            Fail(errno);
            return false;
        }
        peerEnded_ = received == Platform_Posix_Network_Socket::Ended;
    }
    return HasWork();
}

void Platform_Posix_Network_Client::Detach()
{
    CloseSocket();
    network_ = nullptr;
}

void Platform_Posix_Network_Client::Fail(int errnoValue)
{
    failure_ = GetPosixSocketErrorText(errnoValue);
    CloseSocket();
}

void Platform_Posix_Network_Client::CloseSocket()
{
    socket_.Close();
    connecting_ = false;
    connected_ = false;
}

bool Platform_Posix_Network_Client::HasWork() const
{
    if (!socket_.IsOpen())
        return false;
    if (connecting_)
        return socket_.CanWrite();
    const bool canSend = socket_.CanWrite() && !sendBuffer_.IsEmpty();
    const bool canReceive =
        !peerEnded_ && socket_.CanRead() && receiveBuffer_.GetSize() < Platform_Network::kMaxQueued;
    return connected_ && (canSend || canReceive);
}

void Platform_Posix_Network_Client::Activate()
{
    if (network_ && HasWork())
        network_->Activate(this);
}
