// Run-length frames against the crop class they are made from: 200 sprites
// of one picture blitted over the 626 x 596 back buffer. The point of
// run-length frames is to skip transparent pixels inside the stored area
// without reading them: a ring of 128 x 128 whose middle is empty shows
// it; a disc, opaque almost everywhere it is stored, shows what they cost
// when there is nothing to skip. Each comes with soft edges (translucent
// over 3 pixels, as a drawn picture has them: short translucent runs on
// every row) and with hard ones. The game's own speech bubble and option
// card show the same for drawn pictures, whose dithered colours make
// mostly literal runs. Items are the back buffer's pixels; the "x peer"
// column is the run-length frame's rate over the crop frame's.

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "render/BitmapStrip.h"
#include "render/Bitmap_16bit.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"
#include "render/EncodedRuns.h"
#include "render/Image.h"
#include "render/ImageDecoders.h"
#include "render/Rgb565.h"
#include "render/RunLengthEncoder.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/ByteWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kBackWidth = 626;
constexpr int kBackHeight = 596;
constexpr int kSpriteCount = 200;
constexpr int kSize = 128;

enum Shape { Shape_Ring, Shape_Disc, Shape_HardRing, Shape_HardDisc, Shape_Bubble, Shape_Card };
enum Class { Class_Crop, Class_RLE8, Class_RLE16 };

// Opaque between the radii, soft over the outer 3 pixels unless hard, in
// bands of colour 8 pixels wide; or one of the game's pictures, imported.
struct Picture {
    int width = kSize;
    int height = kSize;
    std::vector<uint16_t> colors;
    std::vector<uint8_t> alphas;

    explicit Picture(Shape shape)
    {
        if (shape == Shape_Bubble || shape == Shape_Card) {
            Import(shape == Shape_Bubble ? "Speech1.png" : "Option.png");
            return;
        }
        const double inner = shape == Shape_Ring || shape == Shape_HardRing ? 44 : 0;
        const double soft = shape == Shape_Ring || shape == Shape_Disc ? 3 : 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const double r = std::hypot(x - 63.5, y - 63.5);
                const double edge = 63.5 - r;
                const double coverage = r < inner ? 0 : edge >= soft ? 1 : edge <= 0 ? 0 : edge / soft;
                alphas.push_back(uint8_t(std::lround(coverage * 255)));
                colors.push_back(uint16_t(((x / 8) & 31) << 11 | ((y / 8) & 63) << 5 | 0x10));
            }
        }
    }

    void Import(const char* name)
    {
        static const bool registered = (RegisterImageDecoders(), true);
        (void)registered;
        std::ifstream in(std::string(QUIBB_GAME_DATA_DIR) + "/Texture/" + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        StaticBuffer buffer;
        buffer.size = int32_t(bytes.size());
        buffer.data = reinterpret_cast<const uint8_t*>(bytes.data());
        Asset asset(&buffer);
        const Image image(1, Transformation_None, asset);
        width = image.GetWidth();
        height = image.GetHeight();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t argb = image.GetPixel(x, y, 0);
                colors.push_back(Truncate565(argb));
                alphas.push_back(uint8_t(argb >> 24));
            }
        }
    }
};

std::unique_ptr<Bitmap> MakeFrame(Shape shape, Class kind)
{
    const Picture picture(shape);
    if (kind == Class_Crop) {
        // The whole picture stored, as an import stores a picture visible to
        // its edges.
        ByteWriter section;
        section.Int32(picture.width).Int32(picture.height).Int32(0).Int32(0);
        section.Int32(picture.width).Int32(picture.height);
        for (uint16_t c : picture.colors) {
            section.UInt16(c);
        }
        for (uint8_t a : picture.alphas) {
            section.Byte(a);
        }
        const std::string bytes = BitmapFiles::File("QBB16BAC", 0, 1, section.bytes);
        StaticBuffer buffer;
        buffer.size = int32_t(bytes.size());
        buffer.data = reinterpret_cast<const uint8_t*>(bytes.data());
        Asset asset(&buffer);
        std::unique_ptr<BitmapStrip> strip(LoadBitmapFrames(asset));
        std::unique_ptr<Bitmap> frame(strip->Get(0));
        return frame;
    }
    RunLengthEncoder encoder(picture.colors.data(), picture.alphas.data(), picture.width, picture.height);
    EncodedRuns runs;
    if (kind == Class_RLE8) {
        encoder.EncodeRLE8(true, runs);
        auto frame = std::make_unique<Bitmap_RLE8>();
        frame->SetRuns(runs);
        return frame;
    }
    encoder.EncodeRLE16(runs);
    auto frame = std::make_unique<Bitmap_RLE16>();
    frame->SetRuns(runs);
    return frame;
}

void Blits(benchmark::State& state, Shape shape, Class kind, const std::string& peer)
{
    Bitmap_16bit backBuffer(kBackWidth, kBackHeight);
    backBuffer.Fill(0x4208, 255);
    std::unique_ptr<Bitmap> frame = MakeFrame(shape, kind);
    // A fixed scatter inside the back buffer (the run-length 16-bit class
    // is drawn only where it fits).
    std::vector<std::pair<int, int>> places;
    uint32_t seed = 12345;
    for (int i = 0; i < kSpriteCount; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int((seed >> 8) % uint32_t(kBackWidth - frame->GetWidth(0)));
        seed = seed * 1664525u + 1013904223u;
        const int y = int((seed >> 8) % uint32_t(kBackHeight - frame->GetHeight(0)));
        places.emplace_back(x, y);
    }
    for (auto _ : state) {
        for (const auto& [x, y] : places) {
            frame->Blit(&backBuffer, x, y, 0xFFFF, 255, Transformation_None);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kBackWidth) * kBackHeight);
    state.SetLabel(peer.empty() ? std::string("frame") : "frame peer=" + peer);
}

// Each picture as a crop frame, the peer, then as each run-length class.
int RegisterBlits()
{
    const std::pair<Shape, const char*> shapes[] = {{Shape_Ring, "Ring"},
                                                    {Shape_Disc, "Disc"},
                                                    {Shape_HardRing, "HardRing"},
                                                    {Shape_HardDisc, "HardDisc"},
                                                    {Shape_Bubble, "Bubble"},
                                                    {Shape_Card, "Card"}};
    const std::pair<Class, const char*> classes[] = {
        {Class_Crop, "Crop"}, {Class_RLE8, "Rle8"}, {Class_RLE16, "Rle16"}};
    for (const auto& [shape, shapeName] : shapes) {
        const std::string peer = std::string("Blits/Crop") + shapeName;
        for (const auto& [kind, className] : classes) {
            benchmark::RegisterBenchmark((std::string("Blits/") + className + shapeName).c_str(),
                                         Blits,
                                         shape,
                                         kind,
                                         kind == Class_Crop ? std::string() : peer);
        }
    }
    return 0;
}

[[maybe_unused]] const int blitsRegistered = RegisterBlits();

} // namespace
