#include "game/TestPattern.h"

#include <cstdint>

#include "render/Bitmap.h"
#include "render/Rgb565.h"
#include "render/Transformation.h"

namespace {

void DrawColorBars(Bitmap& target, int top, int bottom)
{
    // White, yellow, cyan, green, magenta, red, blue, black.
    const uint16_t bars[] = {0xFFFF, 0xFFE0, 0x07FF, 0x07E0, 0xF81F, 0xF800, 0x001F, 0x0000};
    const int count = static_cast<int>(sizeof(bars) / sizeof(bars[0]));
    int width = target.GetWidth(Transformation_None);
    for (int i = 0; i < count; ++i)
        target.Fill(i * width / count, top, (i + 1) * width / count - 1, bottom, bars[i], 255);
}

// One row band per channel and one of grey, each stepping through every
// level the channel has, left to right.
void DrawRamps(Bitmap& target, int top, int bandHeight)
{
    int width = target.GetWidth(Transformation_None);
    for (int x = 0; x < width; ++x) {
        int r = x * 32 / width;
        int g = x * 64 / width;
        const uint16_t colors[] = {Pack565(r, g, r), Pack565(r, 0, 0), Pack565(0, g, 0), Pack565(0, 0, r)};
        for (int band = 0; band < 4; ++band) {
            int y = top + band * bandHeight;
            target.Line(x, y, x, y + bandHeight - 1, colors[band], 255);
        }
    }
}

void DrawGrid(Bitmap& target, int top, int bottom)
{
    int width = target.GetWidth(Transformation_None);
    target.Fill(0, top, width - 1, bottom, 0x0000, 255);
    // Lines one pixel wide every 8 pixels show any uneven scaling at once;
    // a checkerboard corner shows smoothing.
    for (int x = 0; x < width; x += 8)
        target.Line(x, top, x, bottom, 0x8410, 255);
    for (int y = top; y <= bottom; y += 8)
        target.Line(0, y, width - 1, y, 0x8410, 255);
    for (int y = top; y < top + 32 && y <= bottom; ++y) {
        for (int x = 0; x < 32; ++x)
            target.SetPixelColor(x, y, ((x ^ y) & 1) ? 0xFFFF : 0x0000, Transformation_None);
    }
}

} // namespace

void DrawTestPattern(Bitmap& target)
{
    int width = target.GetWidth(Transformation_None);
    int height = target.GetHeight(Transformation_None);
    int barsBottom = height / 4 - 1;
    int bandHeight = height / 8;
    int rampsTop = barsBottom + 1;
    int gridTop = rampsTop + 4 * bandHeight;

    DrawColorBars(target, 0, barsBottom);
    DrawRamps(target, rampsTop, bandHeight);
    DrawGrid(target, gridTop, height - 1);
    target.Box(0, 0, width - 1, height - 1, 0xFFFF, 255);
}
