#pragma once

// The refill rule of a player that streams through a ring of two halves:
// while the device plays one half, the player refills the other. The player
// fills the whole ring when it starts, then each half once the cursor has
// left it; once a fill has come to the end of the data, the player stops as
// soon as the cursor has passed the last byte of data written.
class StreamRefill {
public:
    enum Action { Action_None, Action_FillFirstHalf, Action_FillSecondHalf, Action_Stop };

    explicit StreamRefill(int ringBytes)
        : ringSize(ringBytes)
        , halfSize(ringBytes / 2)
    { }

    // Records a fill of size bytes at offset, of which count were data; a
    // fill of the whole ring starts a round with the cursor in the first half.
    void Filled(int offset, int size, int count, bool ended)
    {
        fillOffset = offset;
        fillSize = size;
        fillCount = count;
        endReached = ended;
        if (size == ringSize)
            cursorInFirstHalf = true;
    }

    // What to do with the cursor where it is now. A fill asked for is taken
    // as done: the cursor counts as moved to the other half.
    Action Next(int cursor)
    {
        const bool inFirstHalf = cursor < halfSize;
        if (endReached) {
            bool played;
            if (fillSize == ringSize)
                played = cursor >= fillCount;
            else if (fillOffset == 0)
                played = inFirstHalf && cursor >= fillCount;
            else
                played = cursor >= halfSize + fillCount;
            return played ? Action_Stop : Action_None;
        }
        if (cursorInFirstHalf == inFirstHalf)
            return Action_None;
        cursorInFirstHalf = inFirstHalf;
        return inFirstHalf ? Action_FillSecondHalf : Action_FillFirstHalf;
    }

    // Where in the ring the last fill went, how much it wrote and how much of
    // that was data.
    int GetFillOffset() const { return fillOffset; }
    int GetFillSize() const { return fillSize; }

private:
    int ringSize;
    int halfSize;
    bool cursorInFirstHalf = true;
    int fillOffset = 0;
    int fillSize = 0;
    int fillCount = 0;
    bool endReached = false;
};
