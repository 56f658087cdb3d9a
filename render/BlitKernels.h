#pragma once

#include "render/BlitContext.h"

#include <cstddef>

// The inner loops of the software renderer. Each operation exists once per
// transformation, generated from one template, so a call resolves
// transformation, tint, opacity and planes once and the pixel loop tests
// nothing of them.
//
// Source walk: for target pixel (i, j), with sx = sourceX, sy = sourceY,
// P = sourcePitch and H = sourceHeight, the source entry is column + row * P:
//   0 none              column sx + i              row sy + j
//   1 rotate 90 cw      column sy + j              row H - 1 - (sx + i)
//   2 rotate 180        column P - 1 - (sx + i)    row H - 1 - (sy + j)
//   3 rotate 90 ccw     column P - 1 - (sy + j)    row sx + i
//   4 mirror x          column P - 1 - (sx + i)    row sy + j
//   5 mirror y          column sx + i              row H - 1 - (sy + j)

using BlitKernel = void (*)(const BlitContext& context);

enum BlitOperation {
    BlitOperation_PlainCopy,         // target = source
    BlitOperation_TintedCopy,        // target = modulate(source, color)
    BlitOperation_OpacityCopy,       // blend(target, source, alpha)
    BlitOperation_TintedOpacityCopy, // blend(target, modulate(source, color), alpha)
    BlitOperation_AlphaBlend,        // blend(target, source, source alpha)
    BlitOperation_TintedAlphaBlend,
    BlitOperation_AlphaOpacityBlend, // weight (source alpha * alpha) >> 8
    BlitOperation_TintedAlphaOpacityBlend,
    BlitOperation_Mask,              // blend(target, color, source alpha)
    BlitOperation_MaskOpacity,       // weight (source alpha * alpha) >> 8
    BlitOperation_AlphaMerge,        // target alpha = max(target alpha, source alpha)
    BlitOperation_AlphaMergeOpacity, // max with (source alpha * alpha) >> 8
    BlitOperation_AlphaCopy,         // target alpha = source alpha
    BlitOperation_Count
};

// The kernel of an operation under a transformation (0..5; others: none).
BlitKernel GetBlitKernel(BlitOperation operation, int transformation);

// The fills ignore the source fields of the context.
void ColorFillKernel(const BlitContext& context);      // target = color
void ColorBlendFillKernel(const BlitContext& context); // blend(target, color, alpha)
void AlphaFillKernel(const BlitContext& context);      // target alpha = alpha
void AlphaMaxFillKernel(const BlitContext& context);   // max(target alpha, alpha)

// Writes count pixels of one colour.
void FillColorRow(uint16_t* target, size_t count, uint16_t color);

// The choice rules. Which source planes exist is read from the context's
// source pointers and which target planes from its target pointers; a plane
// missing on either side draws nothing into that plane.
void RunBlitKernels(const BlitContext& context, int transformation);
void RunCopyKernels(const BlitContext& context, int transformation);
void RunFillKernels(const BlitContext& context);
void RunFillAlphaKernels(const BlitContext& context);
