#pragma once

#include "render/BlitKernels.h"
#include "render/PaletteStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The drawing of a palette image's streams that every kernel path shares:
// the walk over the runs and what each kind of run draws. Each path's Ops
// draw the runs with its own instructions:
//   CopyIndices(target, indices, count)    palette colours, the hole left alone
//   BlendIndices(target, indices, count)   the same blended by the opacity
//   Pairs(target, pairs, count)            (alpha, index) pairs blended by
//                                          alpha, times the opacity below 255
//   BlendColor(target, count, color, w)    one colour blended by w (3..255)
// The walk is inlined into each path's kernel; the Ops of an instruction set
// carry that set's target themselves, wherever the compiler places them.

// Calls draw(row, first, last, literal, entries) for the visible part of
// each run: row is the target row, first..last - 1 the target columns,
// entries those of column first (a repeat run's one entry). Rows above the
// window are walked over, runs cut to it, and the walk stops below it.
// Whole: the picture lies wholly inside the window and nothing is cut.
template <bool Whole, class Draw>
[[gnu::always_inline]] inline void WalkVisibleRuns(const PaletteStream& s, int entryBytes, const Draw& draw)
{
    const RunWindow& w = s.window;
    const uint8_t* run = s.runs;
    const uint8_t* const end = s.runs + s.size;
    int64_t y = w.originY;
    int64_t x = w.originX;
    const int64_t rowEnd = w.originX + s.rowLength;
    uint16_t* row = Whole || (y >= w.top && y < w.bottom) ? w.color + y * w.pitch : nullptr;
    while (run < end) {
        const unsigned control = *run;
        const bool literal = control >= 128;
        const int64_t count = literal ? int64_t(control - 128) : int64_t(control);
        const uint8_t* const entries = run + 1;
        run += 1 + (literal ? count : 1) * entryBytes;
        if (Whole) {
            draw(row, x, x + count, literal, entries);
        } else if (row) {
            const int64_t first = std::max(x, w.left);
            const int64_t last = std::min(x + count, w.right);
            if (first < last) {
                draw(row, first, last, literal, literal ? entries + (first - x) * entryBytes : entries);
            }
        }
        x += count;
        if (x == rowEnd) {
            x = w.originX;
            ++y;
            if (!Whole && y >= w.bottom) {
                return;
            }
            row = Whole || y >= w.top ? w.color + y * w.pitch : nullptr;
        }
    }
}

// The walk above, settled once per stream on whether anything needs cutting.
template <class Draw>
[[gnu::always_inline]] inline void DrawVisibleRuns(const PaletteStream& s, int entryBytes, const Draw& draw)
{
    if (s.whole) {
        WalkVisibleRuns<true>(s, entryBytes, draw);
    } else {
        WalkVisibleRuns<false>(s, entryBytes, draw);
    }
}

// One colour over count pixels. Most repeat runs are short, so they are
// written as two or four overlapping word stores, the same colour twice
// where they overlap, instead of a loop or a call.
[[gnu::always_inline]] inline void FillRun(uint16_t* target, int64_t count, uint16_t color)
{
    if (count > 16) {
        FillColorRow(target, size_t(count), color);
        return;
    }
    const uint64_t four = color * 0x0001000100010001u;
    auto put = [](uint16_t* at, auto word) { std::memcpy(at, &word, sizeof(word)); };
    if (count >= 8) {
        put(target, four);
        put(target + 4, four);
        put(target + count - 8, four);
        put(target + count - 4, four);
    } else if (count >= 4) {
        put(target, four);
        put(target + count - 4, four);
    } else if (count >= 2) {
        put(target, uint32_t(four));
        put(target + count - 2, uint32_t(four));
    } else if (count == 1) {
        *target = color;
    }
}

// The opaque stream: palette indices, the hole no pixel; below an opacity
// of 255 every pixel blends by it.
template <class Ops>
[[gnu::always_inline]] inline void DrawOpaqueRuns(const PaletteStream& s, const Ops& ops)
{
    const auto draw = [&](uint16_t * row, int64_t first, int64_t last, bool literal, const uint8_t* index)
        __attribute__((always_inline))
    {
        uint16_t* const target = row + first;
        const int64_t count = last - first;
        if (literal && s.opacity == 255) {
            ops.CopyIndices(target, index, size_t(count));
        } else if (literal) {
            ops.BlendIndices(target, index, size_t(count));
        } else if (index[0] != s.hole) {
            if (s.opacity == 255) {
                FillRun(target, count, s.palette[index[0]]);
            } else if (s.opacity > 2) {
                ops.BlendColor(target, size_t(count), s.palette[index[0]], s.opacity);
            }
        }
    };
    DrawVisibleRuns(s, 1, draw);
}

// The translucent stream: (alpha, index) pairs, the weight alpha, or
// (alpha * opacity) >> 8 below an opacity of 255.
template <class Ops>
[[gnu::always_inline]] inline void DrawTranslucentRuns(const PaletteStream& s, const Ops& ops)
{
    const auto draw = [&](uint16_t * row, int64_t first, int64_t last, bool literal, const uint8_t* pair)
        __attribute__((always_inline))
    {
        uint16_t* const target = row + first;
        const int64_t count = last - first;
        if (literal) {
            ops.Pairs(target, pair, size_t(count));
            return;
        }
        const unsigned weight = s.opacity == 255 ? pair[0] : (pair[0] * unsigned(s.opacity)) >> 8;
        if (weight > 2) {
            ops.BlendColor(target, size_t(count), s.palette[pair[1]], weight);
        }
    };
    DrawVisibleRuns(s, 2, draw);
}
