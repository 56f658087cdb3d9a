#pragma once

#include <cstdint>

#include "game/cManualRenderSprite.h"

// A sheet of equal tiles in frame 0 of the sprite's bitmap, drawn one tile
// at a time. The sprite's own position, cel, colour and alpha play no part.
class cTileset : public cManualRenderSprite {
public:
    cTileset(int32_t tileWidth, int32_t tileHeight);

    // The tile at (column, row) of the sheet, top-left at (left, top) in the
    // target, with the given opacity and tint.
    virtual void DrawTile(Bitmap* target, int left, int top, int column, int row, uint8_t opacity,
                          uint16_t tint);

private:
    int32_t tileWidth;
    int32_t tileHeight;
};
