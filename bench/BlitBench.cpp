// Drawing speed on the back buffer (626 x 596, RGB565): the memory anchors
// (memcpy and memset of one frame), the engine's kernels, and pixman as the
// peer anchor for the copy and the alpha blend. RatioReporter prints each
// rate against memcpy and against the peer named in the label.

#include "bench/BenchPicture.h"
#include "render/Bitmap_16bit.h"
#include "render/Bitmap_16bitAlphaCrop.h"
#include "render/Bitmap_Alpha.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"
#include "render/Rgb565.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = BenchPicture::width;
constexpr int kHeight = BenchPicture::height;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

struct Scene {
    BenchPicture picture;
    std::unique_ptr<Bitmap_16bit> opaque = BitmapFiles::Loaded<Bitmap_16bit>(OpaqueFile(picture));
    std::unique_ptr<Bitmap_16bitAlphaCrop> crop =
        BitmapFiles::Loaded<Bitmap_16bitAlphaCrop>(CropFile(picture));
    std::unique_ptr<Bitmap_Alpha> mask = BitmapFiles::Loaded<Bitmap_Alpha>(AlphaFile(picture));
    std::unique_ptr<Bitmap_RLE8> rle8 = BitmapFiles::Loaded<Bitmap_RLE8>(Rle8File(picture));
    std::unique_ptr<Bitmap_RLE16> rle16 = BitmapFiles::Loaded<Bitmap_RLE16>(Rle16File(picture));
    Bitmap_16bit target{kWidth, kHeight};

    // pixman's view of the same picture: premultiplied a8r8g8b8 over r5g6b5.
    std::vector<uint32_t> argb = std::vector<uint32_t>(size_t(kPixels));
    std::vector<uint16_t> pixmanTarget = std::vector<uint16_t>(size_t(kPixels));
    pixman_image_t* pixmanSource = nullptr;
    pixman_image_t* pixmanOpaque = nullptr;
    pixman_image_t* pixmanDestination = nullptr;

    Scene()
    {
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint16_t c = picture.Color(i);
            const uint32_t a = picture.alpha[i];
            const uint32_t r = WidenRed565(c) * a / 255;
            const uint32_t g = WidenGreen565(c) * a / 255;
            const uint32_t b = WidenBlue565(c) * a / 255;
            argb[i] = a << 24 | r << 16 | g << 8 | b;
        }
        pixmanSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, argb.data(), kWidth * 4);
        pixmanOpaque = pixman_image_create_bits(
            PIXMAN_r5g6b5, kWidth, kHeight, reinterpret_cast<uint32_t*>(opaque->GetColorData()), kWidth * 2);
        pixmanDestination = pixman_image_create_bits(
            PIXMAN_r5g6b5, kWidth, kHeight, reinterpret_cast<uint32_t*>(pixmanTarget.data()), kWidth * 2);
        CheckSamePicture();
    }

    ~Scene()
    {
        pixman_image_unref(pixmanSource);
        pixman_image_unref(pixmanOpaque);
        pixman_image_unref(pixmanDestination);
    }

    // The run-length classes must draw exactly what the crop bitmap draws,
    // or their timings would compare different work.
    void CheckSamePicture()
    {
        std::vector<uint16_t> expected;
        for (Bitmap* bitmap : std::initializer_list<Bitmap*>{crop.get(), rle8.get(), rle16.get()}) {
            target.Fill(0x4208, 255);
            bitmap->Blit(&target, 0, 0, 0xFFFF, 255, Transformation_None);
            std::vector<uint16_t> drawn(target.GetColorData(), target.GetColorData() + kPixels);
            if (expected.empty()) {
                expected = drawn;
            } else if (drawn != expected) {
                std::fprintf(stderr, "%s draws a different picture\n", bitmap->GetType().GetString());
                std::abort();
            }
        }
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Finish(benchmark::State& state, const char* peer)
{
    state.SetItemsProcessed(state.iterations() * kPixels);
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
    state.SetLabel(peer ? std::string("frame peer=") + peer : std::string("frame"));
}

void Memcpy(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.target.GetColorData(), s.opaque->GetColorData(), size_t(kPixels) * 2);
        benchmark::ClobberMemory();
    }
    Finish(state, nullptr);
}

void Memset(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memset(s.target.GetColorData(), 0x5A, size_t(kPixels) * 2);
        benchmark::ClobberMemory();
    }
    Finish(state, nullptr);
}

void PixmanCopy(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        pixman_image_composite32(
            PIXMAN_OP_SRC, s.pixmanOpaque, nullptr, s.pixmanDestination, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    Finish(state, nullptr);
}

void PixmanOver(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        pixman_image_composite32(
            PIXMAN_OP_OVER, s.pixmanSource, nullptr, s.pixmanDestination, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    Finish(state, nullptr);
}

void PlainCopy(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.opaque->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanCopy");
}

void TintedCopy(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.opaque->Blit(&s.target, 0, 0, 0xF7BE, 255, Transformation_None);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanCopy");
}

void AlphaBlend(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.crop->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanOver");
}

void AlphaBlendWithOpacity(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.crop->Blit(&s.target, 0, 0, 0xFFFF, 160, Transformation_None);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanOver");
}

void Mask(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.mask->Blit(&s.target, 0, 0, 0xF800, 255, Transformation_None);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanOver");
}

void ColorFill(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.target.Fill(0x1234, 255);
        benchmark::ClobberMemory();
    }
    Finish(state, nullptr);
}

void RunLength8(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.rle8->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanOver");
}

void RunLength16(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.rle16->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
        benchmark::ClobberMemory();
    }
    Finish(state, "PixmanOver");
}

} // namespace

BENCHMARK(Memcpy);
BENCHMARK(Memset);
BENCHMARK(PixmanCopy);
BENCHMARK(PixmanOver);
BENCHMARK(PlainCopy);
BENCHMARK(TintedCopy);
BENCHMARK(AlphaBlend);
BENCHMARK(AlphaBlendWithOpacity);
BENCHMARK(Mask);
BENCHMARK(ColorFill);
BENCHMARK(RunLength8);
BENCHMARK(RunLength16);

// One pass of the blend and of pixman's OVER, each in a function of its
// own, for counting their instructions under callgrind
// (scripts/bench-callgrind.sh collects inside these two only).
[[gnu::noinline]] void CountedAlphaBlend(Scene& s)
{
    s.crop->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
}

[[gnu::noinline]] void CountedPixmanOver(Scene& s)
{
    pixman_image_composite32(
        PIXMAN_OP_OVER, s.pixmanSource, nullptr, s.pixmanDestination, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
}

void CountBlendOnce()
{
    Scene& s = TheScene();
    CountedAlphaBlend(s);
    CountedPixmanOver(s);
    std::printf("pixels %lld\n", static_cast<long long>(kPixels));
}
