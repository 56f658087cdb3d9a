// Image import speed, each against a peer measured in the same run (the
// "x peer" column of RatioReporter compares rates, so above 1 is faster):
//   GifDecode    our GIF reader, LZW decoder and cel layout against giflib
//                (DGifSlurp and the same palette expansion into cels), on the
//                same animated GIF. Goal: at least 1.0.
//   PngImport    Image and CreateBitmapStrip (decode, crop, RGB565) against a
//                bare libpng decode of the same file. Goal: at least 0.67,
//                that is at most 1.5 times the time.
// Both files are made here from the drawing benchmarks' picture, by giflib's
// and libpng's own encoders.

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "bench/BenchPicture.h"
#include "render/Bitmap.h"
#include "render/Image.h"
#include "render/ImageFormat.h"
#include "render/ImageFormat_GIF.h"
#include "render/ImageFormat_PNG.h"
#include "render/Rgb565.h"
#include "tests/support/GiflibWriter.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = BenchPicture::width;
constexpr int kHeight = BenchPicture::height;
constexpr int kGifFrames = 6;
constexpr int kTransparent = 255;

struct MemoryReader {
    const std::string* bytes;
    size_t at = 0;
};

// The picture as 8-bit RGBA, colours widened from RGB565.
std::vector<uint8_t> PictureRgba(const BenchPicture& picture)
{
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) {
        const uint16_t c = picture.Color(i);
        rgba[i * 4] = uint8_t(WidenRed565(c));
        rgba[i * 4 + 1] = uint8_t(WidenGreen565(c));
        rgba[i * 4 + 2] = uint8_t(WidenBlue565(c));
        rgba[i * 4 + 3] = picture.alpha[i];
    }
    return rgba;
}

std::string EncodePng(const BenchPicture& picture)
{
    std::vector<uint8_t> rgba = PictureRgba(picture);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png,
        &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png,
                 info,
                 kWidth,
                 kHeight,
                 8,
                 PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        rows[size_t(y)] = rgba.data() + size_t(y) * kWidth * 4;
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Frames of the whole screen, the picture's bands moving a little each
// frame, transparent where the picture is mostly uncovered.
std::string EncodeGif(const BenchPicture& picture)
{
    std::string out;
    GifFileType* gif = OpenGiflibWriter(out);
    ColorMapObject* colors = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i) {
        const uint16_t c = i < 200 ? picture.palette[size_t(i)] : 0;
        colors->Colors[i] = {uint8_t((c >> 11) << 3), uint8_t(((c >> 5) & 63) << 2), uint8_t((c & 31) << 3)};
    }
    EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, colors);
    std::vector<GifPixelType> row(kWidth);
    for (int f = 0; f < kGifFrames; ++f) {
        GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 5, kTransparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = size_t(y) * kWidth + size_t(x);
                row[size_t(x)] =
                    picture.alpha[i] < 128 ? kTransparent : GifPixelType((picture.index[i] + f * 3) % 200);
            }
            EGifPutLine(gif, row.data(), kWidth);
        }
    }
    int error = 0;
    EGifCloseFile(gif, &error);
    GifFreeMapObject(colors);
    return out;
}

struct Files {
    BenchPicture picture;
    std::string png = EncodePng(picture);
    std::string gif = EncodeGif(picture);
    StaticBuffer pngBuffer;
    StaticBuffer gifBuffer;

