#include "render/cBitmapFont.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "assets/ResourceManager.h"
#include "core/StringHelpers.h"
#include "render/Bitmap.h"
#include "render/TextLayoutModifier.h"
#include "render/Transformation.h"

namespace {

constexpr int kCellsPerRow = 16;
// Cell rows of one layer: 96 cells, 32 to 127.
constexpr int kCellRowsPerLayer = 6;
constexpr int kItemCapacity = 128;
constexpr uint8_t kCarriageReturn = 13;

// Spaces, control characters and everything from 128 up end a word; 127 has
// no glyph but does not.
bool IsBreak(uint8_t character)
{
    return character < 33 || character > 127;
}

// NaN and everything below 0 give 0.
float Clamp01(float value)
{
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

struct Rows {
    int first;
    int last;
};

bool ColumnEmpty(Bitmap& sheet, int x, Rows rows)
{
    for (int y = rows.first; y <= rows.last; ++y) {
        if (sheet.GetPixelAlpha(x, y, Transformation_None) != 0) {
            return false;
        }
    }
    return true;
}

bool RowEmpty(Bitmap& sheet, int y, int x1, int x2)
{
    for (int x = x1; x <= x2; ++x) {
        if (sheet.GetPixelAlpha(x, y, Transformation_None) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

cBitmapFont::cBitmapFont(const char* filename, int cellWidth_, int cellHeight_, int letterSpacing_,
                         int spaceWidth_, int lineHeight_, int layerCount_)
    : cellWidth(cellWidth_)
    , cellHeight(cellHeight_)
    , layerCount(layerCount_ > 0 ? layerCount_ : 0)
    , layers(new Layer[layerCount])
    , letterSpacing(letterSpacing_)
    , spaceWidth(spaceWidth_)
    , lineHeight(lineHeight_)
{
    LoadBitmapStrip(filename, image, 1, Transformation_None);
    Bitmap& sheet = *image.GetCel(0);

    uint16_t markerColor = 0;
    const int markers = FindReferenceLines(sheet, markerColor);
    MeasureBoxes(sheet);
    MeasureKerning(sheet);

    // A sheet without markers keeps all its pixels: there is no colour that
    // is known to be unused.
    if (markers > 0) {
        const int width = sheet.GetWidth(Transformation_None);
        const int height = sheet.GetHeight(Transformation_None);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (sheet.GetPixelColor(x, y, Transformation_None) == markerColor) {
                    sheet.SetPixelAlpha(x, y, 0, Transformation_None);
                }
            }
        }
    }

    for (int l = 0; l < layerCount; ++l) {
        for (int g = 0; g < kGlyphCount; ++g) {
            Glyph& glyph = layers[l].glyphs[g];
            const Glyph& base = layers[0].glyphs[g];
            glyph.xOffset = glyph.x1 - base.x1;
            glyph.yOffset = glyph.y1 - kCellRowsPerLayer * l * cellHeight - base.y1;
        }
    }

    itemCapacity = kItemCapacity;
    items = new TextLayoutItem[itemCapacity];
}

cBitmapFont::~cBitmapFont()
{
    ReleaseBitmapStrip(image);
    delete[] layers;
    delete[] items;
}

int cBitmapFont::GlyphIndex(uint8_t character)
{
    return character >= kFirstGlyph && character < kFirstGlyph + kGlyphCount ? character - kFirstGlyph : -1;
}

int cBitmapFont::FindReferenceLines(Bitmap& sheet, uint16_t& markerColor)
{
    topLine = cellHeight / 3;
    middleLine = cellHeight / 2;
    baseLine = 2 * (cellHeight / 3);
    int32_t* lines[] = {&topLine, &middleLine, &baseLine};
    int found = 0;
    for (int y = 0; y < cellHeight && found < 3; ++y) {
        if (sheet.GetPixelAlpha(0, y, Transformation_None) == 0) {
            continue;
        }
        if (found == 0) {
            markerColor = sheet.GetPixelColor(0, y, Transformation_None);
        }
        *lines[found++] = y;
    }
    centerLine = (topLine + baseLine) / 2;
    return found;
}

// Each cell's box shrinks to the pixels with any alpha: an empty cell ends
// as the one pixel at its bottom-right corner.
void cBitmapFont::MeasureBoxes(Bitmap& sheet)
{
    for (int l = 0; l < layerCount; ++l) {
        for (int g = 0; g < kGlyphCount; ++g) {
            const int cell = g + 1;
            Glyph& box = layers[l].glyphs[g];
            box.x1 = cellWidth * (cell % kCellsPerRow);
            box.y1 = cellHeight * (kCellRowsPerLayer * l + cell / kCellsPerRow);
            box.x2 = box.x1 + cellWidth - 1;
            box.y2 = box.y1 + cellHeight - 1;
            const int cellTop = box.y1;
            while (box.x1 < box.x2 && ColumnEmpty(sheet, box.x1, {box.y1, box.y2})) {
                ++box.x1;
            }
            while (box.x1 < box.x2 && ColumnEmpty(sheet, box.x2, {box.y1, box.y2})) {
                --box.x2;
            }
            while (box.y1 < box.y2 && RowEmpty(sheet, box.y1, box.x1, box.x2)) {
                ++box.y1;
            }
            while (box.y1 < box.y2 && RowEmpty(sheet, box.y2, box.x1, box.x2)) {
                --box.y2;
            }
            if (l == 0) {
                glyphOffsetY[g] = box.y1 - (cellTop + baseLine);
            }
        }
    }
}

// Outline profiles of the layer-0 boxes: per box row, the gap from the box's
// left (right) edge to the first (last) pixel, -1 for an empty row. Then for
// every cell row r, how far glyph a's right side and glyph b's left side
// stand back from their boxes there; the pair's kerning is minus the
// smallest sum over the rows. On a's side a row counts with its two
// neighbours, so that diagonal strokes do not interlock; a row a glyph does
// not cover stands back by its widest gap plus a fifth of the cell.
void cBitmapFont::MeasureKerning(Bitmap& sheet)
{
    if (layerCount == 0 || cellHeight <= 0) {
        return;
    }
    const int rows = cellHeight;
    std::vector<int> left(size_t(kGlyphCount) * rows, -1);
    std::vector<int> right(size_t(kGlyphCount) * rows, -1);
    int leftMax[kGlyphCount];
    int rightMax[kGlyphCount];
    const Glyph* boxes = layers[0].glyphs;
    for (int g = 0; g < kGlyphCount; ++g) {
        const Glyph& box = boxes[g];
        const int height = box.y2 - box.y1 + 1;
        int* gLeft = &left[size_t(g) * rows];
        int* gRight = &right[size_t(g) * rows];
        int widestLeft = -1;
        int widestRight = -1;
        for (int k = 0; k < height; ++k) {
            const int y = box.y1 + k;
            for (int x = box.x1; x <= box.x2; ++x) {
                if (sheet.GetPixelAlpha(x, y, Transformation_None) != 0) {
                    gLeft[k] = x - box.x1;
                    break;
                }
            }
            for (int x = box.x2; x >= box.x1; --x) {
                if (sheet.GetPixelAlpha(x, y, Transformation_None) != 0) {
                    gRight[k] = box.x2 - x;
                    break;
                }
            }
            widestLeft = gLeft[k] > widestLeft ? gLeft[k] : widestLeft;
            widestRight = gRight[k] > widestRight ? gRight[k] : widestRight;
        }
        leftMax[g] = widestLeft + cellWidth / 5;
        rightMax[g] = widestRight + cellWidth / 5;
    }

    // The stand-back of each glyph's sides per cell row.
    std::vector<int> rightGap(size_t(kGlyphCount) * rows);
    std::vector<int> leftGap(size_t(kGlyphCount) * rows);
    for (int g = 0; g < kGlyphCount; ++g) {
        const Glyph& box = boxes[g];
        const int height = box.y2 - box.y1 + 1;
        const int cellTop = cellHeight * ((g + 1) / kCellsPerRow);
        const int* gLeft = &left[size_t(g) * rows];
        const int* gRight = &right[size_t(g) * rows];
        for (int r = 0; r < rows; ++r) {
            const int k = r + cellTop - box.y1;
            int gap = -1;
            for (int n = k - 1; n <= k + 1; ++n) {
                if (n >= 0 && n < height && gRight[n] != -1 && (gap == -1 || gRight[n] < gap)) {
                    gap = gRight[n];
                }
            }
            rightGap[size_t(g) * rows + r] = gap != -1 ? gap : rightMax[g];
            leftGap[size_t(g) * rows + r] = k >= 0 && k < height && gLeft[k] != -1 ? gLeft[k] : leftMax[g];
        }
    }

    for (int a = 0; a < kGlyphCount; ++a) {
        const int* aGap = &rightGap[size_t(a) * rows];
        for (int b = 0; b < kGlyphCount; ++b) {
            const int* bGap = &leftGap[size_t(b) * rows];
            int value = -(aGap[0] + bGap[0]);
            for (int r = 1; r < rows; ++r) {
                const int pull = -(aGap[r] + bGap[r]);
                value = pull > value ? pull : value;
            }
            kerning[a][b] = value;
        }
    }
}

void cBitmapFont::AlignLine(int first, int last, int x, int lineAlignment)
{
    if (last < first) {
        return;
    }
    int shift = 0;
    switch (lineAlignment) {
    case 0: shift = x - items[first].x; break;
    case 1: shift = x - (items[first].x + items[last].x + items[last].width) / 2; break;
    case 2: shift = x - (items[last].x + items[last].width); break;
    default: return;
    }
    for (int i = first; i <= last; ++i) {
        items[i].x += shift;
    }
}

// Breaks the laid-out items into lines no wider than wrapWidth and aligns
// each line. A line ends before the last break character that fits (the one
// that broke it is dropped from the next line's start), or before the
// character that overflows when the line has no break character.
void cBitmapFont::WrapLines(int count, int x, int wrapWidth, int lineAlignment)
{
    int lineStart = 0;
    int lastBreak = 0;
    int sum = 0;
    int i = 0;
    while (i < count) {
        sum += items[i].width;
        if (IsBreak(items[i].character)) {
            lastBreak = i - 1;
        }
        if (sum <= wrapWidth && items[i].character != kCarriageReturn) {
            ++i;
            continue;
        }
        if (lastBreak == lineStart) {
            lastBreak = i - 1 > lineStart ? i - 1 : lineStart;
        }
        for (int j = lastBreak + 1; j < count; ++j) {
            items[j].y += lineHeight;
            items[j].line += 1;
        }
        AlignLine(lineStart, lastBreak, x, lineAlignment);
        lineStart = lastBreak + 1;
        if (lineStart >= count) {
            break;
        }
        if (IsBreak(items[lineStart].character)) {
            ++lineStart;
        }
        if (lineStart >= count) {
            break;
        }
        lastBreak = lineStart;
        i = lineStart;
        sum = 0;
    }
    AlignLine(lineStart, count - 1, x, lineAlignment);
}

void cBitmapFont::DrawText(Bitmap* target, int x, int y, const char* text, TextLayoutModifier* modifier,
                           int lineAlignment, int anchor, int wrapWidth, int blockAlignment,
                           int verticalAlignment)
{
    const size_t length = text ? std::strlen(text) : 0;
    // Longer texts than any screen can show are cut: the count stays an int.
    const int count = length < size_t(1) << 24 ? int(length) : 1 << 24;
    if (itemCapacity - 1 < count) {
        delete[] items;
        itemCapacity = count + 8;
        items = new TextLayoutItem[itemCapacity];
    }

    const Glyph* boxes = layerCount > 0 ? layers[0].glyphs : nullptr;
    int pen = x;
    for (int i = 0; i < count; ++i) {
        TextLayoutItem& item = items[i];
        item.character = uint8_t(text[i]);
        item.x = pen;
        item.y = y;
        item.line = 0;
        const int g = GlyphIndex(item.character);
        item.visible = g >= 0 && boxes;
        if (item.visible) {
            item.width = boxes[g].x2 - boxes[g].x1 + 1 + letterSpacing;
            const int next = i + 1 < count ? GlyphIndex(uint8_t(text[i + 1])) : -1;
            if (next >= 0) {
                item.width += kerning[g][next];
            }
        } else {
            item.width = spaceWidth;
        }
        pen += item.width;
    }

    if (wrapWidth != 0) {
        WrapLines(count, x, wrapWidth, lineAlignment);
    } else {
        AlignLine(0, count - 1, x, lineAlignment);
    }

    if (blockAlignment >= 1 && blockAlignment <= 3) {
        int minX = x;
        int maxX = x;
        bool any = false;
        for (int i = 0; i < count; ++i) {
            if (items[i].visible) {
                const int right = items[i].x + items[i].width;
                minX = !any || items[i].x < minX ? items[i].x : minX;
                maxX = !any || right > maxX ? right : maxX;
                any = true;
            }
        }
        const int shift = blockAlignment == 1 ? x - minX
            : blockAlignment == 2             ? x - (minX + maxX) / 2
                                              : x - maxX;
        for (int i = 0; i < count; ++i) {
            items[i].x += shift;
        }
    }

    if (verticalAlignment >= 1 && verticalAlignment <= 3) {
        int minY = y;
        int maxY = y;
        bool any = false;
        for (int i = 0; i < count; ++i) {
            if (items[i].visible) {
                minY = !any || items[i].y < minY ? items[i].y : minY;
                maxY = !any || items[i].y > maxY ? items[i].y : maxY;
                any = true;
            }
        }
        const int shift = verticalAlignment == 1 ? y - minY
            : verticalAlignment == 2             ? y - (minY + maxY) / 2
                                                 : y - maxY;
        for (int i = 0; i < count; ++i) {
            items[i].y += shift;
        }
    }

    // Glyph boxes hang from the base line of their cell; the anchor then
    // lifts the chosen reference line onto the line's y.
    const int anchorShift = anchor == 0 ? baseLine - topLine
        : anchor == 1                   ? baseLine - middleLine
        : anchor == 2                   ? baseLine - centerLine
                                        : 0;
    for (int i = 0; i < count; ++i) {
        if (items[i].visible) {
            items[i].y += glyphOffsetY[GlyphIndex(items[i].character)];
        }
        items[i].y += anchorShift;
    }

    if (modifier) {
        modifier->ModifyLayout(items, count);
    }
    if (!target) {
        return;
    }
    for (int l = layerCount - 1; l >= 0; --l) {
        const Layer& layer = layers[l];
        for (int i = 0; i < count; ++i) {
            const TextLayoutItem& item = items[i];
            const int g = GlyphIndex(item.character);
            if (!item.visible || g < 0) {
                continue;
            }
            const Glyph& glyph = layer.glyphs[g];
            image.Blit(glyph.x1,
                       glyph.y1,
                       glyph.x2,
                       glyph.y2,
                       target,
                       item.x + glyph.xOffset,
                       item.y + glyph.yOffset,
                       layer.color,
                       layer.alpha,
                       Transformation_None);
        }
    }
}

void cBitmapFont::SetLayerColor(int layer, float red, float green, float blue, float alpha)
{
    if (layer < 0 || layer >= layerCount) {
        return;
    }
    const unsigned r = unsigned(FloatToInt(Clamp01(red) * 31));
    const unsigned g = unsigned(FloatToInt(Clamp01(green) * 63));
    const unsigned b = unsigned(FloatToInt(Clamp01(blue) * 31));
    layers[layer].color = uint16_t((r << 11) | (g << 5) | b);
    // Beyond 2^62 a float is a multiple of 256, whose low 8 bits are 0; a
    // NaN gives 0 too. Below, the truncation is exact.
    const float scaled = alpha * 255;
    const int64_t truncated = std::fabs(scaled) < 4.6e18f ? int64_t(scaled) : 0;
    layers[layer].alpha = uint8_t(uint64_t(truncated));
}

uint16_t cBitmapFont::GetLayerColor(int layer) const
{
    return layer >= 0 && layer < layerCount ? layers[layer].color : 0;
}

uint8_t cBitmapFont::GetLayerAlpha(int layer) const
{
    return layer >= 0 && layer < layerCount ? layers[layer].alpha : 0;
}

cBitmapFont::Glyph cBitmapFont::GetGlyph(int layer, int character) const
{
    const int g = character >= 0 && character < 256 ? GlyphIndex(uint8_t(character)) : -1;
    return layer >= 0 && layer < layerCount && g >= 0 ? layers[layer].glyphs[g] : Glyph();
}

int cBitmapFont::GetKerning(int first, int second) const
{
    const int a = first >= 0 && first < 256 ? GlyphIndex(uint8_t(first)) : -1;
    const int b = second >= 0 && second < 256 ? GlyphIndex(uint8_t(second)) : -1;
    return a >= 0 && b >= 0 ? kerning[a][b] : 0;
}
