#pragma once

#include <algorithm>
#include <cstdint>

#include "render/Bitmap.h"
#include "tests/support/PlaneBitmap.h"

// Per-pixel references for Blit and Copy, written from the rules rather
// than from the kernels: every target pixel asks which source pixel, if
// any, lands on it and applies the rule of that pixel alone.
namespace ReferenceDrawing {

inline uint16_t Blend(uint16_t d, uint16_t s, int a)
{
    if (a <= 2) {
        return d;
    }
    if (a >= 253) {
        return s;
    }
    const int r = ((d >> 11) * (255 - a) + (s >> 11) * a) >> 8;
    const int g = (((d >> 5) & 63) * (255 - a) + ((s >> 5) & 63) * a) >> 8;
    const int b = ((d & 31) * (255 - a) + (s & 31) * a) >> 8;
    return uint16_t(r << 11 | g << 5 | b);
}

inline uint16_t Modulate(uint16_t s, uint16_t c)
{
    const int r = (s >> 11) * (c >> 11) / 32;
    const int g = ((s >> 5) & 63) * ((c >> 5) & 63) / 64;
    const int b = (s & 31) * (c & 31) / 32;
    return uint16_t(r << 11 | g << 5 | b);
}

// The stored entry of the source seen at transformed (sx, sy), or -1.
inline long SourceEntry(PlaneBitmap& source, int sx, int sy, int t)
{
    const int w = source.GetWidth(Transformation_None);
    const int h = source.GetHeight(Transformation_None);
    if (sx < 0 || sy < 0 || sx >= source.GetWidth(t) || sy >= source.GetHeight(t)) {
        return -1;
    }
    int x = sx;
    int y = sy;
    switch (t) {
    case 1:
        x = sy;
        y = h - 1 - sx;
        break;
    case 2:
        x = w - 1 - sx;
        y = h - 1 - sy;
        break;
    case 3:
        x = w - 1 - sy;
        y = sx;
        break;
    case 4: x = w - 1 - sx; break;
    case 5: y = h - 1 - sy; break;
    default: break;
    }
    x -= source.GetHOffset();
    y -= source.GetVOffset();
    if (x < 0 || y < 0 || x >= source.GetHPitch() || y >= source.GetVPitch()) {
        return -1;
    }
    return long(x) + long(y) * source.GetHPitch();
}

// Calls draw(sourceEntry, targetEntry) for every target pixel the region
// (x1, y1)-(x2, y2) drawn at (x, y) covers.
template <class Draw>
void ForEachCoveredPixel(PlaneBitmap& source, int x1, int y1, int x2, int y2, PlaneBitmap& target, int x,
                         int y, int t, Draw draw)
{
    for (int ty = 0; ty < target.GetVPitch(); ++ty) {
        for (int tx = 0; tx < target.GetHPitch(); ++tx) {
            const int rx = tx + target.GetHOffset() - x;
            const int ry = ty + target.GetVOffset() - y;
            if (rx < 0 || ry < 0 || rx > x2 - x1 || ry > y2 - y1) {
                continue;
            }
            const long s = SourceEntry(source, x1 + rx, y1 + ry, t);
            if (s >= 0) {
                draw(size_t(s), size_t(tx) + size_t(ty) * size_t(target.GetHPitch()));
            }
        }
    }
}

inline void Blit(PlaneBitmap& source, int x1, int y1, int x2, int y2, PlaneBitmap& target, int x, int y,
                 uint16_t color, uint8_t alpha, int t)
{
    if (alpha == 0) {
        return;
    }
    const bool opaque = alpha == 255;
    ForEachCoveredPixel(source, x1, y1, x2, y2, target, x, y, t, [&](size_t s, size_t d) {
        const bool hasColor = !source.colors.empty();
        const bool hasAlpha = !source.alphas.empty();
        const int sourceAlpha = hasAlpha ? source.alphas[s] : 255;
        const int scaled = opaque ? sourceAlpha : (sourceAlpha * alpha) >> 8;
        if (!target.colors.empty()) {
            uint16_t drawn = color;
            if (hasColor) {
                drawn = color == 0xFFFF ? source.colors[s] : Modulate(source.colors[s], color);
            }
            const int weight = hasAlpha ? scaled : alpha;
            target.colors[d] = Blend(target.colors[d], drawn, weight);
        }
        if (!target.alphas.empty()) {
            const int raised = hasAlpha ? scaled : alpha;
            target.alphas[d] = uint8_t(std::max(int(target.alphas[d]), raised));
        }
    });
}

inline void Copy(PlaneBitmap& source, int x1, int y1, int x2, int y2, PlaneBitmap& target, int x, int y,
                 uint16_t color, int t)
{
    ForEachCoveredPixel(source, x1, y1, x2, y2, target, x, y, t, [&](size_t s, size_t d) {
        if (!target.colors.empty()) {
            if (source.colors.empty()) {
                target.colors[d] = color;
            } else {
                target.colors[d] = color == 0xFFFF ? source.colors[s] : Modulate(source.colors[s], color);
            }
        }
        if (!target.alphas.empty()) {
            target.alphas[d] = source.alphas.empty() ? 255 : source.alphas[s];
        }
    });
}

} // namespace ReferenceDrawing
