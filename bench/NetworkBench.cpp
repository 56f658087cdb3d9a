// Loopback throughput of the network service, client to server, one
// iteration per frame. Each client keeps its send queue full, so what a
// frame moves is the service's per-frame ceiling: the server connection
// reads at most Platform_Network::kMaxReceivedPerFrame bytes per frame.
//
// Counters, per client: bytes_per_frame, bytes_per_s_at_60fps (what a game
// at 60 frames per second gets) and x_ceiling (bytes per frame over the
// designed 4096); bytes_per_second is for all clients with frames run back
// to back. The frame's own cost is timed against an anchor measured
// in the same iteration: the same bytes moved through plain loopback
// sockets, one 4096-byte recv per client (frame_ns, plain_ns, frame/plain).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform_Network_Client.h"
#include "platform/Platform_Network_Server.h"
#include "platform/posix/Platform_Posix_Network.h"
#include "support/LoopbackSocket.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a client queues at a time, until its queue refuses more.
constexpr int kPiece = 64 * 1024;
constexpr int kWarmUpFrames = 200;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// A plain TCP pair on loopback: the anchor's sender and receiver.
struct PlainPair {
    explicit PlainPair(LoopbackSocket& listener, int port)
    {
        sender.Connect(port);
        receiver = listener.Accept();
    }
    LoopbackSocket sender;
    std::unique_ptr<LoopbackSocket> receiver;
};

void BM_NetworkLoopbackThroughput(benchmark::State& state)
{
    const int clientCount = static_cast<int>(state.range(0));
    Platform_Posix_Network network;
    const int port = LoopbackSocket::FreePort();
    std::unique_ptr<Platform_Network_Server> server(
        network.CreateServer(Platform_Network::kProtocolTCP, port));
    std::vector<std::unique_ptr<Platform_Network_Client>> clients;
    std::vector<int> connections;
    for (int i = 0; i < clientCount; ++i) {
        clients.emplace_back(network.CreateClient(Platform_Network::kProtocolTCP, "127.0.0.1", port));
        clients.back()->Connect();
    }
    for (int frame = 0; frame < 10000 && int(connections.size()) < clientCount; ++frame) {
        network.OnOsYield();
        int connection = 0;
        while (server->AcceptConnection(connection))
            connections.push_back(connection);
    }
    if (int(connections.size()) < clientCount) {
        state.SkipWithError("the clients could not connect");
        return;
    }

    LoopbackSocket listener;
    const int plainPort = LoopbackSocket::FreePort();
    listener.Listen(plainPort);
    std::vector<std::unique_ptr<PlainPair>> plain;
    for (int i = 0; i < clientCount; ++i)
        plain.push_back(std::make_unique<PlainPair>(listener, plainPort));

    const std::string chunk(kPiece, 'q');
    std::vector<char> block(Platform_Network::kMaxReceivedPerFrame);
    int64_t taken = 0;
    // The game's side of a frame: fill every client's queue, let the service
    // work, then take what arrived.
    auto frame = [&] {
        for (auto& client : clients) {
            while (client->Send(chunk.data(), kPiece)) {
            }
        }
        network.OnOsYield();
        int64_t frameBytes = 0;
        for (int connection : connections) {
            int got = 0;
            while ((got = server->Receive(connection, block.data(), int(block.size()))) > 0)
                frameBytes += got;
        }
        taken += frameBytes;
    };
    // The first frames fill the system's socket buffers, megabytes at a
    // time; a running game sees what follows.
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    const int64_t takenBefore = taken;

    double frameSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        frame();
        const Clock::time_point frameDone = Clock::now();

        // The anchor moves as many bytes, 4096 at a time, with no service.
        int64_t plainBytes = 0;
        for (auto& pair : plain) {
            send(pair->sender.fd, chunk.data(), size_t(Platform_Network::kMaxReceivedPerFrame), MSG_NOSIGNAL);
            plainBytes += recv(pair->receiver->fd, block.data(), block.size(), MSG_WAITALL);
        }
        frameSeconds += Seconds(start, frameDone);
        plainSeconds += Seconds(frameDone, Clock::now());
        benchmark::DoNotOptimize(plainBytes);
    }
    taken -= takenBefore;

    const double frames = static_cast<double>(state.iterations());
    const double perFrame = static_cast<double>(taken) / frames / clientCount;
    state.counters["bytes_per_frame"] = perFrame;
    state.counters["bytes_per_s_at_60fps"] = perFrame * 60;
    state.counters["x_ceiling"] = perFrame / Platform_Network::kMaxReceivedPerFrame;
    state.counters["frame_ns"] = frameSeconds * 1e9 / frames;
    state.counters["plain_ns"] = plainSeconds * 1e9 / frames;
    state.counters["frame/plain"] = frameSeconds / plainSeconds;
    state.SetBytesProcessed(taken);
}
BENCHMARK(BM_NetworkLoopbackThroughput)->ArgName("clients")->Arg(1)->Arg(8)->UseRealTime();

