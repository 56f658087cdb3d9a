#include "platform/SoundBlockFeed.h"

#include <algorithm>

bool SoundBlockFeed::Allocate(int size)
{
    if (!ring_.Allocate(size))
        return false;
    maxBlocksInFlight_ = std::clamp(size / 2 / kBlockSize, 1, kMaxBlocksInFlight);
    readPosition_ = 0;
    return true;
}

SoundBlockFeed::Step SoundBlockFeed::Next(int blocksInFlight) const
{
    if (blocksInFlight <= 0)
        return Step_Restart;
    return blocksInFlight < maxBlocksInFlight_ ? Step_HandOverOne : Step_None;
}

void SoundBlockFeed::SetReadPosition(int offset)
{
    if (ring_.IsAllocated() && offset >= 0 && offset < ring_.GetSize())
        readPosition_ = offset;
}

void SoundBlockFeed::TakeBlock(uint8_t* block)
{
    if (!ring_.IsAllocated())
        return;
    ring_.CopyOut(readPosition_, block, kBlockSize);
    readPosition_ = int((int64_t(readPosition_) + kBlockSize) % ring_.GetSize());
}
