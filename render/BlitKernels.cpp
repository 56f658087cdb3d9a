#include "render/BlitKernels.h"

#include "render/BlitKernelParts.h"
#include "render/PaletteRunWalk.h"
#include "render/Rgb565.h"
#include "render/Transformation.h"

#include <cstddef>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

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
        if constexpr (Walk::direction == 1 && Weight::readsAlpha) {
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
    uint8_t* targetRow = TargetAlphaStart(c);
    for (int j = 0; j < c.height; ++j, rowStart += stepJ, targetRow += c.targetPitch) {
        uint8_t* target = targetRow;
        uint8_t* const end = targetRow + c.width;
        for (ptrdiff_t s = rowStart; target != end; ++target, s += stepI) {
            *target = Rule::Get(*target, sourceAlpha[s], opacity);
        }
    }
}

// Each operation's kernel for transformation T, from its parts.
template <int Operation>
struct ScalarKernel {
    using Parts = BlitOperationParts<Operation>;

    template <int T>
    static void Run(const BlitContext& c)
    {
        if constexpr (Parts::blockMove && SourceWalk<T>::direction == 1) {
            if constexpr (Parts::color) {
                CopyRowBlocks<T>(c.sourceColor, TargetColorStart(c), c);
            } else {
                CopyRowBlocks<T>(c.sourceAlpha, TargetAlphaStart(c), c);
            }
        } else if constexpr (Parts::color) {
            ColorKernel<typename Parts::Source, typename Parts::Weight, T>(c);
        } else {
            AlphaKernel<typename Parts::Rule, T>(c);
        }
    }
};

void ScalarColorBlendFill(const BlitContext& c)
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

void ScalarAlphaMaxFill(const BlitContext& c)
{
    const uint8_t alpha = c.alpha;
    uint8_t* row = TargetAlphaStart(c);
    for (int j = 0; j < c.height; ++j, row += c.targetPitch) {
        for (uint8_t* target = row; target != row + c.width; ++target) {
            *target = *target > alpha ? *target : alpha;
        }
    }
}

// The window surface's layout takes the widened colour without its alpha.
uint32_t WidenXrgb565(uint16_t c)
{
    return Widen565(c) & 0xFFFFFFu;
}

template <uint32_t (*Convert)(uint16_t)>
void ScalarConvertRow(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate)
{
    if (modulate == 0xFFFF) {
        for (size_t i = 0; i < count; ++i) {
            target[i] = Convert(source[i]);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            target[i] = Convert(Modulate565(source[i], modulate));
        }
    }
}

// A palette image's runs one pixel at a time, with the blend rule itself.
struct ScalarPaletteOps {
    const PaletteStream& s;

    void CopyIndices(uint16_t* target, const uint8_t* indices, size_t count) const
    {
        for (size_t i = 0; i < count; ++i) {
            if (indices[i] != s.hole) {
                target[i] = s.palette[indices[i]];
            }
        }
    }
    void BlendIndices(uint16_t* target, const uint8_t* indices, size_t count) const
    {
        for (size_t i = 0; i < count; ++i) {
            if (indices[i] != s.hole) {
                target[i] = Blend565(target[i], s.palette[indices[i]], s.opacity);
            }
        }
    }
    void Pairs(uint16_t* target, const uint8_t* pairs, size_t count) const
    {
        for (size_t i = 0; i < count; ++i, pairs += 2) {
            const unsigned weight = s.opacity == 255 ? pairs[0] : (pairs[0] * unsigned(s.opacity)) >> 8;
            target[i] = Blend565(target[i], s.palette[pairs[1]], weight);
        }
    }
    void BlendColor(uint16_t* target, size_t count, uint16_t color, unsigned weight) const
    {
        for (size_t i = 0; i < count; ++i) {
            target[i] = Blend565(target[i], color, weight);
        }
    }
};

void ScalarPaletteOpaqueRuns(const PaletteStream& s)
{
    DrawOpaqueRuns(s, ScalarPaletteOps{s});
}

void ScalarPaletteTranslucentRuns(const PaletteStream& s)
{
    DrawTranslucentRuns(s, ScalarPaletteOps{s});
}

constexpr BlitKernelTable scalarKernels = MakeKernelTable<ScalarKernel>(
    &ScalarColorBlendFill, &ScalarAlphaMaxFill, &ScalarConvertRow<Expand565>, &ScalarConvertRow<WidenXrgb565>,
    &ScalarPaletteOpaqueRuns, &ScalarPaletteTranslucentRuns);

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

const BlitKernelTable& ScalarBlitKernels()
{
    return scalarKernels;
}

BlitKernel GetBlitKernel(BlitOperation operation, int transformation)
{
    if (operation < 0 || operation >= BlitOperation_Count || transformation < 0 ||
        transformation >= Transformation_Count) {
        return nullptr;
    }
    return ActiveBlitKernels().operations[operation].byTransformation[transformation];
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
    ActiveBlitKernels().colorBlendFill(c);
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
    ActiveBlitKernels().alphaMaxFill(c);
}

void BlendRow(uint16_t* target, const uint16_t* colors, const uint8_t* alphas, size_t count, uint8_t opacity)
{
    BlitContext c;
    c.alpha = opacity;
    c.sourceColor = colors;
    c.sourceAlpha = alphas;
    c.targetColor = target;
    c.sourcePitch = c.targetPitch = c.width = int(count);
    c.sourceHeight = c.height = 1;
    GetBlitKernel(opacity == 255 ? BlitOperation_AlphaBlend : BlitOperation_AlphaOpacityBlend,
                  Transformation_None)(c);
}

void DrawPaletteOpaqueRuns(const PaletteStream& stream)
{
    ActiveBlitKernels().paletteOpaqueRuns(stream);
}

void DrawPaletteTranslucentRuns(const PaletteStream& stream)
{
    ActiveBlitKernels().paletteTranslucentRuns(stream);
}

void ExpandRow565(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate)
{
    ActiveBlitKernels().expandRow(target, source, count, modulate);
}

void WidenRow565(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate)
{
    ActiveBlitKernels().widenRow(target, source, count, modulate);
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
