// The network service of the backend built with, on loopback, driven frame
// by frame through the platform's yield as the main loop drives it. The far
// end is either the service itself or a plain socket (LoopbackSocket) that
// misbehaves on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/DynamicBuffer.h"
#include "platform/Platform.h"
#include "platform/Platform_Network_Client.h"
#include "platform/Platform_Network_Server.h"
#include "platform/SocketErrorText.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/NetworkBackend.h"
#include "tests/support/RecordingOS.h"

namespace {

using Client = std::unique_ptr<Platform_Network_Client>;
using Server = std::unique_ptr<Platform_Network_Server>;
constexpr int kTCP = Platform_Network::kProtocolTCP;
constexpr int kUDP = Platform_Network::kProtocolUDP;

std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// Everything the client has received, taken out.
std::string TakeAll(Platform_Network_Client& client)
{
    DynamicBuffer target;
    client.Receive(target);
    return std::string(reinterpret_cast<const char*>(target.GetData()), size_t(target.GetSize()));
}

// Everything waiting from a server connection, taken in pieces of an odd size.
std::string TakeAll(Platform_Network_Server& server, int connection)
{
    std::string bytes;
    char block[3001];
    int got = 0;
    while ((got = server.Receive(connection, block, int(sizeof(block)))) > 0)
        bytes.append(block, size_t(got));
    return bytes;
}

class NetworkTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::Shutdown(); }

    // One frame of the main loop, as far as the network is concerned.
    static void Frame() { Platform::SendOsYield(); }

    // Frames until the condition holds, each checked after its frame; false
    // when ten seconds pass first. Loopback needs a few frames at most for a
    // connection; the limit is for a machine under load.
    static bool FramesUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            Frame();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    Client MakeClient(int protocol, int port)
    {
        return Client(network->CreateClient(protocol, "127.0.0.1", port));
    }

    Client ConnectedClient(int protocol, int port)
    {
        Client client = MakeClient(protocol, port);
        EXPECT_TRUE(client->Connect());
        EXPECT_TRUE(FramesUntil([&] { return client->IsConnected(); }));
        return client;
    }

    // The server's next connection, waiting frames for it.
    static int NextConnection(Platform_Network_Server& server)
    {
        int connection = 0;
        EXPECT_TRUE(FramesUntil([&] { return server.AcceptConnection(connection); }));
        return connection;
    }

    std::unique_ptr<NetworkBackend> network = std::make_unique<NetworkBackend>();
};

// The failure is worded as Windows Sockets words it, on every system.
TEST_F(NetworkTest, ClientOfAPortNobodyListensOnNeverConnects)
{
    Client client = MakeClient(kTCP, LoopbackSocket::FreePort());
    // Refused at once or later: both are allowed, connected never is.
    for (int attempt = 0; attempt < 2; ++attempt) {
        client->Connect();
        for (int frame = 0; frame < 50; ++frame) {
            Frame();
            ASSERT_FALSE(client->IsConnected()) << "attempt " << attempt << ", frame " << frame;
        }
        ASSERT_NE(client->GetFailure(), nullptr);
        EXPECT_STREQ(client->GetFailure(), GetSocketErrorText(10061));
    }
    Client nowhere(network->CreateClient(kTCP, "no-such-host.invalid", 80));
    EXPECT_FALSE(nowhere->Connect());
    EXPECT_STREQ(nowhere->GetFailure(), GetSocketErrorText(11001));
    DynamicBuffer target;
    EXPECT_EQ(client->GetReceivedSize(), 0);
    EXPECT_EQ(client->Receive(target), 0);
    EXPECT_EQ(target.GetSize(), 0);
}

