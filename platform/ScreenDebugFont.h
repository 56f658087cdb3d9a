#pragma once

#include <cstdint>

// The screen's 8 x 16 debug font, used for the frames-per-second counter. Its
// glyphs are a 1-bit sheet of ASCII 32 to 127, generated from a bitmap font
// by tools/make_debug_font.py.
class ScreenDebugFont {
public:
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 16;
    static constexpr int kSheetRows = 7 * kGlyphHeight;
    static constexpr int kWordsPerRow = 4;

    // Draws text into a width x height RGB565 picture with its top-left corner
    // at (x, y): each character advances 8 pixels, characters outside 32 to
    // 127 are skipped without advancing, pixels outside the picture are not drawn.
    static void DrawText(uint16_t* pixels, int width, int height, int x, int y, const char* text,
                         uint16_t color);

    // Whether the glyph of character has its pixel (x, y) set; false outside 32 to 127.
    static bool GlyphPixel(int character, int x, int y);

private:
    // Glyph g = character - 32 sits at column (g mod 14) x 9 and row (g div 14)
    // x 16 of the sheet; bit 0 of a word is its leftmost pixel.
    static const uint32_t kSheet[kSheetRows][kWordsPerRow];
};
