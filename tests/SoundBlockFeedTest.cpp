// How a stream's ring feeds a device that plays handed-over blocks: the most
// in flight for a ring's size, what a frame does, and the read position
// going round the ring block by block.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/SoundBlockFeed.h"

namespace {

constexpr int kBlock = SoundBlockFeed::kBlockSize;

TEST(SoundBlockFeed, KeepsAtMostHalfTheRingInFlight)
{
    const struct {
        int ringSize;
        int most;
    } cases[] = {
        {100, 1},        // smaller than a block: still one
        {2 * kBlock, 1}, // a sound's ring
        {5 * kBlock, 2}, // halves of two and a half blocks
        {0x40000, 8},    // a music's ring: the most there are
        {0x100000, 8},
    };
    for (const auto& c : cases) {
        SoundBlockFeed feed;
        ASSERT_TRUE(feed.Allocate(c.ringSize));
        EXPECT_EQ(feed.GetMaxBlocksInFlight(), c.most) << c.ringSize;
        EXPECT_EQ(feed.Next(0), SoundBlockFeed::Step_Restart);
        EXPECT_EQ(feed.Next(c.most - 1),
                  c.most > 1 ? SoundBlockFeed::Step_HandOverOne : SoundBlockFeed::Step_Restart);
        EXPECT_EQ(feed.Next(c.most), SoundBlockFeed::Step_None);
    }
    SoundBlockFeed none;
    EXPECT_FALSE(none.Allocate(0));
    EXPECT_FALSE(none.IsAllocated());
}

// A ring that is not a whole number of blocks: each block carries on where
// the last ended, wrapping at the ring's end.
TEST(SoundBlockFeed, BlocksFollowOneAnotherRoundTheRing)
{
    const int size = 3 * kBlock + 100;
    SoundBlockFeed feed;
    ASSERT_TRUE(feed.Allocate(size));
    std::vector<uint8_t> ring(size_t(size), 0);
    for (int i = 0; i < size; ++i)
        ring[size_t(i)] = uint8_t(i * 7 + i / 251);
    feed.GetRing().Write(0, ring.data(), size);

    feed.SetReadPosition(size);
    feed.SetReadPosition(-1);
    EXPECT_EQ(feed.GetReadPosition(), 0) << "outside the ring: refused";
    feed.SetReadPosition(50);
    std::vector<uint8_t> block(static_cast<size_t>(kBlock));
    int64_t at = 50;
    for (int i = 0; i < 9; ++i) {
        feed.TakeBlock(block.data());
        for (int b = 0; b < kBlock; b += 97)
            ASSERT_EQ(block[size_t(b)], ring[size_t((at + b) % size)]) << "block " << i << " byte " << b;
        at += kBlock;
        EXPECT_EQ(feed.GetReadPosition(), at % size);
    }
}

} // namespace