// A connection under way that is refused later makes the socket writable
// too, with an error pending.
TEST_F(NetworkTest, ClientRefusedWhileConnectingNeverConnects)
{
    const int port = LoopbackSocket::FreePort();
    LoopbackSocket listener;
    ASSERT_TRUE(listener.Listen(port, 0));
    // Clients the listener never accepts fill its queue: the next one waits.
    std::vector<Client> queue;
    for (int i = 0; i < 4; ++i) {
        queue.push_back(MakeClient(kTCP, port));
        queue.back()->Connect();
    }
    Client client = MakeClient(kTCP, port);
    ASSERT_TRUE(client->Connect());
    Frames(20);
    ASSERT_FALSE(client->IsConnected());

    listener.Close();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        Frame();
        ASSERT_FALSE(client->IsConnected());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(NetworkTest, BytesSentBeforeTheConnectionCompletesGoOutInTheFirstWritableFrame)
{
    const int port = LoopbackSocket::FreePort();
    LoopbackSocket listener;
    ASSERT_TRUE(listener.Listen(port));
    Client client = MakeClient(kTCP, port);
    ASSERT_TRUE(client->Connect());
    client->Send("0123456789", 10);

    std::unique_ptr<LoopbackSocket> peer = listener.Accept();
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Read(10, 100), "") << "sent before any frame";

    // No frame after the one that saw the connection complete.
    int frames = 0;
    while (!client->IsConnected() && frames < 1000) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(client->IsConnected());
    EXPECT_EQ(peer->Read(10), "0123456789");
}

// Both ends of one connection send 5 MB, each keeping a queue's worth on
// the way; every frame takes at most the per-frame limit from the socket, and
// each side gets exactly the other's bytes.
TEST_F(NetworkTest, FiveMegabytesCrossIntactBothWays)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    ASSERT_TRUE(server->IsListening());
    Client client = ConnectedClient(kTCP, port);
    const int connection = NextConnection(*server);

    const std::string up = RandomBytes(5 * 1000 * 1000, 1);
    const std::string down = RandomBytes(5 * 1000 * 1000, 2);
    constexpr size_t kPiece = 64 * 1024;
    size_t upQueued = 0, downQueued = 0;
    std::string gotUp, gotDown;
    ASSERT_TRUE(FramesUntil([&] {
        // The client's queue refuses what does not fit; the server's sender
        // keeps no more than half a share unacknowledged.
        while (upQueued < up.size() &&
               client->Send(up.data() + upQueued, int(std::min(kPiece, up.size() - upQueued))))
            upQueued += std::min(kPiece, up.size() - upQueued);
        while (downQueued < down.size() &&
               downQueued - gotDown.size() < size_t(Platform_Network::kMaxQueued) / 2) {
            const size_t piece = std::min(kPiece, down.size() - downQueued);
            server->Send(connection, down.data() + downQueued, int(piece));
            downQueued += piece;
        }
        EXPECT_LE(server->GetReceivedSize(connection), Platform_Network::kMaxReceivedPerFrame);
        EXPECT_LE(client->GetReceivedSize(), Platform_Network::kMaxReceivedPerFrame);
        gotUp += TakeAll(*server, connection);
        gotDown += TakeAll(*client);
        return gotUp.size() >= up.size() && gotDown.size() >= down.size();
    }));
    Frames(5);
    EXPECT_EQ(server->GetReceivedSize(connection), 0);
    EXPECT_EQ(client->GetReceivedSize(), 0);
    EXPECT_TRUE(gotUp == up);
    EXPECT_TRUE(gotDown == down);
    EXPECT_TRUE(client->IsConnected());
    EXPECT_FALSE(server->WasDropped(connection));
}

