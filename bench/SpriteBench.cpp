// A frame of sprites: 200 sprites of 64 x 64 with per-pixel alpha, spread
// over the 626 x 596 back buffer, drawn by the SpriteSystem as the frame
// loop draws them. Items are the back buffer's pixels, so RatioReporter's
// "x memcpy" column is memcpy-of-a-frame time over sprite-frame time, and
// its "x peer" column compares with pixman compositing the same sprites.
// The frame is drawn once on each kernel path the processor runs.

#include "assets/Asset.h"
#include "assets/ResourceManager.h"
#include "assets/StaticBuffer.h"
#include "render/BitmapStrip.h"
#include "render/Bitmap_16bit.h"
#include "render/BlitKernels.h"
#include "render/Rgb565.h"
#include "render/Sprite.h"
#include "render/SpriteSystem.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/ByteWriter.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBackWidth = 626;
constexpr int kBackHeight = 596;
constexpr int kSpriteCount = 200;
constexpr int kSize = 64;

// One 64 x 64 disc, opaque inside, soft over its last 6 pixels, transparent
// in the corners, as an imported image with alpha is (a cropped frame).
std::string DiscFile(int variant)
{
    std::vector<uint16_t> colors;
    std::vector<uint8_t> alphas;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double edge = 31.5 - std::hypot(x - 31.5, y - 31.5);
            const double coverage = edge >= 6 ? 1 : edge <= 0 ? 0 : edge / 6;
            alphas.push_back(uint8_t(std::lround(coverage * 255)));
            colors.push_back(
                uint16_t(((x / 2 + variant) & 31) << 11 | ((y + variant * 3) & 63) << 5 | (variant & 31)));
        }
    }
    ByteWriter file;
    file.Int32(kSize).Int32(kSize).Int32(0).Int32(0).Int32(kSize).Int32(kSize);
    for (uint16_t c : colors) {
        file.UInt16(c);
    }
    for (uint8_t a : alphas) {
        file.Byte(a);
    }
    return BitmapFiles::File("QBB16BAC", 0, 1, file.bytes);
}

struct SpriteFrame {
    SpriteSystem system;
    ResourceManager resources;
    Bitmap_16bit backBuffer{kBackWidth, kBackHeight};
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<uint16_t> pixmanTarget = std::vector<uint16_t>(size_t(kBackWidth) * kBackHeight);
    std::vector<std::vector<uint32_t>> pixmanPixels;
    std::vector<pixman_image_t*> pixmanSources;
    pixman_image_t* pixmanDestination = nullptr;

    SpriteFrame()
    {
        backBuffer.Fill(0x4208, 255);
        // Eight different pictures, shared by the sprites as strips are.
        std::vector<BitmapStripRef> strips(8);
        for (int v = 0; v < 8; ++v) {
            const std::string bytes = DiscFile(v);
            StaticBuffer buffer;
            buffer.size = int32_t(bytes.size());
            buffer.data = reinterpret_cast<const uint8_t*>(bytes.data());
            Asset asset(&buffer);
            AssignBitmapStrip(strips[size_t(v)], BitmapStripRef(LoadBitmapFrames(asset)));
            pixmanPixels.push_back(Premultiplied(*strips[size_t(v)].GetCel(0)));
            pixmanSources.push_back(pixman_image_create_bits(
                PIXMAN_a8r8g8b8, kSize, kSize, pixmanPixels.back().data(), kSize * 4));
        }
        pixmanDestination = pixman_image_create_bits(PIXMAN_r5g6b5,
                                                     kBackWidth,
                                                     kBackHeight,
                                                     reinterpret_cast<uint32_t*>(pixmanTarget.data()),
                                                     kBackWidth * 2);
        // A fixed scatter, some sprites reaching over the edges.
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(range));
        };
        for (int i = 0; i < kSpriteCount; ++i) {
            auto sprite = std::make_unique<Sprite>();
            sprite->SetBitmap(strips[size_t(i % 8)]);
            sprite->SetPosition(float(next(kBackWidth + kSize) - kSize / 2),
                                float(next(kBackHeight + kSize) - kSize / 2));
            sprite->SetPriority(float(i % 5));
            sprites.push_back(std::move(sprite));
        }
        for (BitmapStripRef& strip : strips) {
            ReleaseBitmapStrip(strip);
        }
    }

    ~SpriteFrame()
    {
        sprites.clear();
        for (pixman_image_t* source : pixmanSources) {
            pixman_image_unref(source);
        }
        pixman_image_unref(pixmanDestination);
    }

    // pixman's view of a frame: premultiplied a8r8g8b8.
    static std::vector<uint32_t> Premultiplied(Bitmap& frame)
    {
        std::vector<uint32_t> argb;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint16_t c = frame.GetPixelColor(x, y, Transformation_None);
                const uint32_t a = frame.GetPixelAlpha(x, y, Transformation_None);
                const uint32_t r = WidenRed565(c) * a / 255;
                const uint32_t g = WidenGreen565(c) * a / 255;
                const uint32_t b = WidenBlue565(c) * a / 255;
                argb.push_back(a << 24 | r << 16 | g << 8 | b);
            }
        }
        return argb;
    }
};

SpriteFrame& TheFrame()
{
    static SpriteFrame frame;
    return frame;
}

void Finish(benchmark::State& state, const char* peer)
{
    state.SetItemsProcessed(state.iterations() * int64_t(kBackWidth) * kBackHeight);
    state.SetLabel(peer ? std::string("frame peer=") + peer : std::string("frame"));
}

void PixmanSprites(benchmark::State& state)
{
    SpriteFrame& f = TheFrame();
    for (auto _ : state) {
        for (int i = 0; i < kSpriteCount; ++i) {
            Sprite& sprite = *f.sprites[size_t(i)];
            pixman_image_composite32(PIXMAN_OP_OVER,
                                     f.pixmanSources[size_t(i % 8)],
                                     nullptr,
                                     f.pixmanDestination,
                                     0,
                                     0,
                                     0,
                                     0,
                                     int(sprite.GetX()),
                                     int(sprite.GetY()),
                                     kSize,
                                     kSize);
        }
        benchmark::ClobberMemory();
    }
    Finish(state, nullptr);
}

// The frame on one kernel path ("SpriteSystemRender/avx2").
void SpriteSystemRender(benchmark::State& state, BlitPath path)
{
    SpriteFrame& f = TheFrame();
    SetBlitPath(path);
    for (auto _ : state) {
        f.system.Render(&f.backBuffer);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanSprites");
}

int RegisterSpriteFrames()
{
    for (int path = 0; path < BlitPath_Count; ++path) {
        if (GetBlitKernelTable(BlitPath(path))) {
            benchmark::RegisterBenchmark(
                (std::string("SpriteSystemRender/") + GetBlitPathName(BlitPath(path))).c_str(),
                &SpriteSystemRender,
                BlitPath(path));
        }
    }
    return 0;
}

} // namespace

BENCHMARK(PixmanSprites);
[[maybe_unused]] static const int spriteFramesRegistered = RegisterSpriteFrames();
