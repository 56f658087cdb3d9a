#pragma once

#include <cstdint>

#include "platform/SoundRing.h"

// A stream's ring as a device that plays blocks handed over one by one (as
// waveOut plays wave headers) is fed from it: the ring, its read position,
// how many blocks may be in flight, and what each frame does. The read
// position is the stream's position: what has been handed over, ahead of
// what is heard by the blocks in flight.
//
// At most kMaxBlocksInFlight blocks are in flight, and never more than half
// the ring (at least one), so that the device never plays a part of the ring
// that its writer has not refilled since the last round: a player refills a
// half once the position has left it (StreamRefill).
class SoundBlockFeed {
public:
    static constexpr int kBlockSize = 8192;
    static constexpr int kMaxBlocksInFlight = 8;

    // What a frame does with the blocks in flight.
    enum Step {
        Step_None,
        // Fewer than the most are in flight: one more is handed over.
        Step_HandOverOne,
        // None is: the device ran dry, not fed in time, and starts again
        // from the read position.
        Step_Restart,
    };

    // The ring of size bytes, silent; false when it cannot be had.
    bool Allocate(int size);
    SoundRing& GetRing() { return ring_; }
    bool IsAllocated() const { return ring_.IsAllocated(); }

    int GetMaxBlocksInFlight() const { return maxBlocksInFlight_; }
    Step Next(int blocksInFlight) const;

    int GetReadPosition() const { return readPosition_; }
    // An offset outside the ring is refused.
    void SetReadPosition(int offset);

    // Copies the kBlockSize bytes at the read position into block, wrapping
    // at the ring's end, and moves the read position on past them.
    void TakeBlock(uint8_t* block);

private:
    SoundRing ring_;
    int readPosition_ = 0;
    int maxBlocksInFlight_ = 1;
};
