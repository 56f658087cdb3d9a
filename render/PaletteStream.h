#pragma once

#include "render/RunWindow.h"

#include <cstdint>

// One stream of a palette image (a Bitmap_RLE8) placed for drawing: its
// runs, checked to lie within their rows and the stream, the window they
// land in, and how their pixels are drawn.
struct PaletteStream {
    const uint8_t* runs = nullptr;
    int32_t size = 0;
    int rowLength = 0;
    RunWindow window;
    bool whole = false;                // every run lies inside the window
    const uint16_t* palette = nullptr; // 256 colours and the word after them
    uint8_t opacity = 255;
    unsigned hole = 256; // the opaque index of no pixel: 255, or 256 (no byte) when each is drawn
};
