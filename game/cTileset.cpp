#include "game/cTileset.h"

cTileset::cTileset(int32_t width, int32_t height)
    : tileWidth(width)
    , tileHeight(height)
{ }

void cTileset::DrawTile(Bitmap* target, int left, int top, int column, int row, uint8_t opacity,
                        uint16_t tint)
{
    // In 64 bits, clamped: a tile far outside the sheet gives a region
    // outside it, which the blit clips away, never an overflow.
    auto edge = [](int64_t value) {
        return int(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    };
    const int64_t x1 = int64_t(column) * tileWidth;
    const int64_t y1 = int64_t(row) * tileHeight;
    GetBitmap().Blit(edge(x1),
                     edge(y1),
                     edge(x1 + tileWidth - 1),
                     edge(y1 + tileHeight - 1),
                     target,
                     left,
                     top,
                     tint,
                     opacity,
                     Transformation_None);
}
