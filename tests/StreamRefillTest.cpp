// The refill rule of the music and sound players, driven as a player drives
// it by a cursor that moves round the ring in the steps its device takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/Audio.h"
#include "audio/StreamRefill.h"

namespace {

struct PlayCase {
    const char* what;
    int frameBytes;
    int pieceBytes; // the whole piece, which does not loop
    int step;       // how far the cursor moves between two looks
};

// Plays the piece as a player does: fills the whole ring, then each half as
// the cursor leaves it, until the rule says stop. Answers how far the cursor
// went, or -1 when it had not stopped after going round 100 times.
int64_t PlayOnce(StreamRefill& refill, int pieceBytes, int step)
{
    int decoded = 0;
    auto fill = [&](int offset, int size) {
        const int count = std::min(size, pieceBytes - decoded);
        decoded += count;
        refill.Filled(offset, size, count, count < size);
    };
    fill(0, refill.GetRingSize());
    int cursor = 0;
    for (int64_t moved = 0; moved < 100 * int64_t(refill.GetRingSize());) {
        switch (refill.Next(cursor)) {
        case StreamRefill::Action_Stop: return moved;
        case StreamRefill::Action_FillFirstHalf: fill(0, refill.GetHalfSize()); break;
        case StreamRefill::Action_FillSecondHalf: fill(refill.GetHalfSize(), refill.GetHalfSize()); break;
        case StreamRefill::Action_None: break;
        }
        cursor = (cursor + step) % refill.GetRingSize();
        moved += step;
    }
    return -1;
}

// A queue's cursor moves by blocks of 8192 bytes, so it never stands in the
// last block of a half; a device's moves by 1024 frames. Wherever the data
// ends, the player stops at the first look past the end, not before.
TEST(StreamRefill, StopsAtTheFirstLookPastTheEndOfThePiece)
{
    const int ring = Audio::kMusicStreamSize;
    const int half = Audio::kMusicHalfSize;
    const PlayCase cases[] = {
        {"stereo, ends in the ring's first fill, last block", 4, ring - 4, 8192},
        {"stereo, ends in a first half's refill, last block", 4, ring + half - 4, 8192},
        {"stereo, ends in a second half's refill, last block", 4, ring + 2 * half - 4, 8192},
        {"stereo, ends on a block", 4, ring + half + 8192, 8192},
        {"nothing at all", 4, 0, 8192},
        {"6 channels, second half, device steps", 12, 458748, 12 * 1024},
        {"7 channels, first half, queue blocks", 14, 3 * half - 14 * 3, 8192},
        {"5 channels, first fill, single frames", 10, 5000, 10},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        StreamRefill refill(Audio::kMusicStreamSize, c.frameBytes);
        const int64_t moved = PlayOnce(refill, c.pieceBytes, c.step);
        ASSERT_GE(moved, c.pieceBytes);
        EXPECT_LT(moved, c.pieceBytes + c.step);
    }
}

} // namespace
