#include "render/BlitKernels.h"

#include "render/Rgb565.h"
#include "render/Transformation.h"

#include <cstddef>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Where each transformation starts in the source plane and how it steps per
// target pixel and per target row (the table in BlitKernels.h);
// contiguousRows when a target row reads one source row left to right. Offsets
// rather than pointers are stepped so that no pointer is ever formed
// outside a plane, even one step past a rotated column.
template <int T>
struct SourceWalk;

template <>
struct SourceWalk<Transformation_None> {
    static constexpr bool contiguousRows = true;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p) { return c.sourceX + c.sourceY * p; }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return 1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return p; }
};

template <>
struct SourceWalk<Transformation_Rotate90> {
    static constexpr bool contiguousRows = false;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return c.sourceY + (ptrdiff_t(c.sourceHeight) - 1 - c.sourceX) * p;
    }
    static ptrdiff_t StepI(ptrdiff_t p) { return -p; }
    static ptrdiff_t StepJ(ptrdiff_t) { return 1; }
};

template <>
struct SourceWalk<Transformation_Rotate180> {
    static constexpr bool contiguousRows = false;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return (p - 1 - c.sourceX) + (ptrdiff_t(c.sourceHeight) - 1 - c.sourceY) * p;
    }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return -1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return -p; }
};

template <>
struct SourceWalk<Transformation_Rotate270> {
    static constexpr bool contiguousRows = false;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return (p - 1 - c.sourceY) + ptrdiff_t(c.sourceX) * p;
    }
    static ptrdiff_t StepI(ptrdiff_t p) { return p; }
    static ptrdiff_t StepJ(ptrdiff_t) { return -1; }
};

template <>
struct SourceWalk<Transformation_MirrorX> {
    static constexpr bool contiguousRows = false;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p) { return (p - 1 - c.sourceX) + c.sourceY * p; }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return -1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return p; }
};

template <>
struct SourceWalk<Transformation_MirrorY> {
    static constexpr bool contiguousRows = true;
    static ptrdiff_t Start(const BlitContext& c, ptrdiff_t p)
    {
        return c.sourceX + (ptrdiff_t(c.sourceHeight) - 1 - c.sourceY) * p;
    }
    static constexpr ptrdiff_t StepI(ptrdiff_t) { return 1; }
    static ptrdiff_t StepJ(ptrdiff_t p) { return -p; }
};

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

// One kernel template for the ten colour operations: the drawn colour and
// the weight are the two things that differ between them.
template <class Source, class Weight, int T>
void ColorKernel(const BlitContext& c)
{
    using Walk = SourceWalk<T>;
    const ptrdiff_t pitch = c.sourcePitch;
    const ptrdiff_t stepI = Walk::StepI(pitch);
    const ptrdiff_t stepJ = Walk::StepJ(pitch);
    const uint16_t* const sourceColor = c.sourceColor;
    const uint8_t* const sourceAlpha = c.sourceAlpha;
    const uint16_t color = c.color;
    const unsigned opacity = c.alpha;
    ptrdiff_t rowStart = Walk::Start(c, pitch);
    uint16_t* targetRow = c.targetColor + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;

    auto drawPixel = [&](uint16_t* target, ptrdiff_t s) {
        if constexpr (!Weight::blends) {
            *target = Source::Get(Source::readsColor ? sourceColor[s] : 0, color);
        } else {
            const unsigned weight = Weight::Get(Weight::readsAlpha ? sourceAlpha[s] : 0, opacity);
            if (weight <= 2) {
                return;
            }
            const uint16_t drawn = Source::Get(Source::readsColor ? sourceColor[s] : 0, color);
            *target = weight >= 253 ? drawn : BlendChannels565(*target, drawn, weight);
        }
    };

    for (int j = 0; j < c.height; ++j, rowStart += stepJ, targetRow += c.targetPitch) {
        uint16_t* target = targetRow;
        uint16_t* const end = targetRow + c.width;
        ptrdiff_t s = rowStart;
        if constexpr (Walk::contiguousRows && Weight::readsAlpha) {
            // Sprites are mostly wholly transparent or wholly opaque: eight
            // alphas read as one word settle eight pixels at once in both
            // cases, and only the pixels in between are weighed one by one.
            for (; end - target >= 8; target += 8, s += 8) {
                uint64_t eight;
                std::memcpy(&eight, sourceAlpha + s, sizeof(eight));
                if (eight == 0) {
                    continue;
                }
                if (Weight::fullAtOpaque && eight == ~uint64_t(0)) {
                    for (int k = 0; k < 8; ++k) {
                        target[k] = Source::Get(Source::readsColor ? sourceColor[s + k] : 0, color);
                    }
                    continue;
                }
                for (int k = 0; k < 8; ++k) {
                    drawPixel(target + k, s + k);
                }
            }
        }
        for (; target != end; ++target, s += stepI) {
            drawPixel(target, s);
        }
    }
}