// A server with a few peers that each send a message per frame, answered by
// the game in the same frame: one service of them alone, and one where
// thousands of idle connections (TCP) or peers that spoke once (UDP) sit
// beside them.
class Crowd {
public:
    static constexpr int kActive = 8;

    Crowd(int protocol, int idle)
        : datagrams(protocol == Platform_Network::kProtocolUDP)
    {
        const int port = LoopbackSocket::FreePort(datagrams ? SOCK_DGRAM : SOCK_STREAM);
        server.reset(network.CreateServer(protocol, port));
        for (int i = 0; i < kActive; ++i) {
            active.push_back(std::make_unique<LoopbackSocket>(datagrams ? SOCK_DGRAM : SOCK_STREAM));
            active.back()->Connect(port);
            if (datagrams)
                active.back()->SendAll("hello");
        }
        if (!Accept(kActive, connections))
            return;
        std::vector<int> idleConnections;
        for (int i = 0; i < idle; ++i) {
            auto peer = std::make_unique<LoopbackSocket>(datagrams ? SOCK_DGRAM : SOCK_STREAM);
            if (datagrams) {
                // A peer of its own address speaks once, then goes quiet.
                sockaddr_in local = LoopbackSocket::Address(0);
                local.sin_addr.s_addr = htonl(0x7F010000u + uint32_t(i));
                bind(peer->fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
                peer->Connect(port);
                peer->SendAll("x");
                if (i % 256 == 255)
                    network.OnOsYield();
            } else {
                peer->Connect(port);
                quietPeers.push_back(std::move(peer));
            }
        }
        ready = Accept(idle, idleConnections);
    }

    bool IsReady() const { return ready; }

    // The peers' messages, then the timed part: the service's yield and
    // the game's answers. Answers the seconds it took.
    double Frame()
    {
        const std::string message(64, 'm');
        for (auto& peer : active)
            send(peer->fd, message.data(), message.size(), MSG_NOSIGNAL);
        const Clock::time_point start = Clock::now();
        network.OnOsYield();
        char block[4096];
        for (int connection : connections) {
            while (server->Receive(connection, block, int(sizeof(block))) > 0) {
            }
            server->Send(connection, message.data(), int(message.size()));
        }
        const double seconds = Seconds(start, Clock::now());
        for (auto& peer : active)
            peer->ReadWaiting();
        return seconds;
    }

private:
    // Frames until count more connections are handed out, each with what
    // it said taken.
    bool Accept(int count, std::vector<int>& numbers)
    {
        for (int frame = 0; frame < 10000 && int(numbers.size()) < count; ++frame) {
            network.OnOsYield();
            int connection = 0;
            while (server->AcceptConnection(connection))
                numbers.push_back(connection);
        }
        network.OnOsYield();
        char block[64];
        for (int connection : numbers)
            server->Receive(connection, block, int(sizeof(block)));
        return int(numbers.size()) == count;
    }

    bool datagrams;
    bool ready = false;
    Platform_Posix_Network network;
    std::unique_ptr<Platform_Network_Server> server;
    std::vector<std::unique_ptr<LoopbackSocket>> active;
    std::vector<std::unique_ptr<LoopbackSocket>> quietPeers;
    std::vector<int> connections;
};

// The cost of a frame among idle connections, timed with them and without
// them in every iteration (quiet_ns, crowded_ns, and crowded/quiet: near 1
// when a frame's work follows the connections that have something to do).
// At most 1000 frames: a UDP server forgets its silent peers after
// Platform_Network::kPeerIdleFrames.
void BM_NetworkFrameAmongIdleConnections(benchmark::State& state)
{
    const int protocol = static_cast<int>(state.range(0));
    const int idle = static_cast<int>(state.range(1));
    rlimit files = {};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < rlim_t(2 * idle + 256)) {
        state.SkipWithError("too few descriptors for the idle connections");
        return;
    }
    Crowd quiet(protocol, 0);
    Crowd crowded(protocol, idle);
    if (!quiet.IsReady() || !crowded.IsReady()) {
        state.SkipWithError("the peers could not connect");
        return;
    }
    double quietSeconds = 0;
    double crowdedSeconds = 0;
    for (auto _ : state) {
        quietSeconds += quiet.Frame();
        crowdedSeconds += crowded.Frame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["quiet_ns"] = quietSeconds * 1e9 / frames;
    state.counters["crowded_ns"] = crowdedSeconds * 1e9 / frames;
    state.counters["crowded/quiet"] = crowdedSeconds / quietSeconds;
}
BENCHMARK(BM_NetworkFrameAmongIdleConnections)
    ->ArgNames({"udp", "idle"})
    ->Args({Platform_Network::kProtocolTCP, 4000})
    ->Args({Platform_Network::kProtocolUDP, 4000})
    ->Iterations(1000)
    ->UseRealTime();

} // namespace
