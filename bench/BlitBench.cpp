// Drawing speed on the back buffer (626 x 596, RGB565): the memory anchors
// (memcpy and memset of one frame, memcpy of a 32-bit frame), pixman as the
// peer anchor for the copy and the alpha blend, and the engine's kernels,
// each once per kernel path the processor runs ("AlphaBlend/avx2").
// RatioReporter prints each rate against memcpy and against the peer named
// in the label, and checks the goals set below.

#include "bench/BenchPicture.h"
#include "bench/RatioReporter.h"
#include "render/Bitmap_16bit.h"
#include "render/Bitmap_16bitAlphaCrop.h"
#include "render/Bitmap_Alpha.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"
#include "render/BlitKernels.h"
#include "render/Rgb565.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = BenchPicture::width;
constexpr int kHeight = BenchPicture::height;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

// pixman's view of a picture: premultiplied a8r8g8b8.
std::vector<uint32_t> Premultiplied(const BenchPicture& picture)
{
    std::vector<uint32_t> argb(static_cast<size_t>(kPixels));
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint16_t c = picture.Color(i);
        const uint32_t a = picture.alpha[i];
        const uint32_t r = WidenRed565(c) * a / 255;
        const uint32_t g = WidenGreen565(c) * a / 255;
        const uint32_t b = WidenBlue565(c) * a / 255;
        argb[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return argb;
}

struct Scene {
    BenchPicture picture;
    BenchPicture everyPixel{BenchPicture::EveryPixelBlended};
    std::unique_ptr<Bitmap_16bit> opaque = BitmapFiles::Loaded<Bitmap_16bit>(OpaqueFile(picture));
    std::unique_ptr<Bitmap_16bitAlphaCrop> crop =
        BitmapFiles::Loaded<Bitmap_16bitAlphaCrop>(CropFile(picture));
    std::unique_ptr<Bitmap_16bitAlphaCrop> cropEveryPixel =
        BitmapFiles::Loaded<Bitmap_16bitAlphaCrop>(CropFile(everyPixel));
    std::unique_ptr<Bitmap_Alpha> mask = BitmapFiles::Loaded<Bitmap_Alpha>(AlphaFile(picture));
    std::unique_ptr<Bitmap_RLE8> rle8 = Encoded<Bitmap_RLE8>(picture);
    std::unique_ptr<Bitmap_RLE16> rle16 = Encoded<Bitmap_RLE16>(picture);
    Bitmap_16bit target{kWidth, kHeight};
    std::vector<uint32_t> wideTarget = std::vector<uint32_t>(size_t(kPixels));
    std::vector<uint32_t> wideSource = std::vector<uint32_t>(size_t(kPixels));

    std::vector<uint32_t> argb = Premultiplied(picture);
    std::vector<uint32_t> argbEveryPixel = Premultiplied(everyPixel);
    std::vector<uint16_t> pixmanTarget = std::vector<uint16_t>(size_t(kPixels));
    pixman_image_t* pixmanSource = nullptr;
    pixman_image_t* pixmanSourceEveryPixel = nullptr;
    pixman_image_t* pixmanOpaque = nullptr;
    pixman_image_t* pixmanDestination = nullptr;

    Scene()
    {
        pixmanSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, argb.data(), kWidth * 4);
        pixmanSourceEveryPixel =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, argbEveryPixel.data(), kWidth * 4);
        pixmanOpaque = pixman_image_create_bits(
            PIXMAN_r5g6b5, kWidth, kHeight, reinterpret_cast<uint32_t*>(opaque->GetColorData()), kWidth * 2);
        pixmanDestination = pixman_image_create_bits(
            PIXMAN_r5g6b5, kWidth, kHeight, reinterpret_cast<uint32_t*>(pixmanTarget.data()), kWidth * 2);
        CheckSamePicture();
        double low = 0;
        double high = 0;
        double between = 0;
        picture.Shares(low, high, between);
        std::printf("picture: %.1f%% of alphas up to 2, %.1f%% from 253, %.1f%% between\n",
                    low * 100,
                    high * 100,
                    between * 100);
    }

    ~Scene()
    {
        pixman_image_unref(pixmanSource);
        pixman_image_unref(pixmanSourceEveryPixel);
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

// The anchor of the screen's conversions: a frame of 32-bit pixels.
void Memcpy32(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.wideTarget.data(), s.wideSource.data(), size_t(kPixels) * 4);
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

void PixmanOverEveryPixel(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER,
                                 s.pixmanSourceEveryPixel,
                                 nullptr,
                                 s.pixmanDestination,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 kWidth,
                                 kHeight);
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

void ColorFill(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.target.Fill(0x1234, 255);
        benchmark::ClobberMemory();
    }
    Finish(state, nullptr);
}

