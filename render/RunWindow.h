#pragma once

#include <algorithm>
#include <cstdint>

// Where a run-length bitmap's stored pixel (0, 0) lands in a target's
// planes, and the part of the planes it may draw into: columns
// left..right - 1 and rows top..bottom - 1. Runs are clipped to it one run
// at a time, so no pixel loop tests bounds.
struct RunWindow {
    uint16_t* color = nullptr;
    uint8_t* alpha = nullptr;
    int64_t pitch = 0;
    int64_t originX = 0;
    int64_t originY = 0;
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    // The visible target columns of count pixels from a stored position;
    // false when none are.
    bool Clip(int64_t row, int64_t column, int64_t count, int64_t& first, int64_t& last) const
    {
        const int64_t y = originY + row;
        if (y < top || y >= bottom) {
            return false;
        }
        first = std::max(originX + column, left);
        last = std::min(originX + column + count, right);
        return first < last;
    }

    bool IsEmpty() const { return left >= right || top >= bottom; }
};
