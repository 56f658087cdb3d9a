#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"
#include "render/EncodedRuns.h"
#include "render/RunLengthEncoder.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/ByteWriter.h"

// The picture every drawing benchmark uses, at the size of the game's back
// buffer: soft-edged discs and a translucent band over a transparent
// background, coloured from a 200-entry palette so that the run-length
// classes can hold exactly the same pixels. Its alphas are those of a
// sprite layer: 40% up to 2, 40% from 253 and 20% between (Sprites), or,
// as the hardest case for the blend, every pixel between 3 and 252
// (EveryPixelBlended).
struct BenchPicture {
    static constexpr int width = 626;
    static constexpr int height = 596;
    enum Alphas { Sprites, EveryPixelBlended };

    std::vector<uint16_t> palette;
    std::vector<uint8_t> index; // per pixel
    std::vector<uint8_t> alpha; // per pixel

    explicit BenchPicture(Alphas alphas = Sprites)
        : palette(200)
        , index(size_t(width) * height)
        , alpha(size_t(width) * height)
    {
        for (int i = 0; i < 200; ++i) {
            palette[size_t(i)] =
                uint16_t(((i * 31 / 199) << 11) | ((63 - i * 63 / 199) << 5) | ((i * 7) & 31));
        }
        struct Disc {
            double x, y, r;
        };
        const Disc discs[] = {
            {120, 140, 120}, {470, 170, 104}, {300, 420, 136}, {560, 520, 88}, {60, 520, 72}};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double coverage = 0;
                for (const Disc& d : discs) {
                    const double edge = d.r + 9 - std::hypot(x - d.x, y - d.y); // soft over 18 pixels
                    coverage = std::max(coverage, std::min(1.0, std::max(0.0, edge / 18.0)));
                }
                if (coverage == 0 && y > 250 && y < 300) {
                    coverage = 0.5; // a translucent band
                }
                const size_t i = size_t(y) * width + size_t(x);
                alpha[i] = alphas == Sprites ? uint8_t(std::lround(coverage * 255))
                                             : uint8_t(3 + (x * 7 + y * 13 + (x * y) % 11) % 250);
                index[i] = uint8_t((x / 6 + y / 5) % 200);
            }
        }
    }

    uint16_t Color(size_t i) const { return palette[index[i]]; }

    // The share of pixels whose alpha is up to 2, from 253, and between.
    void Shares(double& low, double& high, double& between) const
    {
        size_t lows = 0;
        size_t highs = 0;
        for (uint8_t a : alpha) {
            lows += a <= 2;
            highs += a >= 253;
        }
        low = double(lows) / double(alpha.size());
        high = double(highs) / double(alpha.size());
        between = 1 - low - high;
    }
};

inline std::string OpaqueFile(const BenchPicture& p)
{
    std::vector<uint16_t> colors;
    for (size_t i = 0; i < p.index.size(); ++i) {
        colors.push_back(p.Color(i));
    }
    return BitmapFiles::File("QBB16BIT", 0, 0, BitmapFiles::Opaque16(p.width, p.height, colors));
}

inline std::string CropFile(const BenchPicture& p)
{
    ByteWriter f;
    f.Int32(p.width).Int32(p.height).Int32(0).Int32(0).Int32(p.width).Int32(p.height);
    for (size_t i = 0; i < p.index.size(); ++i) {
        f.UInt16(p.Color(i));
    }
    f.Text(std::string(p.alpha.begin(), p.alpha.end()));
    return BitmapFiles::File("QBB16BAC", 0, 0, f.bytes);
}

inline std::string AlphaFile(const BenchPicture& p)
{
    ByteWriter f;
    f.Int32(p.width).Int32(p.height).Text(std::string(p.alpha.begin(), p.alpha.end()));
    return BitmapFiles::File("QBBALPHA", 0, 0, f.bytes);
}

// The picture made a run-length frame by the engine's own encoder, as
// qbbtool convert makes one.
template <class RunLengthBitmap>
std::unique_ptr<RunLengthBitmap> Encoded(const BenchPicture& p)
{
    std::vector<uint16_t> colors;
    for (size_t i = 0; i < p.index.size(); ++i) {
        colors.push_back(p.Color(i));
    }
    RunLengthEncoder encoder(colors.data(), p.alpha.data(), p.width, p.height);
    EncodedRuns runs;
    if constexpr (std::is_same_v<RunLengthBitmap, Bitmap_RLE8>) {
        encoder.EncodeRLE8(false, runs);
    } else {
        encoder.EncodeRLE16(runs);
    }
    auto bitmap = std::make_unique<RunLengthBitmap>();
    bitmap->SetRuns(runs);
    return bitmap;
}