TEST_F(NetworkTest, ClientKeepsWhatAClosingPeerSentAndStaysConnectedUntilASendFails)
{
    const int port = LoopbackSocket::FreePort();
    LoopbackSocket listener;
    ASSERT_TRUE(listener.Listen(port));
    Client client = ConnectedClient(kTCP, port);
    std::unique_ptr<LoopbackSocket> peer = listener.Accept();
    ASSERT_NE(peer, nullptr);
    const std::string partial = RandomBytes(10000, 3); // more than a frame takes
    Frames(5);
    EXPECT_FALSE(client->HasPeerEnded());
    ASSERT_TRUE(peer->SendAll(partial));
    peer->Close();

    std::string got;
    ASSERT_TRUE(FramesUntil([&] {
        got += TakeAll(*client);
        return got.size() >= partial.size() && client->HasPeerEnded();
    }));
    Frames(20);
    EXPECT_TRUE(got == partial);
    EXPECT_TRUE(client->IsConnected());

    // The first send reaches a closed socket, whose reset fails a later one.
    ASSERT_TRUE(FramesUntil([&] {
        client->Send("ping", 4);
        return !client->IsConnected();
    }));
}

TEST_F(NetworkTest, ReconnectingSendsTheUnsentBytesOnceAndDropsTheReceivedOnes)
{
    const int port = LoopbackSocket::FreePort();
    LoopbackSocket listener;
    ASSERT_TRUE(listener.Listen(port));
    Client client = ConnectedClient(kTCP, port);
    std::unique_ptr<LoopbackSocket> first = listener.Accept();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->SendAll("stale"));
    ASSERT_TRUE(FramesUntil([&] { return client->GetReceivedSize() == 5; }));

    client->Send("kept", 4);
    EXPECT_TRUE(client->Disconnect());
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->GetReceivedSize(), 5) << "Disconnect keeps what was received";
    Frames(5);
    EXPECT_EQ(first->Read(100, 1000), "") << "nothing sent after Disconnect, the end of the stream follows";

    ASSERT_TRUE(client->Connect());
    EXPECT_EQ(client->GetReceivedSize(), 0);
    ASSERT_TRUE(FramesUntil([&] { return client->IsConnected(); }));
    std::unique_ptr<LoopbackSocket> second = listener.Accept();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Read(4), "kept");
    EXPECT_EQ(second->Read(1, 200), "") << "sent once";
}

TEST_F(NetworkTest, ServerKeepsEachOfSeveralClientsApart)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    ASSERT_TRUE(server->IsListening());
    std::vector<Client> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(ConnectedClient(kTCP, port));
    std::vector<int> connections;
    for (int i = 0; i < 3; ++i)
        connections.push_back(NextConnection(*server));
    int none = 0;
    EXPECT_FALSE(server->AcceptConnection(none)) << "each connection is handed out once";
    EXPECT_EQ(connections, (std::vector<int>{1, 2, 3}));

    // Each client names itself; the server answers on the connection it heard from.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "client " + std::to_string(i);
        clients[size_t(i)]->Send(name.data(), int(name.size()));
    }
    std::vector<std::string> heard(3);
    ASSERT_TRUE(FramesUntil([&] {
        for (int i = 0; i < 3; ++i)
            heard[size_t(i)] += TakeAll(*server, connections[size_t(i)]);
        return heard[0].size() == 8 && heard[1].size() == 8 && heard[2].size() == 8;
    }));
    for (int i = 0; i < 3; ++i) {
        const std::string answer = "hello " + heard[size_t(i)];
        server->Send(connections[size_t(i)], answer.data(), int(answer.size()));
    }
    std::vector<std::string> answers(3);
    ASSERT_TRUE(FramesUntil([&] {
        for (int i = 0; i < 3; ++i)
            answers[size_t(i)] += TakeAll(*clients[size_t(i)]);
        return answers[0].size() == 14 && answers[1].size() == 14 && answers[2].size() == 14;
    }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(answers[size_t(i)], "hello client " + std::to_string(i));

    // A client that goes ends its connection alone; its number is not reused.
    clients[1].reset();
    ASSERT_TRUE(FramesUntil([&] { return server->GetReceivedSize(connections[1]) == -1; }));
    server->Send(connections[1], "lost", 4);
    EXPECT_EQ(server->GetReceivedSize(connections[1]), -1);
    EXPECT_EQ(server->GetReceivedSize(connections[0]), 0);
    Client late = ConnectedClient(kTCP, port);
    EXPECT_EQ(NextConnection(*server), 4);
}

TEST_F(NetworkTest, ServerHandsOverWhatAPeerSentBeforeClosingMidMessage)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    LoopbackSocket peer;
    ASSERT_TRUE(peer.Connect(port));
    const std::string partial = RandomBytes(10000, 4);
    ASSERT_TRUE(peer.SendAll(partial));
    peer.Close();

    // Not handed out yet: the connection and its bytes wait for the caller.
    Frames(20);
    const int connection = NextConnection(*server);
    std::string got;
    ASSERT_TRUE(FramesUntil([&] {
        got += TakeAll(*server, connection);
        return server->GetReceivedSize(connection) == -1;
    }));
    EXPECT_TRUE(got == partial);
}

