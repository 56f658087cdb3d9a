#pragma once

#include <cstdint>
#include <memory>

class Bitmap;
class Bitmap_16bitAlpha;

// A frame's logical pixels as RGB565 colours and 8-bit alphas, rows top to
// bottom: what the frame holds, untransformed and untinted, with alpha 255
// for a frame without an alpha plane and colour and alpha 0 wherever it
// stores nothing. A run-length frame gives what its runs decode to (opaque
// pixels alpha 255, translucent ones their alpha); an alpha-only frame is
// white, as it draws untinted.
class LogicalPlanes {
public:
    LogicalPlanes();
    ~LogicalPlanes();

    // Frames larger than this many pixels are not expanded.
    static constexpr int64_t kMaxPixels = int64_t(64) << 20;

    // False when the frame has no pixels, more than kMaxPixels, or memory
    // runs out; GetProblem then says which.
    bool Expand(Bitmap& frame);
    // The planes as seen under a transformation (0 to 5); false when
    // memory runs out.
    bool Transform(int transformation);

    const char* GetProblem() const { return problem; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // width x height each, after a successful Expand.
    const uint16_t* GetColors() const;
    const uint8_t* GetAlphas() const;

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<Bitmap_16bitAlpha> planes;
    const char* problem = nullptr;
};
