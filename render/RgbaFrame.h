#pragma once

#include <cstdint>
#include <memory>

class Bitmap;

// A frame's logical pixels as 8-bit RGBA, rows top to bottom: what the
// frame holds, untransformed and untinted. Each RGB565 channel is widened
// by repeating its top bits, (c5 << 3) | (c5 >> 2) and (c6 << 2) | (c6 >> 4);
// alpha is the frame's own (255 for a frame without an alpha plane, 0 outside
// its stored area). A run-length frame is written as its runs decode: opaque
// pixels alpha 255, translucent ones their alpha, the rest 0. An alpha-only
// frame is white, as it draws untinted.
class RgbaFrame {
public:
    // Frames larger than this many pixels are not expanded.
    static constexpr int64_t kMaxPixels = int64_t(64) << 20;

    // False when the frame has no pixels, more than kMaxPixels, or memory
    // runs out; GetProblem then says which.
    bool Expand(Bitmap& frame);
    const char* GetProblem() const { return problem; }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const uint8_t* GetPixels() const { return pixels.get(); }

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> pixels;
    const char* problem = nullptr;
};