// A peer that reads nothing falls behind: once more than its share waits
// to be sent to it, it is dropped, with a line saying so. A peer sent the
// same bytes that reads them is served all along.
TEST_F(NetworkTest, PeerThatNeverReadsIsDroppedAndHoldsUpNothing)
{
    RecordingOS* os = new RecordingOS;
    Platform::SetPlatform_OS(os);
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    LoopbackSocket sleeper;
    ASSERT_TRUE(sleeper.Connect(port));
    const int slow = NextConnection(*server);
    LoopbackSocket reader;
    ASSERT_TRUE(reader.Connect(port));
    const int quick = NextConnection(*server);

    const std::string piece = RandomBytes(64 * 1024, 5);
    std::string sent, got;
    ASSERT_TRUE(FramesUntil([&] {
        server->Send(slow, piece.data(), int(piece.size()));
        server->Send(quick, piece.data(), int(piece.size()));
        sent += piece;
        got += reader.ReadWaiting();
        return server->GetReceivedSize(slow) == -1;
    }));
    EXPECT_TRUE(server->WasDropped(slow));
    EXPECT_EQ(server->GetReceivedSize(quick), 0);
    ASSERT_TRUE(FramesUntil([&] {
        got += reader.ReadWaiting();
        return got.size() >= sent.size();
    }));
    EXPECT_TRUE(got == sent);
    EXPECT_FALSE(server->WasDropped(quick));
    ASSERT_EQ(os->debugLines.size(), 1u);
    EXPECT_EQ(os->debugLines[0].rfind("Network: connection 1 dropped: ", 0), 0u) << os->debugLines[0];

    // The dropped peer finds the end of its stream after what reached it.
    const std::string reached = sleeper.Read(sent.size(), 2000);
    EXPECT_LT(reached.size(), sent.size());
    EXPECT_TRUE(reached == sent.substr(0, reached.size()));
}

