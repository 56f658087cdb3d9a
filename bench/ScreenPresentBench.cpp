// The cost of showing one 626 x 596 frame through each screen technology on a
// private X server, against memcpy of the same frame measured in the same
// run: the counter "per_memcpy" is Present's time over memcpy's. Vertical-blank
// waits and pacing are switched off (SDL_RENDER_VSYNC=0), so the figure is
// the work of presenting, not the display's refresh period.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Screen.h"
#include "support/XvfbServer.h"

namespace {

constexpr int kWidth = 626;
constexpr int kHeight = 596;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 2;

std::vector<uint16_t> Frame()
{
    std::vector<uint16_t> frame(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint16_t>(i * 40503u);
    return frame;
}

// Seconds for one memcpy of a frame, from a batch timed just now.
double MemcpySeconds()
{
    std::vector<uint16_t> source = Frame();
    std::vector<uint16_t> target(source.size());
    const int copies = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(target.data(), source.data(), kFrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / copies;
}

XvfbServer* Server()
{
    static std::unique_ptr<XvfbServer> server;
    if (!server) {
        server = std::make_unique<XvfbServer>(XvfbServer::Options());
        // In the environment rather than as a hint: SDL_Quit clears hints.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_VSYNC", "0", 1);
    }
    return server.get();
}

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<uint16_t> source = Frame();
    std::vector<uint16_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kFrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

void BM_Present(benchmark::State& state, const char* commandLine, int technology)
{
    if (!Server()->IsRunning()) {
        state.SkipWithError(Server()->GetError().c_str());
        return;
    }
    auto os = std::make_unique<Platform_SDL_OS>(commandLine);
    auto screen = std::make_unique<Platform_SDL_Screen>(os.get(), kWidth, kHeight);
    std::vector<uint16_t> frame = Frame();
    screen->Present(frame.data(), kWidth, kHeight, 0xFFFF, 0x0000);
    if (screen->GetTechnologyIndex() != technology) {
        state.SkipWithError("the technology does not start on this display");
        return;
    }
    double memcpySeconds = MemcpySeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        screen->Present(frame.data(), kWidth, kHeight, 0xFFFF, 0x0000);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["per_memcpy"] = seconds / double(state.iterations()) / memcpySeconds;
    screen.reset();
    os.reset();
}
BENCHMARK_CAPTURE(BM_Present, Renderer, "-window", 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Present, Software, "-window -forceddraw", 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Present, Surface, "-window -forcegdi", 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
