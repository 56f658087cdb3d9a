#pragma once

#include <cstdint>

#include "render/BitmapStripRef.h"
#include "render/TextLayoutItem.h"

class Bitmap;
class TextLayoutModifier;

// A proportional font cut from one image of ASCII glyph cells. The sheet
// holds 16 cells of cellWidth x cellHeight to a cell row; character c sits in
// cell c - 32, so 6 cell rows hold 32 to 127. Characters 33 to 126 ("!" to
// "~") are glyphs; every other byte draws nothing and advances by the space
// width. Layer L of a multi-layer font (a shadow or an outline, say) takes
// cell rows 6L to 6L + 5 and is drawn under the layers after it.
//
// Column 0 of the space cell may hold up to three marker pixels, in a
// colour no glyph uses, on the cell's top, middle and base lines; the font
// makes every pixel of that colour transparent on the shared sheet.
//
// Everything is measured once, in the constructor: each glyph's box, and a
// kerning value for every pair of glyphs that pulls them together until
// their closest rows touch. Drawing then only adds table values.
class cBitmapFont {
public:
    static constexpr int kFirstGlyph = 33;
    static constexpr int kGlyphCount = 94;

    // A glyph's box in the sheet (inclusive), and where it is drawn relative
    // to the glyph's box in layer 0.
    struct Glyph {
        int32_t x1 = 0;
        int32_t y1 = 0;
        int32_t x2 = 0;
        int32_t y2 = 0;
        int32_t xOffset = 0;
        int32_t yOffset = 0;
    };

    // Reads the sheet through the ResourceManager (a missing image gives an
    // empty sheet, on which nothing draws). Every layer starts white and opaque.
    cBitmapFont(const char* filename, int cellWidth, int cellHeight, int letterSpacing, int spaceWidth,
                int lineHeight, int layerCount);
    ~cBitmapFont();

    cBitmapFont(const cBitmapFont&) = delete;
    cBitmapFont& operator=(const cBitmapFont&) = delete;

    // Lays the text out at (x, y) and draws it into the target (nothing
    // with a null target). wrapWidth 0 never wraps; otherwise a line breaks
    // after its last space or control character that fits, or inside a word
    // wider than the line, and a carriage return always breaks.
    //   lineAlignment: 0 each line starts at x, 1 is centred on x, 2 ends at
    //     x; anything else leaves the lines where the pen put them.
    //   anchor: the reference line of the glyph cells placed on the line's
    //     y: 0 top, 1 middle, 2 centre (between top and base), else base.
    //   blockAlignment: 1, 2, 3 put the left edge, middle or right edge of
    //     all glyphs at x; anything else does nothing.
    //   verticalAlignment: 1, 2, 3 put the top line, the middle of the lines
    //     or the bottom line at y; anything else does nothing.
    // The modifier, if any, sees the items between layout and drawing.
    void DrawText(Bitmap* target, int x, int y, const char* text, TextLayoutModifier* modifier,
                  int lineAlignment, int anchor, int wrapWidth, int blockAlignment, int verticalAlignment);

    // Colour and opacity of a layer, components 0..1; a layer that does not
    // exist is ignored. Red, green and blue are clamped and rounded to 5, 6
    // and 5 bits; alpha x 255 is truncated and only its low 8 bits kept.
    void SetLayerColor(int layer, float red, float green, float blue, float alpha);

    uint16_t GetLayerColor(int layer) const;
    uint8_t GetLayerAlpha(int layer) const;
    // The glyph of the character in the layer; an empty box for a character
    // without a glyph or a layer that does not exist.
    Glyph GetGlyph(int layer, int character) const;
    // Added to the first character's advance when the second follows it; 0
    // unless both are glyphs.
    int GetKerning(int first, int second) const;
    int GetTopLine() const { return topLine; }
    int GetMiddleLine() const { return middleLine; }
    int GetCenterLine() const { return centerLine; }
    int GetBaseLine() const { return baseLine; }
    // The items of the last DrawText, one per character of its text.
    const TextLayoutItem* GetLayoutItems() const { return items; }

private:
    struct Layer {
        Glyph glyphs[kGlyphCount];
        uint16_t color = 0xFFFF;
        uint8_t alpha = 255;
    };

    // The glyph index of a character, or -1 when it has none.
    static int GlyphIndex(uint8_t character);

    // Sets the reference lines; answers how many markers were found and
    // their colour.
    int FindReferenceLines(Bitmap& sheet, uint16_t& markerColor);
    void MeasureBoxes(Bitmap& sheet);
    void MeasureKerning(Bitmap& sheet);
    void AlignLine(int first, int last, int x, int lineAlignment);
    void WrapLines(int count, int x, int wrapWidth, int lineAlignment);

    int cellWidth;
    int cellHeight;
    BitmapStripRef image;
    int32_t glyphOffsetY[kGlyphCount] = {};
    int32_t kerning[kGlyphCount][kGlyphCount] = {};
    int32_t layerCount;
    Layer* layers;
    int32_t letterSpacing;
    int32_t spaceWidth;
    int32_t lineHeight;
    int32_t topLine = 0;
    int32_t middleLine = 0;
    int32_t centerLine = 0;
    int32_t baseLine = 0;
    int32_t itemCapacity = 0;
    TextLayoutItem* items = nullptr;
};
