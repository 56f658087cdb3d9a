// Loopback throughput of the network service, client to server, one
// iteration per frame. Each client always has megabytes queued, so what a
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

constexpr int kChunk = 1 << 20;
// Queued ahead of the server per client: more than a frame could ever take.
constexpr int64_t kAhead = 4 * kChunk;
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

    const std::string chunk(kChunk, 'q');
    std::vector<char> block(Platform_Network::kMaxReceivedPerFrame);
    int64_t sent = 0;
    int64_t taken = 0;
    // The game's side of a frame: keep every client ahead, let the service
    // work, then take what arrived.
    auto frame = [&] {
        while (sent - taken < kAhead * clientCount) {
            for (auto& client : clients)
                client->Send(chunk.data(), kChunk);
            sent += int64_t(kChunk) * clientCount;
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

} // namespace
