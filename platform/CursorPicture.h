#pragma once

#include <cstddef>
#include <cstdint>

// The pixels of a cursor shape made from a 16-bit picture and its alphas,
// as 0xAARRGGBB: a pixel whose alpha is below 128 is transparent (all bits
// 0), any other is opaque in its colour expanded to 8 bits a channel (red
// << 3, green << 2, blue << 3).
class CursorPicture {
public:
    // Whether the arguments hold a picture to make a shape of; if not,
    // writes "Couldn't create cursor: no picture of %d x %d pixels\n".
    static bool Check(int width, int height, const uint16_t* colorData, const uint8_t* alphaData);

    // The pixels of a checked picture; row y goes to rows + y * rowPixels.
    static void Convert(int width, int height, const uint16_t* colorData, const uint8_t* alphaData,
                        uint32_t* rows, size_t rowPixels);
};
