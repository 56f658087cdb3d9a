#include "render/BlitKernelParts.h"

// The kernels in AVX-512 (F, BW and VL): thirty-two pixels per 512-bit
// register. Comparisons give mask registers, which also make the short end
// of a row one masked load and store instead of a trip through buffers.

#if defined(__x86_64__)

#include <immintrin.h>

#define QUIBB_SIMD_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))
#define QUIBB_SIMD_INLINE __attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline

namespace {

struct Avx512 {
    using V = __m512i;
    using Mask = __mmask32;
    using ByteMask = __mmask64;
    static constexpr ByteMask allBytes = ~ByteMask(0);
    static constexpr int N = 32;
    static constexpr bool maskedParts = true;

    QUIBB_SIMD_INLINE static V Set(uint16_t v) { return _mm512_set1_epi16(short(v)); }
    QUIBB_SIMD_INLINE static V Load(const uint16_t* p) { return _mm512_loadu_si512(p); }
    QUIBB_SIMD_INLINE static void Store(uint16_t* p, V v) { _mm512_storeu_si512(p, v); }
    QUIBB_SIMD_INLINE static V LoadAlphas(const uint8_t* p)
    {
        return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    QUIBB_SIMD_INLINE static V Reverse(V v)
    {
        alignas(64) static const uint16_t order[32] = {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21,
                                                       20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10,
                                                       9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
        return _mm512_permutexvar_epi16(_mm512_load_si512(order), v);
    }

    // The first count lanes; masked-off lanes are neither read nor written.
    QUIBB_SIMD_INLINE static Mask PartMask(int count)
    {
        return count >= 32 ? ~Mask(0) : Mask((1u << count) - 1);
    }
    QUIBB_SIMD_INLINE static V LoadPart(const uint16_t* p, int count)
    {
        return _mm512_maskz_loadu_epi16(PartMask(count), p);
    }
    QUIBB_SIMD_INLINE static V LoadAlphasPart(const uint8_t* p, int count)
    {
        return _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(PartMask(count), p));
    }
    QUIBB_SIMD_INLINE static V LoadBytesPart(const uint8_t* p, int count)
    {
        return _mm512_maskz_loadu_epi8(count >= 64 ? ~ByteMask(0) : (ByteMask(1) << count) - 1, p);
    }
    QUIBB_SIMD_INLINE static void StorePart(uint16_t* p, V v, int count)
    {
        _mm512_mask_storeu_epi16(p, PartMask(count), v);
    }

    QUIBB_SIMD_INLINE static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
    QUIBB_SIMD_INLINE static V Sub(V a, V b) { return _mm512_sub_epi16(a, b); }
    QUIBB_SIMD_INLINE static V MulLo(V a, V b) { return _mm512_mullo_epi16(a, b); }
    QUIBB_SIMD_INLINE static V MulHi(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    QUIBB_SIMD_INLINE static V And(V a, V b) { return _mm512_and_si512(a, b); }
    QUIBB_SIMD_INLINE static V Or(V a, V b) { return _mm512_or_si512(a, b); }
    template <int Bits>
    QUIBB_SIMD_INLINE static V ShiftLeft(V v)
    {
        return _mm512_slli_epi16(v, Bits);
    }
    template <int Bits>
    QUIBB_SIMD_INLINE static V ShiftRight(V v)
    {
        return _mm512_srli_epi16(v, Bits);
    }

    QUIBB_SIMD_INLINE static Mask AtMost2(V w) { return _mm512_cmple_epu16_mask(w, Set(2)); }
    QUIBB_SIMD_INLINE static Mask Equal(V a, V b) { return _mm512_cmpeq_epi16_mask(a, b); }
    QUIBB_SIMD_INLINE static Mask AtLeast253(V w) { return _mm512_cmpge_epu16_mask(w, Set(253)); }
    QUIBB_SIMD_INLINE static bool All(Mask m) { return m == ~Mask(0); }
    QUIBB_SIMD_INLINE static bool None(Mask m) { return m == 0; }
    QUIBB_SIMD_INLINE static Mask Either(Mask a, Mask b) { return Mask(a | b); }
    QUIBB_SIMD_INLINE static V Select(Mask m, V set, V clear)
    {
        return _mm512_mask_blend_epi16(m, clear, set);
    }

    QUIBB_SIMD_INLINE static V LoadBytes(const uint8_t* p) { return _mm512_loadu_si512(p); }
    QUIBB_SIMD_INLINE static void StoreBytes(uint8_t* p, V v) { _mm512_storeu_si512(p, v); }
    // Bytes reversed within each 128-bit quarter, then the quarters reversed.
    // (The zero-masked forms with every lane kept are the same instructions;
    // GCC 12's unmasked ones warn of an uninitialised value of their own.)
    QUIBB_SIMD_INLINE static V ReverseBytes(V v)
    {
        alignas(64) static const uint8_t order[64] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                                      15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                                      15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                                      15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        const V reversed = _mm512_shuffle_epi8(v, _mm512_load_si512(order));
        return _mm512_maskz_shuffle_i64x2(0xFF, reversed, reversed, 0x1B);
    }
    QUIBB_SIMD_INLINE static V MaxBytes(V a, V b) { return _mm512_max_epu8(a, b); }
    QUIBB_SIMD_INLINE static ByteMask BytesAtMost(V v, uint8_t limit)
    {
        return _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(char(limit)));
    }
    QUIBB_SIMD_INLINE static ByteMask BytesAtLeast(V v, uint8_t limit)
    {
        return _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(char(limit)));
    }

