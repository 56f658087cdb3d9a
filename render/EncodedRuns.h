#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// A picture made into run-length streams, ready to become a Bitmap_RLE8 or
// a Bitmap_RLE16 (see their SetRuns): its logical size, the stored area in
// it, and the two streams in the class's own layout. The palette and its
// transparent index are Bitmap_RLE8's alone.
struct EncodedRuns {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int storedWidth = 0;
    int storedHeight = 0;
    std::vector<uint16_t> palette;
    bool transparentIndex = false;
    std::vector<uint8_t> opaque;
    std::vector<uint8_t> translucent;
};

// A stream's bytes in a new block the bitmap owns, or null when there are none.
inline uint8_t* CopyStream(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty()) {
        return nullptr;
    }
    uint8_t* copy = new uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    return copy;
}