// The plain copy: whole rows move as blocks when the source is not turned
// or only flipped top to bottom, and the whole region moves as one block
// when source rows, region rows and target rows are all the same length.
template <int T>
void PlainCopyKernel(const BlitContext& c)
{
    if constexpr (SourceWalk<T>::contiguousRows) {
        const ptrdiff_t pitch = c.sourcePitch;
        const uint16_t* source = c.sourceColor + SourceWalk<T>::Start(c, pitch);
        uint16_t* target = c.targetColor + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;
        if (T == Transformation_None && c.sourcePitch == c.width && c.targetPitch == c.width) {
            std::memmove(target, source, size_t(c.width) * size_t(c.height) * sizeof(uint16_t));
            return;
        }
        const size_t rowBytes = size_t(c.width) * sizeof(uint16_t);
        for (int j = 0; j < c.height; ++j) {
            std::memmove(target, source, rowBytes);
            target += c.targetPitch;
            if (j + 1 < c.height) {
                source += SourceWalk<T>::StepJ(pitch);
            }
        }
    } else {
        ColorKernel<PlainSource, OpaqueWeight, T>(c);
    }
}

// The three alpha-plane operations differ only in how the new value meets
// the old one.
struct AlphaMergeRule {
    static uint8_t Get(uint8_t target, uint8_t source, unsigned) { return source > target ? source : target; }
};
struct AlphaMergeOpacityRule {
    static uint8_t Get(uint8_t target, uint8_t source, unsigned opacity)
    {
        const uint8_t scaled = uint8_t((source * opacity) >> 8);
        return scaled > target ? scaled : target;
    }
};
struct AlphaCopyRule {
    static uint8_t Get(uint8_t, uint8_t source, unsigned) { return source; }
};

template <class Rule, int T>
void AlphaKernel(const BlitContext& c)
{
    using Walk = SourceWalk<T>;
    const ptrdiff_t pitch = c.sourcePitch;
    const ptrdiff_t stepI = Walk::StepI(pitch);
    const ptrdiff_t stepJ = Walk::StepJ(pitch);
    const uint8_t* const sourceAlpha = c.sourceAlpha;
    const unsigned opacity = c.alpha;
    ptrdiff_t rowStart = Walk::Start(c, pitch);
    uint8_t* targetRow = c.targetAlpha + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;
    for (int j = 0; j < c.height; ++j, rowStart += stepJ, targetRow += c.targetPitch) {
        uint8_t* target = targetRow;
        uint8_t* const end = targetRow + c.width;
        for (ptrdiff_t s = rowStart; target != end; ++target, s += stepI) {
            *target = Rule::Get(*target, sourceAlpha[s], opacity);
        }
    }
}

// The alpha copy moves blocks under the same conditions as the plain copy.
template <int T>
void AlphaCopyKernel(const BlitContext& c)
{
    if constexpr (SourceWalk<T>::contiguousRows) {
        const ptrdiff_t pitch = c.sourcePitch;
        const uint8_t* source = c.sourceAlpha + SourceWalk<T>::Start(c, pitch);
        uint8_t* target = c.targetAlpha + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;
        if (T == Transformation_None && c.sourcePitch == c.width && c.targetPitch == c.width) {
            std::memmove(target, source, size_t(c.width) * size_t(c.height));
            return;
        }
        for (int j = 0; j < c.height; ++j) {
            std::memmove(target, source, size_t(c.width));
            target += c.targetPitch;
            if (j + 1 < c.height) {
                source += SourceWalk<T>::StepJ(pitch);
            }
        }
    } else {
        AlphaKernel<AlphaCopyRule, T>(c);
    }
}

