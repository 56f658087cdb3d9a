#pragma once

// The refill rule of a player that streams through a ring of two halves:
// while the device plays one half, the player refills the other. The player
// fills the whole ring when it starts, then each half once the cursor has
// left it; once a fill has come to the end of the data, the player stops as
// soon as the cursor has passed the last byte of data written.
//
// The ring is sized so that each half holds whole sample frames: a device
// plays whole frames only, so a ring with a partial frame at its end would
// lose those bytes and start its second half in the middle of a frame.
class StreamRefill {
public:
    enum Action { Action_None, Action_FillFirstHalf, Action_FillSecondHalf, Action_Stop };

    // The largest ring of at most maxRingBytes whose halves hold whole frames
    // of frameBytes (taken as 1 when not positive).
    StreamRefill(int maxRingBytes, int frameBytes)
        : halfSize(maxRingBytes / 2 / (frameBytes > 0 ? frameBytes : 1) * (frameBytes > 0 ? frameBytes : 1))
        , ringSize(2 * halfSize)
    { }

    int GetRingSize() const { return ringSize; }
    int GetHalfSize() const { return halfSize; }

    // Records a fill of size bytes at offset, of which count were data; a
    // fill of the whole ring starts a round with the cursor at 0.
    void Filled(int offset, int size, int count, bool ended)
    {
        fillOffset = offset;
        fillSize = size;
        fillCount = count;
        endReached = ended;
        if (size == ringSize) {
            cursorInFirstHalf = true;
            lastCursor = 0;
        }
    }

    // What to do with the cursor where it is now. A fill asked for is taken
    // as done: the cursor counts as moved to the other half.
    Action Next(int cursor)
    {
        const int previous = lastCursor;
        lastCursor = cursor;
        const bool inFirstHalf = cursor < halfSize;
        if (endReached) {
            // The cursor only moves on round the ring, in steps as large as
            // the device likes (a queue's blocks), so it may never stand on
            // the end of the data: it has passed it once it has gone at least
            // as far as the end lay ahead of it.
            const int dataEnd = fillOffset + fillCount;
            return Ahead(previous, dataEnd) <= Ahead(previous, cursor) ? Action_Stop : Action_None;
        }
        if (cursorInFirstHalf == inFirstHalf)
            return Action_None;
        cursorInFirstHalf = inFirstHalf;
        return inFirstHalf ? Action_FillSecondHalf : Action_FillFirstHalf;
    }

    // Where in the ring the last fill went and how much it wrote.
    int GetFillOffset() const { return fillOffset; }
    int GetFillSize() const { return fillSize; }

private:
    // Bytes from one ring offset forward to another.
    int Ahead(int from, int to) const
    {
        return ringSize > 0 ? ((to - from) % ringSize + ringSize) % ringSize : 0;
    }

    int halfSize;
    int ringSize;
    bool cursorInFirstHalf = true;
    int lastCursor = 0;
    int fillOffset = 0;
    int fillSize = 0;
    int fillCount = 0;
    bool endReached = false;
};
