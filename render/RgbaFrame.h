#pragma once

#include <cstdint>
#include <memory>

#include "render/LogicalPlanes.h"

class Bitmap;

// A frame's logical pixels (see LogicalPlanes) as 8-bit RGBA, rows top to
// bottom. Each RGB565 channel is widened by repeating its top bits,
// (c5 << 3) | (c5 >> 2) and (c6 << 2) | (c6 >> 4).
class RgbaFrame {
public:
    static constexpr int64_t kMaxPixels = LogicalPlanes::kMaxPixels;

    // False when the frame has no pixels, too many, or memory runs out;
    // GetProblem then says which.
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