// Bytes sent faster than the far end takes them stop at the queue's bound:
// a client refuses more than it can hold, and bytes arriving for a caller
// that does not take them wait in the system, none lost, until it does.
TEST_F(NetworkTest, QueuesStopAtTheirBoundAndLoseNothing)
{
    constexpr int kBound = Platform_Network::kMaxQueued;
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    Client client = ConnectedClient(kTCP, port);
    const int connection = NextConnection(*server);

    const std::string up = RandomBytes(size_t(kBound) * 4, 8);
    const int half = kBound / 2;
    EXPECT_TRUE(client->Send(up.data(), half));
    EXPECT_TRUE(client->Send(up.data() + half, kBound - half));
    EXPECT_FALSE(client->Send(up.data() + kBound, 1)) << "the queue is full before any frame";
    size_t queued = size_t(kBound);
    for (int frame = 0; frame < 300; ++frame) {
        while (queued < up.size() && client->Send(up.data() + queued, 4096))
            queued += 4096;
        Frame();
        ASSERT_LE(server->GetReceivedSize(connection), kBound) << "frame " << frame;
    }
    std::string gotUp;
    ASSERT_TRUE(FramesUntil([&] {
        while (queued < up.size() && client->Send(up.data() + queued, 4096))
            queued += 4096;
        gotUp += TakeAll(*server, connection);
        return gotUp.size() >= up.size();
    }));
    EXPECT_TRUE(gotUp == up);

    // The same for a client whose caller takes nothing: a plain peer keeps
    // writing, its writes waiting in the system.
    LoopbackSocket listener;
    const int plainPort = LoopbackSocket::FreePort();
    ASSERT_TRUE(listener.Listen(plainPort));
    Client reader = ConnectedClient(kTCP, plainPort);
    std::unique_ptr<LoopbackSocket> writer = listener.Accept();
    ASSERT_NE(writer, nullptr);
    const std::string down = RandomBytes(size_t(kBound) * 4, 9);
    std::thread sending([&] { writer->SendAll(down); });
    for (int frame = 0; frame < 300; ++frame) {
        Frame();
        ASSERT_LE(reader->GetReceivedSize(), kBound) << "frame " << frame;
    }
    std::string gotDown;
    const bool all = FramesUntil([&] {
        gotDown += TakeAll(*reader);
        return gotDown.size() >= down.size();
    });
    sending.join();
    ASSERT_TRUE(all);
    EXPECT_TRUE(gotDown == down);
}

// Only the connections with bytes waiting or that have ended are handed
// out, each once per frame, for as long as that lasts.
TEST_F(NetworkTest, NextReadyConnectionHandsOutOnlyConnectionsWithNews)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    std::vector<Client> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(ConnectedClient(kTCP, port));
    std::vector<int> connections;
    for (int i = 0; i < 3; ++i)
        connections.push_back(NextConnection(*server));
    Frames(3);
    int ready = 0;
    EXPECT_FALSE(server->NextReadyConnection(ready)) << "idle connections have no news";

    clients[1]->Send("x", 1);
    ASSERT_TRUE(FramesUntil([&] { return server->GetReceivedSize(connections[1]) == 1; }));
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(server->NextReadyConnection(ready));
        EXPECT_EQ(ready, connections[1]);
        EXPECT_FALSE(server->NextReadyConnection(ready)) << "once per frame";
        Frame();
    }
    EXPECT_EQ(TakeAll(*server, connections[1]), "x");
    Frame();
    EXPECT_FALSE(server->NextReadyConnection(ready)) << "nothing left to take";

    // Two end at once; a caller that takes one connection a frame learns of
    // both, the one it did not reach first in the next frame.
    // (Asking GetReceivedSize would tell of the end: the frames are counted.)
    clients[0].reset();
    clients[2].reset();
    Frames(20);
    std::vector<int> ended;
    for (int frame = 0; frame < 3; ++frame) {
        if (server->NextReadyConnection(ready)) {
            ended.push_back(ready);
            EXPECT_FALSE(server->WasDropped(ready));
        }
        Frame();
    }
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (std::vector<int>{connections[0], connections[2]}));
    EXPECT_FALSE(server->NextReadyConnection(ready)) << "an ended connection is forgotten once told";
}

