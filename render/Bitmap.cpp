#include "render/Bitmap.h"

#include "render/BlitContext.h"
#include "render/BlitKernels.h"
#include "render/Rgb565.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Unknown transformations draw as stored, as the point mapping does.
int ValidTransformation(int transformation)
{
    return (transformation >= 0 && transformation < Transformation_Count) ? transformation
                                                                          : Transformation_None;
}

} // namespace

bool Bitmap::PlaneSizeAllowed(int pitch, int rows, int bytesPerEntry)
{
    // Divided rather than multiplied, so that no size can overflow the test.
    return pitch > 0 && rows > 0 && int64_t(rows) <= kMaxPlaneBytes / bytesPerEntry / pitch;
}

bool Bitmap::AcceptStoredSize(int bytesPerEntry)
{
    if (hPitch < 0 || vPitch < 0 ||
        (hPitch > 0 && vPitch > 0 && !PlaneSizeAllowed(hPitch, vPitch, bytesPerEntry))) {
        width = height = hPitch = vPitch = hOffset = vOffset = 0;
        return false;
    }
    return hPitch > 0 && vPitch > 0;
}

void Bitmap::AllocatePlanes(bool withColor, bool withAlpha)
{
    // calloc rather than new[]: a large plane of a cut file costs nothing
    // until it is drawn, since fresh pages are zero already.
    const size_t entries = size_t(hPitch) * size_t(vPitch);
    if (withColor) {
        colorData = static_cast<uint16_t*>(std::calloc(entries, sizeof(uint16_t)));
    }
    if (withAlpha) {
        alphaData = static_cast<uint8_t*>(std::calloc(entries, sizeof(uint8_t)));
    }
    if ((withColor && !colorData) || (withAlpha && !alphaData)) {
        FreePlanes();
        width = height = hPitch = vPitch = hOffset = vOffset = 0;
    }
}

void Bitmap::FreePlanes()
{
    std::free(colorData);
    std::free(alphaData);
    colorData = nullptr;
    alphaData = nullptr;
}

int64_t Bitmap::StoredIndex(int x, int y, int transformation)
{
    int64_t ux = x;
    int64_t uy = y;
    // 64-bit, so that no coordinate a caller passes can overflow.
    UntransformPoint<int64_t>(ux, uy, width, height, transformation);
    ux -= hOffset;
    uy -= vOffset;
    if (ux < 0 || uy < 0 || ux >= hPitch || uy >= vPitch) {
        return -1;
    }
    return ux + uy * hPitch;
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
    return SwapsSides(transformation) ? height : width;
}

int Bitmap::GetHeight(int transformation)
{
    return SwapsSides(transformation) ? width : height;
}

uint16_t Bitmap::GetPixelColor(int x, int y, int transformation)
{
    const int64_t index = StoredIndex(x, y, transformation);
    return (index < 0 || !colorData) ? 0 : colorData[index];
}

uint8_t Bitmap::GetPixelAlpha(int x, int y, int transformation)
{
    const int64_t index = StoredIndex(x, y, transformation);
    if (index < 0) {
        return 0;
    }
    return alphaData ? alphaData[index] : 255;
}

void Bitmap::SetPixelColor(int x, int y, uint16_t color, int transformation)
{
    const int64_t index = StoredIndex(x, y, transformation);
    if (index >= 0 && colorData) {
        colorData[index] = color;
    }
}

void Bitmap::SetPixelAlpha(int x, int y, uint8_t alpha, int transformation)
{
    const int64_t index = StoredIndex(x, y, transformation);
    if (index >= 0 && alphaData) {
        alphaData[index] = alpha;
    }
}

void Bitmap::BlendPixel(int x, int y, uint16_t color, uint8_t alpha, int transformation)
{
    const int64_t index = StoredIndex(x, y, transformation);
    if (index >= 0 && colorData) {
        colorData[index] = Blend565(colorData[index], color, alpha);
    }
}

namespace {

// The minor-axis steps Bresenham's walk has taken before major step k of a
// line whose extents are major > 0 and 0 <= minor <= major, and its decision
// value there. The walk starts at 2 minor - major, and after each step
// either steps and adds 2 minor - 2 major or adds 2 minor; that keeps the
// value in (2 minor - 2 major, 2 minor], so that after k steps with m of
// them minor ones it is 2 minor (k + 1) - major - 2 major m, which fixes m
// as ceil((2 minor k - major) / (2 major)). With minor k = q major + r that
// is q, plus one when 2 r > major. Every product fits: both extents and k
// are below 2^32.
void BresenhamStateAt(int64_t k, int64_t major, int64_t minor, int64_t& steps, int64_t& decision)
{
    const uint64_t product = uint64_t(minor) * uint64_t(k);
    const int64_t q = int64_t(product / uint64_t(major));
    const int64_t r = int64_t(product % uint64_t(major));
    const bool up = 2 * r > major;
    steps = q + (up ? 1 : 0);
    decision = 2 * r + 2 * minor - major - (up ? 2 * major : 0);
}

} // namespace

