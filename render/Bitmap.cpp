#include "render/Bitmap.h"

#include "render/Rgb565.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Maps a point seen under a transformation back to untransformed logical
// coordinates of a width x height bitmap.
void UntransformPoint(int& x, int& y, int width, int height, int transformation)
{
    const int tx = x;
    const int ty = y;
    switch (transformation) {
    case Transformation_Rotate90: x = ty; y = height - 1 - tx; break;
    case Transformation_Rotate180: x = width - 1 - tx; y = height - 1 - ty; break;
    case Transformation_Rotate270: x = width - 1 - ty; y = tx; break;
    case Transformation_MirrorX: x = width - 1 - tx; break;
    case Transformation_MirrorY: y = height - 1 - ty; break;
    default: break;
    }
}

} // namespace

bool Bitmap::PlaneSizeAllowed(int pitch, int rows, int bytesPerEntry)
{
    if (pitch <= 0 || rows <= 0) {
        return false;
    }
    const int64_t bytes = int64_t(pitch) * int64_t(rows) * bytesPerEntry;
    return bytes <= MaxPlaneBytes;
}

int Bitmap::StoredIndex(int x, int y, int transformation)
{
    UntransformPoint(x, y, width, height, transformation);
    x -= hOffset;
    y -= vOffset;
    if (x < 0 || y < 0 || x >= hPitch || y >= vPitch) {
        return -1;
    }
    return x + y * hPitch;
}

void Bitmap::Clear()
{
    if (hPitch <= 0 || vPitch <= 0) {
        return;
    }
    const size_t entries = size_t(hPitch) * size_t(vPitch);
    if (colorData) {
        std::memset(colorData, 0, entries * sizeof(uint16_t));
    }
    if (alphaData) {
        std::memset(alphaData, 0, entries);
    }
}

int Bitmap::GetWidth(int transformation)
{
    return (transformation == Transformation_Rotate90 || transformation == Transformation_Rotate270)
        ? height : width;
}

int Bitmap::GetHeight(int transformation)
{
    return (transformation == Transformation_Rotate90 || transformation == Transformation_Rotate270)
        ? width : height;
}

uint16_t Bitmap::GetPixelColor(int x, int y, int transformation)
{
    const int index = StoredIndex(x, y, transformation);
    return (index < 0 || !colorData) ? 0 : colorData[index];
}

uint8_t Bitmap::GetPixelAlpha(int x, int y, int transformation)
{
    const int index = StoredIndex(x, y, transformation);
    if (index < 0) {
        return 0;
    }
    return alphaData ? alphaData[index] : 255;
}

void Bitmap::SetPixelColor(int x, int y, uint16_t color, int transformation)
{
    const int index = StoredIndex(x, y, transformation);
    if (index >= 0 && colorData) {
        colorData[index] = color;
    }
}

void Bitmap::SetPixelAlpha(int x, int y, uint8_t alpha, int transformation)
{
    const int index = StoredIndex(x, y, transformation);
    if (index >= 0 && alphaData) {
        alphaData[index] = alpha;
    }
}

void Bitmap::BlendPixel(int x, int y, uint16_t color, uint8_t alpha, int transformation)
{
    const int index = StoredIndex(x, y, transformation);
    if (index >= 0 && colorData) {
        colorData[index] = Blend565(colorData[index], color, alpha);
    }
}

void Bitmap::Line(int x1, int y1, int x2, int y2, uint16_t color, uint8_t alpha)
{
    if (alpha == 0) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 == x2) {
        if (y1 > y2) {
            std::swap(y1, y2);
        }
        for (int y = y1; y <= y2; ++y) {
            BlendPixel(x1, y, color, alpha, Transformation_None);
        }
        return;
    }
    if (y1 == y2) {
        for (int x = x1; x <= x2; ++x) {
            BlendPixel(x, y1, color, alpha, Transformation_None);
        }
        return;
    }
    // Bresenham; 45-degree lines count as x-major.
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int ady = dy < 0 ? -dy : dy;
    const int yStep = dy < 0 ? -1 : 1;
    int x = x1;
    int y = y1;
    if (ady <= dx) {
        int decision = 2 * ady - dx;
        for (; x <= x2; ++x) {
            BlendPixel(x, y, color, alpha, Transformation_None);
            if (decision > 0) {
                y += yStep;
                decision += 2 * ady - 2 * dx;
            } else {
                decision += 2 * ady;
            }
        }
    } else {
        int decision = 2 * dx - ady;
        for (int steps = 0; steps <= ady; ++steps, y += yStep) {
            BlendPixel(x, y, color, alpha, Transformation_None);
            if (decision > 0) {
                ++x;
                decision += 2 * dx - 2 * ady;
            } else {
                decision += 2 * dx;
            }
        }
    }
}

void Bitmap::Box(int x1, int y1, int x2, int y2, uint16_t color, uint8_t alpha)
{
    if (alpha == 0) {
        return;
    }
    Fill(x1, y1, x2, y1, color, alpha);
    Fill(x1, y2, x2, y2, color, alpha);
    Fill(x1, y1 + 1, x1, y2 - 1, color, alpha);
    Fill(x2, y1 + 1, x2, y2 - 1, color, alpha);
}

void Bitmap::Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation)
{
    Blit(0, 0, width - 1, height - 1, target, x, y, color, alpha, transformation);
}

void Bitmap::Copy(Bitmap* target, int x, int y, uint16_t color, int transformation)
{
    Copy(0, 0, width - 1, height - 1, target, x, y, color, transformation);
}

// Filled in with the kernels.
void Bitmap::Fill(int, int, int, int, uint16_t, uint8_t) {}
void Bitmap::Fill(uint16_t, uint8_t) {}
void Bitmap::FillAlpha(int, int, int, int, uint8_t) {}
void Bitmap::FillAlpha(uint8_t) {}
void Bitmap::Blit(int, int, int, int, Bitmap*, int, int, uint16_t, uint8_t, int) {}
void Bitmap::Copy(int, int, int, int, Bitmap*, int, int, uint16_t, int) {}