// One drawing call repeated on one kernel path, against a peer.
template <void (*Draw)(Scene&)>
void OnPath(benchmark::State& state, BlitPath path, const char* peer)
{
    Scene& s = TheScene();
    SetBlitPath(path);
    for (auto _ : state) {
        Draw(s);
        benchmark::ClobberMemory();
    }
    Finish(state, peer);
}

void DrawTintedCopy(Scene& s)
{
    s.opaque->Blit(&s.target, 0, 0, 0xF7BE, 255, Transformation_None);
}

void DrawAlphaBlend(Scene& s)
{
    s.crop->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
}

void DrawAlphaBlendEveryPixel(Scene& s)
{
    s.cropEveryPixel->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
}

void DrawTintedAlphaBlend(Scene& s)
{
    s.crop->Blit(&s.target, 0, 0, 0xF7BE, 255, Transformation_None);
}

void DrawAlphaBlendWithOpacity(Scene& s)
{
    s.crop->Blit(&s.target, 0, 0, 0xFFFF, 160, Transformation_None);
}

void DrawMask(Scene& s)
{
    s.mask->Blit(&s.target, 0, 0, 0xF800, 255, Transformation_None);
}

void DrawColorBlendFill(Scene& s)
{
    s.target.Fill(0x1234, 160);
}

void DrawRunLength8(Scene& s)
{
    s.rle8->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
}

void DrawRunLength16(Scene& s)
{
    s.rle16->Blit(&s.target, 0, 0, 0xFFFF, 255, Transformation_None);
}

// The screen's conversions of a whole frame, row by row as it presents it.
void DrawExpandRows(Scene& s)
{
    const uint16_t* source = s.opaque->GetColorData();
    for (int y = 0; y < kHeight; ++y) {
        ExpandRow565(s.wideTarget.data() + size_t(y) * kWidth, source + size_t(y) * kWidth, kWidth, 0xFFFF);
    }
}

void DrawWidenRows(Scene& s)
{
    const uint16_t* source = s.opaque->GetColorData();
    for (int y = 0; y < kHeight; ++y) {
        WidenRow565(s.wideTarget.data() + size_t(y) * kWidth, source + size_t(y) * kWidth, kWidth, 0xFFFF);
    }
}

struct PathBenchmark {
    const char* name;
    void (*run)(benchmark::State&, BlitPath, const char*);
    const char* peer;
};

const PathBenchmark pathBenchmarks[] = {
    {"TintedCopy", &OnPath<DrawTintedCopy>, "PixmanCopy"},
    {"AlphaBlend", &OnPath<DrawAlphaBlend>, "PixmanOver"},
    {"AlphaBlendEveryPixel", &OnPath<DrawAlphaBlendEveryPixel>, "PixmanOverEveryPixel"},
    {"TintedAlphaBlend", &OnPath<DrawTintedAlphaBlend>, "PixmanOver"},
    {"AlphaBlendWithOpacity", &OnPath<DrawAlphaBlendWithOpacity>, "PixmanOver"},
    {"Mask", &OnPath<DrawMask>, "PixmanOver"},
    {"ColorBlendFill", &OnPath<DrawColorBlendFill>, nullptr},
    {"RunLength8", &OnPath<DrawRunLength8>, "PixmanOver"},
    {"RunLength16", &OnPath<DrawRunLength16>, "PixmanOver"},
    {"ExpandRows", &OnPath<DrawExpandRows>, nullptr},
    {"WidenRows", &OnPath<DrawWidenRows>, nullptr},
};

// The goals of each instruction set: the blend against pixman's OVER of
// the same picture, the tinted blend and the blend with opacity against
// the plain blend's time, the run-length picture against the crop bitmap
// it draws the same as, the conversions against memcpy of the 32-bit frame.
struct PathGoals {
    BlitPath path;
    double sprites;
    double everyPixel;
};
const PathGoals pathGoals[] = {{BlitPath_SSE2, 6, 2.5}, {BlitPath_AVX2, 8, 5}, {BlitPath_AVX512, 10, 6}};