// Each operation as a type whose Run<T> is its variant for transformation T.
template <class Source, class Weight>
struct ColorOperation {
    template <int T>
    static void Run(const BlitContext& c)
    {
        ColorKernel<Source, Weight, T>(c);
    }
};
template <class Rule>
struct AlphaOperation {
    template <int T>
    static void Run(const BlitContext& c)
    {
        AlphaKernel<Rule, T>(c);
    }
};
struct PlainCopyOperation {
    template <int T>
    static void Run(const BlitContext& c)
    {
        PlainCopyKernel<T>(c);
    }
};
struct AlphaCopyOperation {
    template <int T>
    static void Run(const BlitContext& c)
    {
        AlphaCopyKernel<T>(c);
    }
};

struct KernelVariants {
    BlitKernel byTransformation[Transformation_Count];
};

template <class Operation>
constexpr KernelVariants Variants()
{
    return {{&Operation::template Run<0>,
             &Operation::template Run<1>,
             &Operation::template Run<2>,
             &Operation::template Run<3>,
             &Operation::template Run<4>,
             &Operation::template Run<5>}};
}

// In the order of BlitOperation.
constexpr KernelVariants kernels[BlitOperation_Count] = {
    Variants<PlainCopyOperation>(),
    Variants<ColorOperation<TintedSource, OpaqueWeight>>(),
    Variants<ColorOperation<PlainSource, OpacityWeight>>(),
    Variants<ColorOperation<TintedSource, OpacityWeight>>(),
    Variants<ColorOperation<PlainSource, SourceAlphaWeight>>(),
    Variants<ColorOperation<TintedSource, SourceAlphaWeight>>(),
    Variants<ColorOperation<PlainSource, SourceAlphaOpacityWeight>>(),
    Variants<ColorOperation<TintedSource, SourceAlphaOpacityWeight>>(),
    Variants<ColorOperation<ConstantSource, SourceAlphaWeight>>(),
    Variants<ColorOperation<ConstantSource, SourceAlphaOpacityWeight>>(),
    Variants<AlphaOperation<AlphaMergeRule>>(),
    Variants<AlphaOperation<AlphaMergeOpacityRule>>(),
    Variants<AlphaCopyOperation>(),
};

uint16_t* TargetColorStart(const BlitContext& c)
{
    return c.targetColor + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;
}

uint8_t* TargetAlphaStart(const BlitContext& c)
{
    return c.targetAlpha + ptrdiff_t(c.targetY) * c.targetPitch + c.targetX;
}

} // namespace

namespace {

using FillColorFunction = void (*)(uint16_t* target, size_t count, uint16_t color);

void FillColorPlain(uint16_t* target, size_t count, uint16_t color)
{
    for (size_t i = 0; i < count; ++i) {
        target[i] = color;
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
// Sixteen pixels a store, where the processor has 256-bit stores. After a
// first unaligned store the stores are aligned to 32 bytes (a store across
// two cache lines costs two), and a last unaligned one ends the row; the
// overlaps write the same colour twice. The intrinsics' stores may write
// over objects of any type.
__attribute__((target("avx2"))) void FillColorAvx2(uint16_t* target, size_t count, uint16_t color)
{
    if (count < 16) {
        FillColorPlain(target, count, color);
        return;
    }
    const __m256i sixteen = _mm256_set1_epi16(static_cast<short>(color));
    uint16_t* const end = target + count;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), sixteen);
    target += ((32 - (reinterpret_cast<uintptr_t>(target) & 31)) & 31) / sizeof(uint16_t);
    for (; end - target >= 64; target += 64) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(target), sixteen);
        _mm256_store_si256(reinterpret_cast<__m256i*>(target + 16), sixteen);
        _mm256_store_si256(reinterpret_cast<__m256i*>(target + 32), sixteen);
        _mm256_store_si256(reinterpret_cast<__m256i*>(target + 48), sixteen);
    }
    for (; end - target >= 16; target += 16) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(target), sixteen);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 16), sixteen);
}
#endif

FillColorFunction ChooseFillColor()
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        return FillColorAvx2;
    }
#endif
    return FillColorPlain;
}

} // namespace

// As wide as the processor stores: the plain loop is widened by the
// compiler to what every machine of the target has, and the wider stores
// of this machine are chosen once, when first needed.
void FillColorRow(uint16_t* target, size_t count, uint16_t color)
{
    static const FillColorFunction fill = ChooseFillColor();
    fill(target, count, color);
}

BlitKernel GetBlitKernel(BlitOperation operation, int transformation)
{
    if (operation < 0 || operation >= BlitOperation_Count || transformation < 0 ||
        transformation >= Transformation_Count) {
        return nullptr;
    }
    return kernels[operation].byTransformation[transformation];
}

