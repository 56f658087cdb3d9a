#pragma once

#include "render/BlitContext.h"
#include "render/BlitKernels.h"
#include "render/Rgb565.h"
#include "render/Transformation.h"

#include <cstddef>
#include <cstring>
#include <utility>

// What every set of kernels (the plain C++ one and one per instruction set)
// builds from: how each transformation walks the source, what each
// operation draws, and the table that holds one kernel per operation and
// transformation.

// The sets of kernels. The instruction-set ones are null where they are not
// built (away from x86-64); whether the processor runs them is BlitPath.cpp's
// question.
const BlitKernelTable& ScalarBlitKernels();
const BlitKernelTable* Sse2BlitKernels();
const BlitKernelTable* Avx2BlitKernels();
const BlitKernelTable* Avx512BlitKernels();

// The set of the current path.
const BlitKernelTable& ActiveBlitKernels();

// Where each transformation starts in the source plane and how it steps per
// target pixel and per target row (the table in BlitKernels.h). direction is
// +1 when a target row reads one source row left to right, -1 when it reads
// it right to left, 0 when it steps across rows. Offsets rather than
// pointers are stepped so that no pointer is ever formed outside a plane,
// even one step past a rotated column.
template <int T>
struct SourceWalk;

template <>
struct SourceWalk<Transformation_None> {
    static constexpr int direction = 1;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p) { return c.sourceX + c.sourceY * p; }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return 1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return p; }
};

template <>
struct SourceWalk<Transformation_Rotate90> {
    static constexpr int direction = 0;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return c.sourceY + (ptrdiff_t(c.sourceHeight) - 1 - c.sourceX) * p;
    }
    static ptrdiff_t StepI(ptrdiff_t p) { return -p; }
    static ptrdiff_t StepJ(ptrdiff_t) { return 1; }
};

template <>
struct SourceWalk<Transformation_Rotate180> {
    static constexpr int direction = -1;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return (p - 1 - c.sourceX) + (ptrdiff_t(c.sourceHeight) - 1 - c.sourceY) * p;
    }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return -1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return -p; }
};

template <>
struct SourceWalk<Transformation_Rotate270> {
    static constexpr int direction = 0;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return (p - 1 - c.sourceY) + ptrdiff_t(c.sourceX) * p;
    }
    static ptrdiff_t StepI(ptrdiff_t p) { return p; }
    static ptrdiff_t StepJ(ptrdiff_t) { return -1; }
};

template <>
struct SourceWalk<Transformation_MirrorX> {
    static constexpr int direction = -1;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p) { return (p - 1 - c.sourceX) + c.sourceY * p; }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return -1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return p; }
};

template <>
struct SourceWalk<Transformation_MirrorY> {
    static constexpr int direction = 1;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return c.sourceX + (ptrdiff_t(c.sourceHeight) - 1 - c.sourceY) * p;
    }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return 1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return -p; }
};

inline uint16_t* TargetColorStart(const BlitContext& c)
{
    return c.targetColor + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;
}

inline uint8_t* TargetAlphaStart(const BlitContext& c)
{
    return c.targetAlpha + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;
}

// Where a colour kernel's drawn colour comes from.
struct PlainSource {
    static constexpr bool readsColor = true;
    static uint16_t Get(uint16_t source, uint16_t) { return source; }
};
struct TintedSource {
    static constexpr bool readsColor = true;
    static uint16_t Get(uint16_t source, uint16_t tint) { return Modulate565(source, tint); }
};
struct ConstantSource { // the masks draw the call's colour
    static constexpr bool readsColor = false;
    static uint16_t Get(uint16_t, uint16_t color) { return color; }
};

// The weight of each pixel; OpaqueWeight writes without blending.
struct OpaqueWeight {
    static constexpr bool readsAlpha = false;
    static constexpr bool blends = false;
    static constexpr bool fullAtOpaque = false;
};
struct OpacityWeight {
    static constexpr bool readsAlpha = false;
    static constexpr bool blends = true;
    static constexpr bool fullAtOpaque = false;
    static unsigned Get(uint8_t, unsigned opacity) { return opacity; }
};
// fullAtOpaque: a source alpha of 255 is a weight of 255.
struct SourceAlphaWeight {
    static constexpr bool readsAlpha = true;
    static constexpr bool blends = true;
    static constexpr bool fullAtOpaque = true;
    static unsigned Get(uint8_t sourceAlpha, unsigned) { return sourceAlpha; }
};
struct SourceAlphaOpacityWeight {
    static constexpr bool readsAlpha = true;
    static constexpr bool blends = true;
    static constexpr bool fullAtOpaque = false;
    static unsigned Get(uint8_t sourceAlpha, unsigned opacity) { return (sourceAlpha * opacity) >> 8; }
};

// The three alpha-plane operations differ only in how the new value meets
// the old one.
struct AlphaMergeRule {
    static constexpr bool scales = false;
    static constexpr bool keepsLarger = true;
    static uint8_t Get(uint8_t target, uint8_t source, unsigned) { return source > target ? source : target; }
};
struct AlphaMergeOpacityRule {
    static constexpr bool scales = true;
    static constexpr bool keepsLarger = true;
    static uint8_t Get(uint8_t target, uint8_t source, unsigned opacity)
    {
        const uint8_t scaled = uint8_t((source * opacity) >> 8);
        return scaled > target ? scaled : target;
    }
};
struct AlphaCopyRule {
    static constexpr bool scales = false;
    static constexpr bool keepsLarger = false;
    static uint8_t Get(uint8_t, uint8_t source, unsigned) { return source; }
};

