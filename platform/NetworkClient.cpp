/*
 * Runs a client's traffic between its two queues and the backend's socket. Send and Receive only
 * touch the queues, then ask the service for a poll if HasWork finds something the socket is ready
 * for. Poll, run by the service after NoteReady has recorded readiness, finishes a pending
 * connect, flushes the send queue, then fills the receive queue up to kMaxQueued. A connect, send
 * or receive error goes through Fail, which keeps the error text and closes the socket, leaving
 * the client unconnected.
 */
#include "platform/NetworkClient.h"

#include "platform/NetworkService.h"
#include "platform/NetworkSocket.h"
#include "platform/Platform_Network.h"

NetworkClient::NetworkClient(NetworkService* network, int protocol, const char* host, int port)
    : network_(network)
    , protocol_(protocol)
    , port_(port)
    , host_(host ? host : "")
    , receiveBuffer_(protocol == Platform_Network::kProtocolUDP, false)
    , sendBuffer_(protocol == Platform_Network::kProtocolUDP, false)
{ }

NetworkClient::~NetworkClient()
{
    // Removes itself from the service so it is not polled after deletion; a detached client has no
    // service to tell.
    if (network_)
        network_->Forget(this);
}

bool NetworkClient::Disconnect()
{
    CloseSocket();
    return true;
}

bool NetworkClient::Send(const void* bytes, int byteCount)
{
    // The bound counts each datagram's length header too, so a message that would take the queue
    // past kMaxQueued is refused whole and nothing is queued.
    if (!bytes || byteCount < 1 ||
        sendBuffer_.GetSize() + sendBuffer_.SizeOf(byteCount) > Platform_Network::kMaxQueued)
        return false;
    sendBuffer_.Push(bytes, byteCount);
    Activate();
    return true;
}

int NetworkClient::GetReceivedSize()
{
    return receiveBuffer_.GetFrontSize();
}

int NetworkClient::Receive(DynamicBuffer& target)
{
    receiveBuffer_.Take(target);
    // Room again for what the socket holds back.
    Activate();
    return 0;
}

void NetworkClient::NoteReady(bool readable, bool writable)
{
    GetSocket().NoteReady(readable, writable);
}

bool NetworkClient::Poll()
{
    NetworkSocket& socket = GetSocket();
    if (!socket.IsOpen())
        return false;
    if (connecting_) {
        if (!socket.CanWrite())
            return false;
        // A refused or failed connection also makes the socket writable;
        // only its pending error tells the two apart.
        if (const int error = socket.GetPendingError()) {
            Fail(socket.DescribeError(error));
            return false;
        }
        connecting_ = false;
        connected_ = true;
    }
    if (!connected_)
        return false;

    const bool datagrams = sendBuffer_.HoldsDatagrams();
    if (socket.CanWrite() && !sendBuffer_.IsEmpty()) {
        const bool sent = datagrams ? socket.SendDatagrams(sendBuffer_) : socket.SendStream(sendBuffer_);
        if (!sent) {
            Fail(socket.GetFailure());
            return false;
        }
    }
    const int room = Platform_Network::kMaxQueued - receiveBuffer_.GetSize();
    if (!peerEnded_ && socket.CanRead() && room > 0) {
        // The end of the peer's stream leaves the client connected until a
        // send or receive fails.
        const NetworkSocket::Received received = datagrams
            ? socket.ReceiveDatagrams(receiveBuffer_, Platform_Network::kMaxQueued)
            : socket.ReceiveStream(receiveBuffer_, room);
        if (received == NetworkSocket::Failed) {
            Fail(socket.GetFailure());
            return false;
        }
        // Once set, the check above keeps the socket from being read again until BeginConnect
        // clears it.
        peerEnded_ = received == NetworkSocket::Ended;
    }
    // Asks HasWork again so the service keeps polling while readiness and queued bytes remain,
    // instead of waiting for a new report.
    return HasWork();
}

void NetworkClient::Detach()
{
    CloseSocket();
    // Cleared after closing so the destructor does not call Forget on a service that is going.
    network_ = nullptr;
}

void NetworkClient::BeginConnect()
{
    CloseSocket();
    receiveBuffer_.Clear();
    peerEnded_ = false;
    failure_ = nullptr;
}

void NetworkClient::NoteConnected()
{
    connected_ = true;
}

void NetworkClient::NoteConnecting()
{
    connecting_ = true;
}

void NetworkClient::Fail(const char* why)
{
    failure_ = why;
    CloseSocket();
}

void NetworkClient::CloseSocket()
{
    GetSocket().Close();
    connecting_ = false;
    connected_ = false;
}

bool NetworkClient::HasWork()
{
    const NetworkSocket& socket = GetSocket();
    if (!socket.IsOpen())
        return false;
    // While connecting, writability alone is the signal: the connect has finished or failed, which
    // Poll then tells apart.
    if (connecting_)
        return socket.CanWrite();
    const bool canSend = socket.CanWrite() && !sendBuffer_.IsEmpty();
    const bool canReceive =
        !peerEnded_ && socket.CanRead() && receiveBuffer_.GetSize() < Platform_Network::kMaxQueued;
    return connected_ && (canSend || canReceive);
}

void NetworkClient::Activate()
{
    // A detached client, or one with nothing the socket is ready for, stays off the service's
    // list.
    if (network_ && HasWork())
        network_->Activate(this);
}