TEST_F(NetworkTest, UdpKeepsEachDatagramWhole)
{
    const int port = LoopbackSocket::FreePort(SOCK_DGRAM);
    Server server(network->CreateServer(kUDP, port));
    ASSERT_TRUE(server->IsListening());
    Client client = ConnectedClient(kUDP, port);

    // Larger than a frame's reading, and one empty send that makes nothing.
    const std::vector<std::string> messages = {"a", RandomBytes(3000, 6), "", RandomBytes(9000, 7), "end"};
    for (const std::string& message : messages)
        client->Send(message.data(), int(message.size()));
    const int connection = NextConnection(*server);
    for (const std::string& message : messages) {
        if (message.empty())
            continue;
        ASSERT_TRUE(FramesUntil([&] { return server->GetReceivedSize(connection) > 0; }));
        ASSERT_EQ(server->GetReceivedSize(connection), int(message.size()));
        std::vector<char> block(message.size());
        EXPECT_EQ(server->Receive(connection, block.data(), int(block.size()) - 1), 0) << "never cut";
        ASSERT_EQ(server->Receive(connection, block.data(), int(block.size())), int(message.size()));
        EXPECT_TRUE(std::string(block.data(), block.size()) == message);
    }

    // A second peer gets its own connection; answers go to their own peer.
    Client other = ConnectedClient(kUDP, port);
    other->Send("other", 5);
    const int second = NextConnection(*server);
    EXPECT_NE(second, connection);
    server->Send(connection, "one", 3);
    server->Send(connection, "two!", 4);
    server->Send(second, "three", 5);
    ASSERT_TRUE(FramesUntil([&] { return other->GetReceivedSize() == 5 && client->GetReceivedSize() == 3; }));
    EXPECT_EQ(TakeAll(*client), "one");
    ASSERT_TRUE(FramesUntil([&] { return client->GetReceivedSize() == 4; }));
    EXPECT_EQ(TakeAll(*client), "two!");
    EXPECT_EQ(TakeAll(*other), "three");
    EXPECT_EQ(TakeAll(*server, second), "other");
}

// A peer is forgotten after kPeerIdleFrames frames of silence, and one that
// speaks again later is a new connection; a peer heard from stays.
TEST_F(NetworkTest, UdpPeersSilentForTooLongAreForgotten)
{
    const int port = LoopbackSocket::FreePort(SOCK_DGRAM);
    Server server(network->CreateServer(kUDP, port));
    Client quiet = ConnectedClient(kUDP, port);
    Client talker = ConnectedClient(kUDP, port);
    quiet->Send("q", 1);
    const int first = NextConnection(*server);
    talker->Send("t", 1);
    const int second = NextConnection(*server);
    TakeAll(*server, first);
    TakeAll(*server, second);

    // The quiet peer was last heard one frame before the talker first was.
    for (int frame = 1; frame < Platform_Network::kPeerIdleFrames - 1; ++frame) {
        if (frame % 100 == 0)
            talker->Send("t", 1);
        Frame();
        TakeAll(*server, second);
    }
    EXPECT_EQ(server->GetReceivedSize(first), 0) << "silent for one frame less than the limit";
    Frame();
    EXPECT_EQ(server->GetReceivedSize(first), -1);
    EXPECT_GE(server->GetReceivedSize(second), 0);

    quiet->Send("back", 4);
    const int again = NextConnection(*server);
    EXPECT_NE(again, first);
    EXPECT_EQ(TakeAll(*server, again), "back");
}