    // The 64-bit eighths reordered 0, 4, 1, 5, 2, 6, 3, 7 first, so that the
    // unpacking within each quarter takes pixels 0..15 into the first store
    // and 16..31 into the second.
    QUIBB_SIMD_INLINE static void StoreWide(uint32_t* p, V high, V low)
    {
        const V order = _mm512_set_epi64(7, 3, 6, 2, 5, 1, 4, 0);
        high = _mm512_maskz_permutexvar_epi64(0xFF, order, high);
        low = _mm512_maskz_permutexvar_epi64(0xFF, order, low);
        _mm512_storeu_si512(p, _mm512_unpacklo_epi16(low, high));
        _mm512_storeu_si512(p + 16, _mm512_unpackhi_epi16(low, high));
    }

    // The 256 colours in eight registers. One two-register permute looks up
    // 64 of them by an index's low six bits; of the four, bits 6 and 7 choose.
    struct Palette {
        V quarters[4][2];
    };
    QUIBB_SIMD_INLINE static Palette LoadPalette(const uint16_t* p)
    {
        Palette t;
        for (int q = 0; q < 4; ++q) {
            t.quarters[q][0] = _mm512_loadu_si512(p + 64 * q);
            t.quarters[q][1] = _mm512_loadu_si512(p + 64 * q + 32);
        }
        return t;
    }
    QUIBB_SIMD_INLINE static V LookUp(const Palette& t, V i)
    {
        V found[4];
        for (int q = 0; q < 4; ++q) {
            found[q] = _mm512_permutex2var_epi16(t.quarters[q][0], i, t.quarters[q][1]);
        }
        const Mask bit6 = _mm512_test_epi16_mask(i, Set(0x40));
        const Mask bit7 = _mm512_test_epi16_mask(i, Set(0x80));
        return _mm512_mask_blend_epi16(bit7,
                                       _mm512_mask_blend_epi16(bit6, found[0], found[1]),
                                       _mm512_mask_blend_epi16(bit6, found[2], found[3]));
    }
};

} // namespace

#include "render/SimdKernelTemplates.h"

const BlitKernelTable* Avx512BlitKernels()
{
    return &SimdKernels<Avx512>::table;
}

#else

const BlitKernelTable* Avx512BlitKernels()
{
    return nullptr;
}

#endif
