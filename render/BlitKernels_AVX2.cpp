#include "render/BlitKernelParts.h"

// The kernels in AVX2: sixteen pixels per 256-bit register. Most AVX2
// instructions work on the two 128-bit halves apart, so whatever crosses
// the middle (reversing, widening to 32 bits) moves 64-bit quarters first.

#if defined(__x86_64__)

#include <immintrin.h>

#define QUIBB_SIMD_TARGET __attribute__((target("avx2")))
#define QUIBB_SIMD_INLINE __attribute__((target("avx2"), always_inline)) inline

#include "render/SimdIsaSse2.h"

namespace {

struct Avx2 {
    using V = __m256i;
    using Mask = __m256i;
    using ByteMask = uint32_t;
    static constexpr ByteMask allBytes = 0xFFFFFFFF;
    static constexpr int N = 16;
    static constexpr bool maskedParts = false;
    // Without masked parts, palette runs shorter than a vector are drawn in
    // 128-bit vectors rather than through buffers.
    using Half = Sse2;

    QUIBB_SIMD_INLINE static V Set(uint16_t v) { return _mm256_set1_epi16(short(v)); }
    QUIBB_SIMD_INLINE static V Load(const uint16_t* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    QUIBB_SIMD_INLINE static void Store(uint16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    QUIBB_SIMD_INLINE static V LoadAlphas(const uint8_t* p)
    {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    QUIBB_SIMD_INLINE static V Reverse(V v)
    {
        const V words = _mm256_setr_epi8(14,
                                         15,
                                         12,
                                         13,
                                         10,
                                         11,
                                         8,
                                         9,
                                         6,
                                         7,
                                         4,
                                         5,
                                         2,
                                         3,
                                         0,
                                         1,
                                         14,
                                         15,
                                         12,
                                         13,
                                         10,
                                         11,
                                         8,
                                         9,
                                         6,
                                         7,
                                         4,
                                         5,
                                         2,
                                         3,
                                         0,
                                         1);
        return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, words), 0x4E);
    }

    QUIBB_SIMD_INLINE static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    QUIBB_SIMD_INLINE static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    QUIBB_SIMD_INLINE static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
    QUIBB_SIMD_INLINE static V MulHi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    QUIBB_SIMD_INLINE static V And(V a, V b) { return _mm256_and_si256(a, b); }
    QUIBB_SIMD_INLINE static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    template <int Bits>
    QUIBB_SIMD_INLINE static V ShiftLeft(V v)
    {
        return _mm256_slli_epi16(v, Bits);
    }
    template <int Bits>
    QUIBB_SIMD_INLINE static V ShiftRight(V v)
    {
        return _mm256_srli_epi16(v, Bits);
    }

    // Weights are at most 255, so the signed comparison serves.
    QUIBB_SIMD_INLINE static Mask AtMost2(V w) { return _mm256_cmpgt_epi16(Set(3), w); }
    QUIBB_SIMD_INLINE static Mask Equal(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    QUIBB_SIMD_INLINE static Mask AtLeast253(V w) { return _mm256_cmpgt_epi16(w, Set(252)); }
    QUIBB_SIMD_INLINE static bool All(Mask m) { return _mm256_movemask_epi8(m) == -1; }
    QUIBB_SIMD_INLINE static bool None(Mask m) { return _mm256_testz_si256(m, m); }
    QUIBB_SIMD_INLINE static Mask Either(Mask a, Mask b) { return _mm256_or_si256(a, b); }
    QUIBB_SIMD_INLINE static V Select(Mask m, V set, V clear) { return _mm256_blendv_epi8(clear, set, m); }

    QUIBB_SIMD_INLINE static V LoadBytes(const uint8_t* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    QUIBB_SIMD_INLINE static void StoreBytes(uint8_t* p, V v)
    {
        _mm256_storeu_si256(reinterpret_cast<V*>(p), v);
    }
    QUIBB_SIMD_INLINE static V ReverseBytes(V v)
    {
        const V bytes = _mm256_setr_epi8(15,
                                         14,
                                         13,
                                         12,
                                         11,
                                         10,
                                         9,
                                         8,
                                         7,
                                         6,
                                         5,
                                         4,
                                         3,
                                         2,
                                         1,
                                         0,
                                         15,
                                         14,
                                         13,
                                         12,
                                         11,
                                         10,
                                         9,
                                         8,
                                         7,
                                         6,
                                         5,
                                         4,
                                         3,
                                         2,
                                         1,
                                         0);
        return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, bytes), 0x4E);
    }
    QUIBB_SIMD_INLINE static V MaxBytes(V a, V b) { return _mm256_max_epu8(a, b); }
    QUIBB_SIMD_INLINE static ByteMask BytesAtMost(V v, uint8_t limit)
    {
        return ByteMask(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(char(limit))), v)));
    }
    QUIBB_SIMD_INLINE static ByteMask BytesAtLeast(V v, uint8_t limit)
    {
        return ByteMask(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(v, _mm256_set1_epi8(char(limit))), v)));
    }

    // The quarters reordered 0, 2, 1, 3 first, so that the unpacking within
    // each half takes pixels 0..7 into the first store and 8..15 into the second.
    QUIBB_SIMD_INLINE static void StoreWide(uint32_t* p, V high, V low)
    {
        high = _mm256_permute4x64_epi64(high, 0xD8);
        low = _mm256_permute4x64_epi64(low, 0xD8);
        _mm256_storeu_si256(reinterpret_cast<V*>(p), _mm256_unpacklo_epi16(low, high));
        _mm256_storeu_si256(reinterpret_cast<V*>(p + 8), _mm256_unpackhi_epi16(low, high));
    }

    // Sixteen colours loaded one by one, eight a half. Two gathers would do
    // it in fewer instructions, but in more time on many processors (AMD's
    // before Zen 4; Intel's whose microcode mitigates Gather Data Sampling):
    // measured on an AMD EPYC, RLE8 pictures draw 5-17% faster without them.
    using Palette = const uint16_t*;
    QUIBB_SIMD_INLINE static Palette LoadPalette(const uint16_t* p) { return p; }
    QUIBB_SIMD_INLINE static V LookUp(Palette p, V i)
    {
        return _mm256_set_m128i(Sse2::LookUp(p, _mm256_extracti128_si256(i, 1)),
                                Sse2::LookUp(p, _mm256_castsi256_si128(i)));
    }
};

} // namespace

#include "render/SimdKernelTemplates.h"

const BlitKernelTable* Avx2BlitKernels()
{
    return &SimdKernels<Avx2>::table;
}

#else

const BlitKernelTable* Avx2BlitKernels()
{
    return nullptr;
}

#endif