// Each operation as the parts it is made of: a colour operation draws
// Source with Weight, an alpha operation applies Rule. blockMove: without
// a turn the whole row is one block move.
template <class SourceType, class WeightType, bool BlockMove = false>
struct ColorOperationParts {
    static constexpr bool color = true;
    static constexpr bool blockMove = BlockMove;
    using Source = SourceType;
    using Weight = WeightType;
};
template <class RuleType, bool BlockMove = false>
struct AlphaOperationParts {
    static constexpr bool color = false;
    static constexpr bool blockMove = BlockMove;
    using Rule = RuleType;
};

template <int Operation>
struct BlitOperationParts;
// clang-format off
template <> struct BlitOperationParts<BlitOperation_PlainCopy> : ColorOperationParts<PlainSource, OpaqueWeight, true> {};
template <> struct BlitOperationParts<BlitOperation_TintedCopy> : ColorOperationParts<TintedSource, OpaqueWeight> {};
template <> struct BlitOperationParts<BlitOperation_OpacityCopy> : ColorOperationParts<PlainSource, OpacityWeight> {};
template <> struct BlitOperationParts<BlitOperation_TintedOpacityCopy> : ColorOperationParts<TintedSource, OpacityWeight> {};
template <> struct BlitOperationParts<BlitOperation_AlphaBlend> : ColorOperationParts<PlainSource, SourceAlphaWeight> {};
template <> struct BlitOperationParts<BlitOperation_TintedAlphaBlend> : ColorOperationParts<TintedSource, SourceAlphaWeight> {};
template <> struct BlitOperationParts<BlitOperation_AlphaOpacityBlend> : ColorOperationParts<PlainSource, SourceAlphaOpacityWeight> {};
template <> struct BlitOperationParts<BlitOperation_TintedAlphaOpacityBlend> : ColorOperationParts<TintedSource, SourceAlphaOpacityWeight> {};
template <> struct BlitOperationParts<BlitOperation_Mask> : ColorOperationParts<ConstantSource, SourceAlphaWeight> {};
template <> struct BlitOperationParts<BlitOperation_MaskOpacity> : ColorOperationParts<ConstantSource, SourceAlphaOpacityWeight> {};
template <> struct BlitOperationParts<BlitOperation_AlphaMerge> : AlphaOperationParts<AlphaMergeRule> {};
template <> struct BlitOperationParts<BlitOperation_AlphaMergeOpacity> : AlphaOperationParts<AlphaMergeOpacityRule> {};
template <> struct BlitOperationParts<BlitOperation_AlphaCopy> : AlphaOperationParts<AlphaCopyRule, true> {};
// clang-format on

// The block move of a plain or alpha copy: whole rows move as blocks when
// the source is not turned or only flipped top to bottom, and the whole
// region moves as one block when source rows, region rows and target rows
// are all the same length.
template <int T, class Entry>
void CopyRowBlocks(const Entry* sourcePlane, Entry* target, const BlitContext& c)
{
    const ptrdiff_t pitch = c.sourcePitch;
    const Entry* source = sourcePlane + SourceWalk<T>::Start(c, pitch);
    if (T == Transformation_None && c.sourcePitch == c.width && c.targetPitch == c.width) {
        std::memmove(target, source, size_t(c.width) * size_t(c.height) * sizeof(Entry));
        return;
    }
    for (int j = 0; j < c.height; ++j) {
        std::memmove(target, source, size_t(c.width) * sizeof(Entry));
        target += c.targetPitch;
        if (j + 1 < c.height) {
            source += SourceWalk<T>::StepJ(pitch);
        }
    }
}

// The table of one set of kernels: Kernel<Operation>::Run<T> for every
// operation and transformation.
template <template <int> class Kernel, int Operation>
constexpr BlitKernelTable::Variants KernelVariants()
{
    return {{&Kernel<Operation>::template Run<0>,
             &Kernel<Operation>::template Run<1>,
             &Kernel<Operation>::template Run<2>,
             &Kernel<Operation>::template Run<3>,
             &Kernel<Operation>::template Run<4>,
             &Kernel<Operation>::template Run<5>}};
}

template <template <int> class Kernel, int... Operations>
constexpr BlitKernelTable MakeKernelTable(std::integer_sequence<int, Operations...>,
                                          BlitKernel colorBlendFill, BlitKernel alphaMaxFill,
                                          Rgb565RowKernel expandRow, Rgb565RowKernel widenRow,
                                          PaletteStreamKernel paletteOpaqueRuns,
                                          PaletteStreamKernel paletteTranslucentRuns)
{
    return {{KernelVariants<Kernel, Operations>()...},
            colorBlendFill,
            alphaMaxFill,
            expandRow,
            widenRow,
            paletteOpaqueRuns,
            paletteTranslucentRuns};
}

template <template <int> class Kernel>
constexpr BlitKernelTable MakeKernelTable(BlitKernel colorBlendFill, BlitKernel alphaMaxFill,
                                          Rgb565RowKernel expandRow, Rgb565RowKernel widenRow,
                                          PaletteStreamKernel paletteOpaqueRuns,
                                          PaletteStreamKernel paletteTranslucentRuns)
{
    return MakeKernelTable<Kernel>(std::make_integer_sequence<int, BlitOperation_Count>(),
                                   colorBlendFill,
                                   alphaMaxFill,
                                   expandRow,
                                   widenRow,
                                   paletteOpaqueRuns,
                                   paletteTranslucentRuns);
}