void ColorFillKernel(const BlitContext& c)
{
    uint16_t* target = TargetColorStart(c);
    if (c.width == c.targetPitch) {
        FillColorRow(target, size_t(c.width) * size_t(c.height), c.color);
        return;
    }
    for (int j = 0; j < c.height; ++j, target += c.targetPitch) {
        FillColorRow(target, size_t(c.width), c.color);
    }
}

void ColorBlendFillKernel(const BlitContext& c)
{
    // The weight is the same for every pixel, so its thresholds are settled
    // once: near-transparent leaves the target, near-opaque is the plain fill.
    const unsigned weight = c.alpha;
    if (weight <= 2) {
        return;
    }
    if (weight >= 253) {
        ColorFillKernel(c);
        return;
    }
    uint16_t* row = TargetColorStart(c);
    for (int j = 0; j < c.height; ++j, row += c.targetPitch) {
        for (uint16_t* target = row; target != row + c.width; ++target) {
            *target = BlendChannels565(*target, c.color, weight);
        }
    }
}

void AlphaFillKernel(const BlitContext& c)
{
    uint8_t* target = TargetAlphaStart(c);
    if (c.width == c.targetPitch) {
        std::memset(target, c.alpha, size_t(c.width) * size_t(c.height));
        return;
    }
    for (int j = 0; j < c.height; ++j, target += c.targetPitch) {
        std::memset(target, c.alpha, size_t(c.width));
    }
}

void AlphaMaxFillKernel(const BlitContext& c)
{
    const uint8_t alpha = c.alpha;
    uint8_t* row = TargetAlphaStart(c);
    for (int j = 0; j < c.height; ++j, row += c.targetPitch) {
        for (uint8_t* target = row; target != row + c.width; ++target) {
            *target = *target > alpha ? *target : alpha;
        }
    }
}

void RunBlitKernels(const BlitContext& c, int transformation)
{
    const bool opaque = c.alpha == 255;
    const bool tinted = c.color != 0xFFFF;
    if (c.targetColor) {
        if (c.sourceColor) {
            // Untinted/tinted and opaque/translucent sit in that order in
            // both groups of four.
            const int first = c.sourceAlpha ? BlitOperation_AlphaBlend : BlitOperation_PlainCopy;
            const int operation = first + (tinted ? 1 : 0) + (opaque ? 0 : 2);
            GetBlitKernel(BlitOperation(operation), transformation)(c);
        } else if (c.sourceAlpha) {
            GetBlitKernel(opaque ? BlitOperation_Mask : BlitOperation_MaskOpacity, transformation)(c);
        } else if (opaque) {
            ColorFillKernel(c);
        } else {
            ColorBlendFillKernel(c);
        }
    }
    if (c.targetAlpha) {
        if (c.sourceAlpha) {
            GetBlitKernel(opaque ? BlitOperation_AlphaMerge : BlitOperation_AlphaMergeOpacity,
                          transformation)(c);
        } else if (opaque) {
            AlphaFillKernel(c);
        } else {
            AlphaMaxFillKernel(c);
        }
    }
}

void RunCopyKernels(const BlitContext& context, int transformation)
{
    BlitContext c = context;
    c.alpha = 255;
    if (c.targetColor) {
        if (c.sourceColor) {
            const bool tinted = c.color != 0xFFFF;
            GetBlitKernel(tinted ? BlitOperation_TintedCopy : BlitOperation_PlainCopy, transformation)(c);
        } else {
            ColorFillKernel(c);
        }
    }
    if (c.targetAlpha) {
        if (c.sourceAlpha) {
            GetBlitKernel(BlitOperation_AlphaCopy, transformation)(c);
        } else {
            AlphaFillKernel(c);
        }
    }
}

void RunFillKernels(const BlitContext& c)
{
    if (c.targetColor) {
        if (c.alpha == 255) {
            ColorFillKernel(c);
        } else {
            ColorBlendFillKernel(c);
        }
    }
    if (c.targetAlpha) {
        if (c.alpha == 255) {
            AlphaFillKernel(c);
        } else {
            AlphaMaxFillKernel(c);
        }
    }
}

void RunFillAlphaKernels(const BlitContext& c)
{
    if (c.targetAlpha) {
        AlphaFillKernel(c);
    }
}
