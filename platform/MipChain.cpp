/*
 * Builds a mip chain by repeated 2 x 2 averaging: GetLevelCount counts halvings, Reduce makes one
 * level from the one before, and ForEachLevel hands the caller's pixels out as level 0 and each
 * reduced level after it, alternating two scratch vectors.
 */
#include "platform/MipChain.h"

#include <vector>

int MipChain::GetLevelCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    int count = 1;
    // For 5 x 3: the first pass gives 2 x 1, and a height of 1 cannot halve, so there are 2
    // levels.
    while (width >= 2 && height >= 2) {
        width /= 2;
        height /= 2;
        ++count;
    }
    return count;
}

void MipChain::Reduce(const uint32_t* pixels, int width, int height, uint32_t* next)
{
    int nextWidth = width / 2;
    int nextHeight = height / 2;
    for (int y = 0; y < nextHeight; ++y) {
        const uint32_t* top = pixels + static_cast<long>(2 * y) * width;
        const uint32_t* bottom = top + width;
        uint32_t* out = next + static_cast<long>(y) * nextWidth;
        for (int x = 0; x < nextWidth; ++x) {
            uint32_t a = top[2 * x];
            uint32_t b = top[2 * x + 1];
            uint32_t c = bottom[2 * x];
            uint32_t d = bottom[2 * x + 1];
            uint32_t average = 0;
            // Each 8-bit channel: the four values summed, plus 2 so that the
            // quarter rounds to the nearest value (halves upwards).
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                    ((d >> shift) & 0xFF);
                // Channel values 1, 2, 2, 2 sum to 7, and (7 + 2) / 4 gives 2, where 7 / 4 alone
                // would truncate to 1.
                average |= ((sum + 2) / 4) << shift;
            }
            out[x] = average;
        }
    }
}

void MipChain::ForEachLevel(const uint32_t* pixels, int width, int height, const LevelWriter& write)
{
    int levels = GetLevelCount(width, height);
    std::vector<uint32_t> level;
    std::vector<uint32_t> next;
    const uint32_t* current = pixels;
    for (int i = 0; i < levels; ++i) {
        // Stops before reducing once the last level is written, so no level past the count is ever
        // built.
        if (!write(i, current, width, height) || i + 1 == levels)
            return;
        next.resize(static_cast<size_t>(width / 2) * (height / 2));
        Reduce(current, width, height, next.data());
        // After the swap, level holds the new pixels and next the spent buffer that the following
        // pass overwrites, so Reduce never reads and writes the same storage.
        level.swap(next);
        current = level.data();
        width /= 2;
        height /= 2;
    }
}
