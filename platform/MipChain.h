#pragma once

#include <cstdint>
#include <functional>

// The levels of a texture's mip chain, from 32-bit 0xAARRGGBB pixels. Each
// level is half the one before in both directions, rounded down (an odd last
// row or column has no block and is dropped), and each of its pixels is the
// average of a 2 x 2 block of the level before, channel by channel. The
// chain ends before a level that would be 0 pixels in either direction.
class MipChain {
public:
    // The number of levels, the full-size one included; 0 for an empty picture.
    static int GetLevelCount(int width, int height);

    // Writes the (width / 2) x (height / 2) level that follows a width x height one.
    static void Reduce(const uint32_t* pixels, int width, int height, uint32_t* next);

    // Hands every level of the chain, the full-size one first, to
    // write(level, pixels, width, height); a write that answers false ends it.
    using LevelWriter = std::function<bool(int level, const uint32_t* pixels, int width, int height)>;
    static void ForEachLevel(const uint32_t* pixels, int width, int height, const LevelWriter& write);
};