void Bitmap::Line(int x1, int y1, int x2, int y2, uint16_t color, uint8_t alpha)
{
    if (alpha == 0) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Only the stored area can change, so the walk is cut to it first: an
    // end point far outside (INT_MAX, say) costs nothing, and the pixels
    // drawn are those of the whole line.
    const int64_t left = hOffset;
    const int64_t top = vOffset;
    const int64_t right = int64_t(hOffset) + hPitch - 1;
    const int64_t bottom = int64_t(vOffset) + vPitch - 1;
    if (right < left || bottom < top) {
        return;
    }
    if (x1 == x2) {
        if (y1 > y2) {
            std::swap(y1, y2);
        }
        for (int64_t y = std::max<int64_t>(y1, top); y <= std::min<int64_t>(y2, bottom); ++y) {
            BlendPixel(x1, int(y), color, alpha, Transformation_None);
        }
        return;
    }
    if (y1 == y2) {
        for (int64_t x = std::max<int64_t>(x1, left); x <= std::min<int64_t>(x2, right); ++x) {
            BlendPixel(int(x), y1, color, alpha, Transformation_None);
        }
        return;
    }
    // Bresenham; 45-degree lines count as x-major. The major axis is walked
    // only where it crosses the stored area, from the state the whole walk
    // would have there.
    const int64_t dx = int64_t(x2) - x1;
    const int64_t dy = int64_t(y2) - y1;
    const int64_t ady = dy < 0 ? -dy : dy;
    const int64_t yStep = dy < 0 ? -1 : 1;
    int64_t steps;
    int64_t decision;
    if (ady <= dx) {
        const int64_t first = std::max<int64_t>(0, left - x1);
        const int64_t last = std::min<int64_t>(dx, right - x1);
        if (first > last) {
            return;
        }
        BresenhamStateAt(first, dx, ady, steps, decision);
        int64_t y = y1 + yStep * steps;
        for (int64_t x = x1 + first; x <= x1 + last; ++x) {
            if (y >= top && y <= bottom) {
                BlendPixel(int(x), int(y), color, alpha, Transformation_None);
            }
            if (decision > 0) {
                y += yStep;
                decision += 2 * ady - 2 * dx;
            } else {
                decision += 2 * ady;
            }
        }
    } else {
        // The steps along y, counted from y1 in the line's direction.
        const int64_t near = yStep > 0 ? top - y1 : y1 - bottom;
        const int64_t far = yStep > 0 ? bottom - y1 : y1 - top;
        const int64_t first = std::max<int64_t>(0, near);
        const int64_t last = std::min<int64_t>(ady, far);
        if (first > last) {
            return;
        }
        BresenhamStateAt(first, ady, dx, steps, decision);
        int64_t x = x1 + steps;
        for (int64_t k = first; k <= last; ++k) {
            if (x >= left && x <= right) {
                BlendPixel(int(x), int(y1 + yStep * k), color, alpha, Transformation_None);
            }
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
    // The sides run between the two rows; with fewer than two rows apart
    // there is nothing between them, and y1 + 1 or y2 - 1 could overflow.
    if (int64_t(y2) - y1 >= 2) {
        Fill(x1, y1 + 1, x1, y2 - 1, color, alpha);
        Fill(x2, y1 + 1, x2, y2 - 1, color, alpha);
    }
}

void Bitmap::Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation)
{
    Blit(0, 0, width - 1, height - 1, target, x, y, color, alpha, transformation);
}

void Bitmap::Copy(Bitmap* target, int x, int y, uint16_t color, int transformation)
{
    Copy(0, 0, width - 1, height - 1, target, x, y, color, transformation);
}

void Bitmap::Fill(int x1, int y1, int x2, int y2, uint16_t color, uint8_t alpha)
{
    BlitContext context;
    if (alpha == 0 || !ClampToStoredArea(x1, y1, x2, y2, context)) {
        return;
    }
    context.color = color;
    context.alpha = alpha;
    context.targetColor = colorData;
    context.targetAlpha = alphaData;
    RunFillKernels(context);
}

void Bitmap::Fill(uint16_t color, uint8_t alpha)
{
    BlitContext context;
    if (!ClampToStoredArea(hOffset, vOffset, hOffset + hPitch - 1, vOffset + vPitch - 1, context)) {
        return;
    }
    context.color = color;
    context.alpha = alpha;
    context.targetColor = colorData;
    context.targetAlpha = alphaData;
    RunFillKernels(context);
}

void Bitmap::FillAlpha(int x1, int y1, int x2, int y2, uint8_t alpha)
{
    BlitContext context;
    if (!alphaData || !ClampToStoredArea(x1, y1, x2, y2, context)) {
        return;
    }
    context.alpha = alpha;
    context.targetAlpha = alphaData;
    RunFillAlphaKernels(context);
}

void Bitmap::FillAlpha(uint8_t alpha)
{
    FillAlpha(hOffset, vOffset, hOffset + hPitch - 1, vOffset + vPitch - 1, alpha);
}

void Bitmap::Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color, uint8_t alpha,
                  int transformation)
{
    BlitContext context;
    if (alpha == 0 || !target || !ClipRegion(x1, y1, x2, y2, *target, x, y, transformation, context)) {
        return;
    }
    context.color = color;
    context.alpha = alpha;
    context.sourceColor = colorData;
    context.sourceAlpha = alphaData;
    context.targetColor = target->GetColorData();
    context.targetAlpha = target->GetAlphaData();
    RunBlitKernels(context, ValidTransformation(transformation));
}

