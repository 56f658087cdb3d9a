#pragma once

#include "render/BlitContext.h"
#include "render/PaletteStream.h"
#include "render/Transformation.h"

#include <cstddef>
#include <cstdint>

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

// A row of count RGB565 pixels turned into 32-bit pixels, after a
// modulation by the colour modulate (0xFFFF: none).
using Rgb565RowKernel = void (*)(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate);

// A stream of a palette image (a Bitmap_RLE8) drawn into its window: the
// opaque one (palette indices) or the translucent one ((alpha, index)
// pairs), as render/PaletteRunWalk.h describes. The palette holds 256
// colours.
using PaletteStreamKernel = void (*)(const PaletteStream& stream);

// One complete set of kernels. Every set draws exactly the same pixels; they
// differ only in the instructions they use.
struct BlitKernelTable {
    struct Variants {
        BlitKernel byTransformation[Transformation_Count];
    };
    Variants operations[BlitOperation_Count];
    BlitKernel colorBlendFill;
    BlitKernel alphaMaxFill;
    Rgb565RowKernel expandRow; // to 0xFFRRGGBB, each channel's low bits 0
    Rgb565RowKernel widenRow;  // to 0x00RRGGBB, each channel's top bits repeated below it
    PaletteStreamKernel paletteOpaqueRuns;
    PaletteStreamKernel paletteTranslucentRuns;
};

// The sets of kernels, by the instructions they use. The plain C++ one is the
// reference and runs anywhere; the others are x86-64 only.
enum BlitPath { BlitPath_Scalar, BlitPath_SSE2, BlitPath_AVX2, BlitPath_AVX512, BlitPath_Count };

// The set of a path, or null when this processor cannot run it.
const BlitKernelTable* GetBlitKernelTable(BlitPath path);

// The path every drawing call uses. At the first drawing call it is the
// fastest one the processor has, or the one the environment variable
// QUIBB_BLIT_PATH names ("scalar", "sse2", "avx2", "avx512") when the
// processor has that one. SetBlitPath answers false, keeping the current
// path, for one the processor cannot run.
BlitPath GetBlitPath();
bool SetBlitPath(BlitPath path);
const char* GetBlitPathName(BlitPath path);

// The kernel of an operation under a transformation (0..5; others: none),
// from the current path.
BlitKernel GetBlitKernel(BlitOperation operation, int transformation);

// The fills ignore the source fields of the context.
void ColorFillKernel(const BlitContext& context);      // target = color
void ColorBlendFillKernel(const BlitContext& context); // blend(target, color, alpha)
void AlphaFillKernel(const BlitContext& context);      // target alpha = alpha
void AlphaMaxFillKernel(const BlitContext& context);   // max(target alpha, alpha)

// Writes count pixels of one colour.
void FillColorRow(uint16_t* target, size_t count, uint16_t color);

// One row of the 16-bit run-length class, through the current path's
// kernels: count colours blended in with their alphas as weights (times
// opacity, (alpha * opacity) >> 8, when it is not 255). Weights keep their
// thresholds (up to 2 nothing, from 253 the colour).
void BlendRow(uint16_t* target, const uint16_t* colors, const uint8_t* alphas, size_t count, uint8_t opacity);

// The streams of a palette image, through the current path.
void DrawPaletteOpaqueRuns(const PaletteStream& stream);
void DrawPaletteTranslucentRuns(const PaletteStream& stream);

// The screen's conversions of a presented row, from the current path.
void ExpandRow565(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate);
void WidenRow565(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate);

// The choice rules. Which source planes exist is read from the context's
// source pointers and which target planes from its target pointers; a plane
// missing on either side draws nothing into that plane.
void RunBlitKernels(const BlitContext& context, int transformation);
void RunCopyKernels(const BlitContext& context, int transformation);
void RunFillKernels(const BlitContext& context);
void RunFillAlphaKernels(const BlitContext& context);
