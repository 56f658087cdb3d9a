// The network service on loopback, driven frame by frame through the
// platform's yield as the main loop drives it. The far end is either the
// service itself or a plain socket (LoopbackSocket) that misbehaves on
// purpose.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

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
#include "platform/posix/Platform_Posix_Network.h"
#include "tests/support/LoopbackSocket.h"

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

    std::unique_ptr<Platform_Posix_Network> network = std::make_unique<Platform_Posix_Network>();
};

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
    }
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

// Both ends of one connection send 5 MB at once; every frame takes at most
// the per-frame limit from the socket, and each side gets exactly the other's
// bytes.
TEST_F(NetworkTest, FiveMegabytesCrossIntactBothWays)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    ASSERT_TRUE(server->IsListening());
    Client client = ConnectedClient(kTCP, port);
    const int connection = NextConnection(*server);

    const std::string up = RandomBytes(5 * 1000 * 1000, 1);
    const std::string down = RandomBytes(5 * 1000 * 1000, 2);
    client->Send(up.data(), int(up.size()));
    server->Send(connection, down.data(), int(down.size()));

    std::string gotUp, gotDown;
    ASSERT_TRUE(FramesUntil([&] {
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
    ASSERT_TRUE(peer->SendAll(partial));
    peer->Close();

    std::string got;
    ASSERT_TRUE(FramesUntil([&] {
        got += TakeAll(*client);
        return got.size() >= partial.size();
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

// A peer that reads nothing: the frame goes on, other connections are
// served, and once the peer reads it gets every byte.
TEST_F(NetworkTest, PeerThatNeverReadsHoldsUpNothing)
{
    const int port = LoopbackSocket::FreePort();
    Server server(network->CreateServer(kTCP, port));
    LoopbackSocket sleeper;
    ASSERT_TRUE(sleeper.Connect(port));
    const int slow = NextConnection(*server);
    const std::string flood = RandomBytes(16 * 1000 * 1000, 5);
    server->Send(slow, flood.data(), int(flood.size()));
    Frames(50);

    LoopbackSocket other;
    ASSERT_TRUE(other.Connect(port));
    const int quick = NextConnection(*server);
    ASSERT_TRUE(other.SendAll("ping"));
    ASSERT_TRUE(FramesUntil([&] { return server->GetReceivedSize(quick) == 4; }));

    std::string got;
    ASSERT_TRUE(FramesUntil([&] {
        got += sleeper.ReadWaiting();
        return got.size() >= flood.size();
    }));
    EXPECT_TRUE(got == flood);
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
    client->Send(nullptr, 5);
    client->Send("x", -1);
    client->Send("abc", 3);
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

TEST(NetworkWithoutSockets, CreatesNothing)
{
    // A service made first, with descriptors to spare, lets the sanitiser
    // build check the type of the next from its cache: a fresh check needs
    // descriptors of its own.
    {
        Platform_Posix_Network first;
    }
    // The lowest free descriptor becomes the limit, so no socket can be made.
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    Platform_Posix_Network network;
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(network.CreateClient(kTCP, "127.0.0.1", 80), nullptr);
    EXPECT_EQ(network.CreateServer(kTCP, 80), nullptr);
}

} // namespace
