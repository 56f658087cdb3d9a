#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// Runs of one row: the longest stretches of equal kind, up to 127 pixels.
inline std::string Rle8File(const BenchPicture& p)
{
    std::string opaque;
    std::string translucent;
    for (int y = 0; y < p.height; ++y) {
        const size_t row = size_t(y) * p.width;
        for (int x = 0; x < p.width;) {
            // Opaque stream: a repeat of one index where it repeats, else a
            // literal; index 255 where the pixel is not opaque.
            auto opaqueIndex = [&](int at) {
                return p.alpha[row + size_t(at)] == 255 ? p.index[row + size_t(at)] : 255;
            };
            int n = 1;
            while (x + n < p.width && n < 127 && opaqueIndex(x + n) == opaqueIndex(x)) {
                ++n;
            }
            if (n >= 3) {
                opaque += char(n);
                opaque += char(opaqueIndex(x));
            } else {
                n = 1;
                while (x + n < p.width && n < 127 &&
                       !(x + n + 2 < p.width && opaqueIndex(x + n) == opaqueIndex(x + n + 1) &&
                         opaqueIndex(x + n) == opaqueIndex(x + n + 2))) {
                    ++n;
                }
                opaque += char(128 + n);
                for (int i = 0; i < n; ++i) {
                    opaque += char(opaqueIndex(x + i));
                }
            }
            x += n;
        }
        for (int x = 0; x < p.width;) {
            auto partial = [&](int at) {
                return p.alpha[row + size_t(at)] != 255 && p.alpha[row + size_t(at)] != 0;
            };
            int n = 1;
            while (x + n < p.width && n < 127 && partial(x + n) == partial(x)) {
                ++n;
            }
            if (!partial(x)) {
                translucent += char(n);
                translucent += char(0);
                translucent += char(0);
            } else {
                translucent += char(128 + n);
                for (int i = 0; i < n; ++i) {
                    translucent += char(p.alpha[row + size_t(x + i)]);
                    translucent += char(p.index[row + size_t(x + i)]);
                }
            }
            x += n;
        }
    }
    ByteWriter f;
    f.UInt16(p.width).UInt16(p.height).UInt16(p.width).UInt16(p.height);
    f.Byte(uint8_t(p.palette.size()));
    for (uint16_t c : p.palette) {
        f.UInt16(c);
    }
    f.Byte(1).Int32(int32_t(opaque.size())).Text(opaque).Int32(int32_t(translucent.size())).Text(translucent);
    f.UInt16(0).UInt16(0);
    return BitmapFiles::File("QBBRLE8B", 0, 1, f.bytes);
}

// Records of skipped and literal pixels: opaque pixels in one stream,
// partly covered ones in the other.
inline std::string Rle16File(const BenchPicture& p)
{
    auto encode = [&](bool opaque) {
        ByteWriter s;
        const size_t total = p.index.size();
        size_t at = 0;
        size_t skipFrom = 0;
        auto wanted = [&](size_t i) {
            return opaque ? p.alpha[i] == 255 : (p.alpha[i] != 0 && p.alpha[i] != 255);
        };
        while (at < total) {
            if (!wanted(at)) {
                ++at;
                continue;
            }
            // A skip crosses at most one row end: split longer ones.
            while (at - skipFrom > size_t(p.width)) {
                s.UInt16(uint16_t(p.width)).UInt16(0);
                skipFrom += size_t(p.width);
            }
            size_t n = 0;
            while (at + n < total && n < 65535 && wanted(at + n)) {
                ++n;
            }
            s.UInt16(uint16_t(at - skipFrom)).UInt16(uint16_t(n));
            for (size_t i = at; i < at + n; ++i) {
                s.UInt16(p.Color(i));
                if (!opaque) {
                    s.Byte(p.alpha[i]);
                }
            }
            at += n;
            skipFrom = at;
        }
        return s.bytes;
    };
    const std::string opaque = encode(true);
    const std::string translucent = encode(false);
    ByteWriter f;
    f.Int32(p.width).Int32(p.height).Int32(p.width).Int32(p.height);
    f.Int32(int32_t(opaque.size())).Text(opaque).Int32(int32_t(translucent.size())).Text(translucent);
    f.Int32(0).Int32(0);
    return BitmapFiles::File("QBBRLE16", 0, 0, f.bytes);
}
