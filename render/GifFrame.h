#pragma once

#include <cstdint>

// One image of a GIF file: its rectangle on the logical screen, its colour
// indices in the order they were coded, and what shows them.
struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    int delay = 0;             // hundredths of a second
    int transparentIndex = -1; // -1: none
    // The palette the frame uses (its own or the global one, owned by the
    // reader); indices at or beyond paletteSize have no colour.
    const uint32_t* palette = nullptr;
    int paletteSize = 0;
    // The indices in coded order, row by row, of the rows that can show on
    // the screen; the first decodedCount of them were decoded.
    uint8_t* indices = nullptr;
    int64_t decodedCount = 0;
};