std::string OnPathName(const char* name, BlitPath path)
{
    return std::string(name) + "/" + GetBlitPathName(path);
}

int RegisterPathBenchmarks()
{
    for (const PathBenchmark& b : pathBenchmarks) {
        for (int path = 0; path < BlitPath_Count; ++path) {
            if (GetBlitKernelTable(BlitPath(path))) {
                benchmark::RegisterBenchmark(
                    OnPathName(b.name, BlitPath(path)).c_str(), b.run, BlitPath(path), b.peer);
            }
        }
    }
    for (const PathGoals& g : pathGoals) {
        RatioReporter::AddGoal(OnPathName("AlphaBlend", g.path), "PixmanOver", g.sprites);
        RatioReporter::AddGoal(
            OnPathName("AlphaBlendEveryPixel", g.path), "PixmanOverEveryPixel", g.everyPixel);
        RatioReporter::AddGoal(
            OnPathName("TintedAlphaBlend", g.path), OnPathName("AlphaBlend", g.path), 1 / 1.3);
        RatioReporter::AddGoal(
            OnPathName("AlphaBlendWithOpacity", g.path), OnPathName("AlphaBlend", g.path), 1 / 1.3);
        RatioReporter::AddGoal(OnPathName("RunLength8", g.path), OnPathName("AlphaBlend", g.path), 1);
        RatioReporter::AddGoal(OnPathName("ExpandRows", g.path), "Memcpy32", 0.25);
        RatioReporter::AddGoal(OnPathName("WidenRows", g.path), "Memcpy32", 0.25);
    }
    return 0;
}

} // namespace

BENCHMARK(Memcpy);
BENCHMARK(Memcpy32);
BENCHMARK(Memset);
BENCHMARK(PixmanCopy);
BENCHMARK(PixmanOver);
BENCHMARK(PixmanOverEveryPixel);
BENCHMARK(PlainCopy);
BENCHMARK(ColorFill);
[[maybe_unused]] static const int pathBenchmarksRegistered = RegisterPathBenchmarks();

// One pass of each counted drawing, each in a function of its own, for
// counting their instructions under callgrind (scripts/bench-callgrind.sh
// collects inside these functions only), on the path QUIBB_BLIT_PATH names.
[[gnu::noinline]] void CountedSpritesBlend(Scene& s)
{
    DrawAlphaBlend(s);
}

[[gnu::noinline]] void CountedTintedBlend(Scene& s)
{
    DrawTintedAlphaBlend(s);
}

[[gnu::noinline]] void CountedOpacityBlend(Scene& s)
{
    DrawAlphaBlendWithOpacity(s);
}

[[gnu::noinline]] void CountedEveryPixelBlend(Scene& s)
{
    DrawAlphaBlendEveryPixel(s);
}

[[gnu::noinline]] void CountedRunLength8(Scene& s)
{
    DrawRunLength8(s);
}

[[gnu::noinline]] void CountedRunLength16(Scene& s)
{
    DrawRunLength16(s);
}

[[gnu::noinline]] void CountedWidenRows(Scene& s)
{
    DrawWidenRows(s);
}

[[gnu::noinline]] void CountedPixmanSprites(Scene& s)
{
    pixman_image_composite32(
        PIXMAN_OP_OVER, s.pixmanSource, nullptr, s.pixmanDestination, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
}

[[gnu::noinline]] void CountedPixmanEveryPixel(Scene& s)
{
    pixman_image_composite32(PIXMAN_OP_OVER,
                             s.pixmanSourceEveryPixel,
                             nullptr,
                             s.pixmanDestination,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             kWidth,
                             kHeight);
}

void CountBlendOnce()
{
    Scene& s = TheScene();
    CountedSpritesBlend(s);
    CountedTintedBlend(s);
    CountedOpacityBlend(s);
    CountedEveryPixelBlend(s);
    CountedRunLength8(s);
    CountedRunLength16(s);
    CountedWidenRows(s);
    CountedPixmanSprites(s);
    CountedPixmanEveryPixel(s);
    std::printf("pixels %lld\n", static_cast<long long>(kPixels));
    std::printf("path %s\n", GetBlitPathName(GetBlitPath()));
}