    Files()
    {
        pngBuffer.size = int32_t(png.size());
        pngBuffer.data = reinterpret_cast<const uint8_t*>(png.data());
        gifBuffer.size = int32_t(gif.size());
        gifBuffer.data = reinterpret_cast<const uint8_t*>(gif.data());
        ImageFormat::Register(ImageFormat_GIF::Test, ImageFormat_GIF::Create);
        ImageFormat::Register(ImageFormat_PNG::Test, ImageFormat_PNG::Create);
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

// Our decode of the GIF into a block of cels.
void DecodeGifOurs(std::vector<uint32_t>& block)
{
    Asset asset(&TheFiles().gifBuffer);
    std::unique_ptr<ImageFormat> format(ImageFormat::Create(asset));
    block.resize(size_t(format->GetWidth()) * size_t(format->GetHeight()));
    format->CopyPixels(block.data());
    asset.Close();
}

// giflib's decode of the GIF into the same block: each frame's rectangle of
// palette colours, transparent pixels left transparent black.
void DecodeGifGiflib(std::vector<uint32_t>& block)
{
    MemoryReader reader{&TheFiles().gif};
    int error = 0;
    GifFileType* gif = DGifOpen(
        &reader,
        [](GifFileType* g, GifByteType* data, int length) {
            MemoryReader* r = static_cast<MemoryReader*>(g->UserData);
            const size_t n = std::min(size_t(length), r->bytes->size() - r->at);
            std::memcpy(data, r->bytes->data() + r->at, n);
            r->at += n;
            return int(n);
        },
        &error);
    DGifSlurp(gif);
    const size_t cel = size_t(gif->SWidth) * size_t(gif->SHeight);
    block.assign(cel * size_t(gif->ImageCount), 0);
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        GraphicsControlBlock control;
        DGifSavedExtensionToGCB(gif, f, &control);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        uint32_t colors[256] = {};
        for (int i = 0; i < map->ColorCount; ++i) {
            const GifColorType& c = map->Colors[i];
            colors[i] = 0xFF000000 | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            const GifByteType* in = image.RasterBits + size_t(y) * size_t(d.Width);
            uint32_t* out =
                block.data() + cel * size_t(f) + size_t(d.Top + y) * size_t(gif->SWidth) + size_t(d.Left);
            for (int x = 0; x < d.Width; ++x) {
                if (in[x] != control.TransparentColor) {
                    out[x] = colors[in[x]];
                }
            }
        }
    }
    DGifCloseFile(gif, &error);
}

void GifDecode(benchmark::State& state)
{
    std::vector<uint32_t> ours;
    std::vector<uint32_t> theirs;
    DecodeGifOurs(ours);
    DecodeGifGiflib(theirs);
    if (ours != theirs || ours.size() != size_t(kWidth) * kHeight * kGifFrames) {
        std::fprintf(stderr, "our GIF decoder and giflib decode different pictures\n");
        std::abort();
    }
    for (auto _ : state) {
        DecodeGifOurs(ours);
        benchmark::DoNotOptimize(ours.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight * kGifFrames);
    state.SetLabel("peer=GiflibDecode");
}

void GiflibDecode(benchmark::State& state)
{
    std::vector<uint32_t> block;
    for (auto _ : state) {
        DecodeGifGiflib(block);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight * kGifFrames);
}

void PngImport(benchmark::State& state)
{
    for (auto _ : state) {
        Asset asset(&TheFiles().pngBuffer);
        Image image(1, Transformation_None, asset);
        BitmapStrip* strip = CreateBitmapStrip(image);
        benchmark::DoNotOptimize(strip->Get(0)->GetColorData());
        delete strip->Get(0);
        delete strip;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
    state.SetLabel("peer=LibpngDecode");
}

// libpng alone: the file's 8-bit RGBA rows, as stored, into a new block,
// as any decode into a new picture does.
void LibpngDecode(benchmark::State& state)
{
    std::vector<png_bytep> rows(kHeight);
    for (auto _ : state) {
        MemoryReader reader{&TheFiles().png};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t length) {
            MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(p));
            std::memcpy(data, r->bytes->data() + r->at, length);
            r->at += length;
        });
        png_read_info(png, info);
        uint8_t* rgba = static_cast<uint8_t*>(std::malloc(png_get_rowbytes(png, info) * kHeight));
        for (int y = 0; y < kHeight; ++y) {
            rows[size_t(y)] = rgba + size_t(y) * kWidth * 4;
        }
        png_read_image(png, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(rgba);
        std::free(rgba);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

} // namespace

BENCHMARK(GiflibDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(GifDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(PngImport)->Unit(benchmark::kMillisecond);