void Bitmap::Copy(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color,
                  int transformation)
{
    BlitContext context;
    if (!target || !ClipRegion(x1, y1, x2, y2, *target, x, y, transformation, context)) {
        return;
    }
    context.color = color;
    context.alpha = 255;
    context.sourceColor = colorData;
    context.sourceAlpha = alphaData;
    context.targetColor = target->GetColorData();
    context.targetAlpha = target->GetAlphaData();
    RunCopyKernels(context, ValidTransformation(transformation));
}

bool Bitmap::ClampToStoredArea(int x1, int y1, int x2, int y2, BlitContext& context)
{
    // 64-bit, so that no coordinate a caller passes can overflow.
    int64_t left = int64_t(x1) - hOffset;
    int64_t top = int64_t(y1) - vOffset;
    int64_t right = int64_t(x2) - hOffset;
    int64_t bottom = int64_t(y2) - vOffset;
    if (left < 0) {
        left = 0;
    }
    if (top < 0) {
        top = 0;
    }
    if (right > hPitch - 1) {
        right = hPitch - 1;
    }
    if (bottom > vPitch - 1) {
        bottom = vPitch - 1;
    }
    if (right < left || bottom < top) {
        return false;
    }
    context.targetPitch = hPitch;
    context.targetX = int(left);
    context.targetY = int(top);
    context.width = int(right - left + 1);
    context.height = int(bottom - top + 1);
    return true;
}

bool Bitmap::ClipRegion(int x1, int y1, int x2, int y2, Bitmap& target, int x, int y, int transformation,
                        BlitContext& context)
{
    const int t = ValidTransformation(transformation);
    const bool turned = SwapsSides(t);
    const int64_t seenWidth = turned ? height : width;
    const int64_t seenHeight = turned ? width : height;

    // The stored area as seen under the transformation. Cutting the region
    // to it first is what lets a cropped bitmap draw like its full image,
    // and keeps every read inside the planes whatever the transformation.
    int64_t storedX = hOffset;
    int64_t storedY = vOffset;
    const int64_t mirroredX = int64_t(width) - hOffset - hPitch;
    const int64_t mirroredY = int64_t(height) - vOffset - vPitch;
    switch (t) {
    case Transformation_Rotate90:
        storedX = mirroredY;
        storedY = hOffset;
        break;
    case Transformation_Rotate180:
        storedX = mirroredX;
        storedY = mirroredY;
        break;
    case Transformation_Rotate270:
        storedX = vOffset;
        storedY = mirroredX;
        break;
    case Transformation_MirrorX: storedX = mirroredX; break;
    case Transformation_MirrorY: storedY = mirroredY; break;
    default: break;
    }
    const int64_t storedWidth = turned ? vPitch : hPitch;
    const int64_t storedHeight = turned ? hPitch : vPitch;

    int64_t srcX = x1;
    int64_t srcY = y1;
    int64_t w = int64_t(x2) - x1 + 1;
    int64_t h = int64_t(y2) - y1 + 1;
    int64_t dstX = int64_t(x) - target.GetHOffset();
    int64_t dstY = int64_t(y) - target.GetVOffset();
    const int64_t targetWidth = target.GetHPitch();
    const int64_t targetHeight = target.GetVPitch();

    // Source side: the stored area, then the logical area.
    const int64_t sourceLeft = storedX > 0 ? storedX : 0;
    const int64_t sourceTop = storedY > 0 ? storedY : 0;
    const int64_t sourceRight = std::min(storedX + storedWidth, seenWidth);
    const int64_t sourceBottom = std::min(storedY + storedHeight, seenHeight);
    if (srcX < sourceLeft) {
        dstX += sourceLeft - srcX;
        w -= sourceLeft - srcX;
        srcX = sourceLeft;
    }
    if (srcY < sourceTop) {
        dstY += sourceTop - srcY;
        h -= sourceTop - srcY;
        srcY = sourceTop;
    }
    w = std::min(w, sourceRight - srcX);
    h = std::min(h, sourceBottom - srcY);

    // Target side: its stored area (its whole area unless it is cropped).
    if (dstX < 0) {
        srcX -= dstX;
        w += dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        srcY -= dstY;
        h += dstY;
        dstY = 0;
    }
    w = std::min(w, targetWidth - dstX);
    h = std::min(h, targetHeight - dstY);
    if (w <= 0 || h <= 0) {
        return false;
    }

    context.sourcePitch = hPitch;
    context.sourceHeight = vPitch;
    context.targetPitch = int(targetWidth);
    context.sourceX = int(srcX - storedX);
    context.sourceY = int(srcY - storedY);
    context.width = int(w);
    context.height = int(h);
    context.targetX = int(dstX);
    context.targetY = int(dstY);
    return true;
}