// However many addresses send to it, a UDP server knows kMaxPeers at once;
// datagrams of the others are dropped.
TEST_F(NetworkTest, UdpServerKnowsAtMostItsMostPeers)
{
    const int port = LoopbackSocket::FreePort(SOCK_DGRAM);
    Server server(network->CreateServer(kUDP, port));
    const int peers = Platform_Network::kMaxPeers + 100;
    std::vector<std::unique_ptr<LoopbackSocket>> open;
    for (int i = 0; i < peers; ++i) {
        auto peer = std::make_unique<LoopbackSocket>(SOCK_DGRAM);
#ifdef _WIN32
        // Each keeps its socket, and so its port. (Wine sends from 127.0.0.1
        // whatever loopback address the socket was bound to.)
        open.push_back(std::move(peer));
        LoopbackSocket& sender = *open.back();
#else
        // Each from an address of its own, needing no descriptor kept open:
        // ports chosen by the system for sockets that closed may repeat.
        LoopbackSocket& sender = *peer;
        sockaddr_in local = LoopbackSocket::Address(0);
        local.sin_addr.s_addr = htonl(0x7F010000u + uint32_t(i));
        ASSERT_EQ(bind(sender.fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
#endif
        ASSERT_TRUE(sender.Connect(port));
        ASSERT_TRUE(sender.SendAll("x"));
        if (i % 100 == 99)
            Frame();
    }
    Frames(5);
    int count = 0;
    int connection = 0;
    while (server->AcceptConnection(connection))
        ++count;
    EXPECT_EQ(count, Platform_Network::kMaxPeers);
}

TEST_F(NetworkTest, PortInUseFailsThatServerAloneAndTheServiceGoesOn)
{
    for (int protocol : {kTCP, kUDP}) {
        SCOPED_TRACE(protocol);
        const int port = LoopbackSocket::FreePort(protocol == kTCP ? SOCK_STREAM : SOCK_DGRAM);
        Server first(network->CreateServer(protocol, port));
        Server second(network->CreateServer(protocol, port));
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(second->IsListening());
        EXPECT_FALSE(second->IsStopped());
        EXPECT_EQ(second->GetPort(), port);
        EXPECT_TRUE(first->IsListening());

        Client client = ConnectedClient(protocol, port);
        client->Send("hi", 2);
        const int connection = NextConnection(*first);
        ASSERT_TRUE(FramesUntil([&] { return first->GetReceivedSize(connection) == 2; }));
    }
}

TEST_F(NetworkTest, StoppedServerClosesItsConnectionsAndKeepsWhatArrived)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    Client client = ConnectedClient(kTCP, port);
    const int connection = NextConnection(*server);
    client->Send("bye", 3);
    ASSERT_TRUE(FramesUntil([&] { return server->GetReceivedSize(connection) == 3; }));

    EXPECT_TRUE(server->Stop());
    EXPECT_FALSE(server->Stop());
    EXPECT_FALSE(server->IsListening());
    EXPECT_TRUE(server->IsStopped());
    EXPECT_EQ(TakeAll(*server, connection), "bye");
    EXPECT_EQ(server->GetReceivedSize(connection), -1);
    ASSERT_TRUE(FramesUntil([&] {
        client->Send("?", 1);
        return !client->IsConnected();
    }));

    Client late = MakeClient(kTCP, port);
    late->Connect();
    Frames(20);
    EXPECT_FALSE(late->IsConnected());
}

TEST_F(NetworkTest, ArgumentsOutOfRangeAreRefused)
{
    EXPECT_EQ(network->CreateClient(kTCP, nullptr, 80), nullptr);
    for (int port : {-1, 65536, 1 << 30}) {
        SCOPED_TRACE(port);
        EXPECT_FALSE(MakeClient(kTCP, port)->Connect());
        EXPECT_FALSE(Server(network->CreateServer(kTCP, port))->IsListening());
    }

    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    Client client = ConnectedClient(kTCP, port);
    const int connection = NextConnection(*server);
    char block[8];
    EXPECT_EQ(server->GetReceivedSize(99), -1);
    EXPECT_EQ(server->Receive(99, block, 8), 0);
    EXPECT_FALSE(client->Send(nullptr, 5));
    EXPECT_FALSE(client->Send("x", -1));
    EXPECT_TRUE(client->Send("abc", 3));
    ASSERT_TRUE(FramesUntil([&] { return server->GetReceivedSize(connection) == 3; }));
    EXPECT_EQ(server->Receive(connection, nullptr, 3), 0);
    EXPECT_EQ(server->Receive(connection, block, 0), 0);
    EXPECT_EQ(server->Receive(connection, block, 8), 3);
}

// The service goes first: what it made stays safe to use and to delete.
TEST_F(NetworkTest, ClientsAndServersOutliveTheService)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    Client client = ConnectedClient(kTCP, port);
    network.reset();
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(server->IsStopped());
    EXPECT_FALSE(client->Connect());
    client->Send("x", 1);
    Frame();
}

} // namespace
