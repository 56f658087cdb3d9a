#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/MipChain.h"

namespace {

// Levels until either side would halve to 0.
TEST(MipChain, CountsLevelsUntilEitherSideWouldVanish)
{
    const struct {
        int width, height, levels;
    } cases[] = {
        {8, 8, 4},
        {8, 2, 2},
        {2, 8, 2},
        {1, 1, 1},
        {1, 64, 1},
        {5, 3, 2},
        {626, 596, 10},
        {0, 8, 0},
        {8, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MipChain::GetLevelCount(c.width, c.height), c.levels) << c.width << " x " << c.height;
}

// Each pixel of the next level, channel by channel alpha included, is the
// average of its 2 x 2 block rounded to nearest; an odd last row and column
// belong to no block.
TEST(MipChain, EachLevelAveragesTheBlocksOfThePreviousOne)
{
    std::mt19937 random(7);
    for (auto [width, height] : {std::pair{8, 8}, {7, 5}, {2, 2}, {9, 2}}) {
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (uint32_t& p : pixels)
            p = random();
        std::vector<uint32_t> next(size_t(width / 2) * (height / 2), 0xDEADBEEF);
        MipChain::Reduce(pixels.data(), width, height, next.data());

        for (int y = 0; y < height / 2; ++y) {
            for (int x = 0; x < width / 2; ++x) {
                uint32_t expected = 0;
                for (int shift : {0, 8, 16, 24}) {
                    double sum = 0;
                    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                        sum += (pixels[(2 * y + dy) * width + 2 * x + dx] >> shift) & 0xFF;
                    expected |= uint32_t(std::floor(sum / 4 + 0.5)) << shift;
                }
                EXPECT_EQ(next[y * (width / 2) + x], expected)
                    << width << " x " << height << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
