#include "platform/ScreenDebugFont.h"

namespace {
constexpr int kFirstCharacter = 32;
constexpr int kLastCharacter = 127;
constexpr int kGlyphsPerRow = 14;
constexpr int kGlyphPitch = 9;
} // namespace

bool ScreenDebugFont::GlyphPixel(int character, int x, int y)
{
    if (character < kFirstCharacter || character > kLastCharacter || x < 0 || x >= kGlyphWidth || y < 0 ||
        y >= kGlyphHeight)
        return false;
    int glyph = character - kFirstCharacter;
    int column = (glyph % kGlyphsPerRow) * kGlyphPitch + x;
    int row = (glyph / kGlyphsPerRow) * kGlyphHeight + y;
    return (kSheet[row][column / 32] >> (column % 32)) & 1;
}

void ScreenDebugFont::DrawText(uint16_t* pixels, int width, int height, int x, int y, const char* text,
                               uint16_t color)
{
    if (!pixels || !text)
        return;
    for (const char* c = text; *c; ++c) {
        int character = static_cast<unsigned char>(*c);
        if (character < kFirstCharacter || character > kLastCharacter)
            continue;
        for (int gy = 0; gy < kGlyphHeight; ++gy) {
            int py = y + gy;
            if (py < 0 || py >= height)
                continue;
            for (int gx = 0; gx < kGlyphWidth; ++gx) {
                int px = x + gx;
                if (px >= 0 && px < width && GlyphPixel(character, gx, gy))
                    pixels[py * width + px] = color;
            }
        }
        x += kGlyphWidth;
    }
}
