#pragma once

// The vector operations in SSE2: eight 16-bit lanes per 128-bit register.
// The SSE2 kernels are built over them, and the AVX2 kernels draw what is
// shorter than their own vectors with them, so this is included by both
// files after their QUIBB_SIMD_INLINE and their intrinsics header: each
// gets a copy built for its own instructions.

#include <cstdint>

namespace {

struct Sse2 {
    using V = __m128i;
    using Mask = __m128i;
    using ByteMask = uint32_t;
    static constexpr ByteMask allBytes = 0xFFFF;
    static constexpr int N = 8;
    static constexpr bool maskedParts = false;

    QUIBB_SIMD_INLINE static V Set(uint16_t v) { return _mm_set1_epi16(short(v)); }
    QUIBB_SIMD_INLINE static V Load(const uint16_t* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const V*>(p));
    }
    QUIBB_SIMD_INLINE static void Store(uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    QUIBB_SIMD_INLINE static V LoadAlphas(const uint8_t* p)
    {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(p)), _mm_setzero_si128());
    }
    QUIBB_SIMD_INLINE static V Reverse(V v)
    {
        v = _mm_shufflelo_epi16(v, 0x1B);
        v = _mm_shufflehi_epi16(v, 0x1B);
        return _mm_shuffle_epi32(v, 0x4E);
    }

    QUIBB_SIMD_INLINE static V Add(V a, V b) { return _mm_add_epi16(a, b); }
    QUIBB_SIMD_INLINE static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
    QUIBB_SIMD_INLINE static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
    QUIBB_SIMD_INLINE static V MulHi(V a, V b) { return _mm_mulhi_epu16(a, b); }
    QUIBB_SIMD_INLINE static V And(V a, V b) { return _mm_and_si128(a, b); }
    QUIBB_SIMD_INLINE static V Or(V a, V b) { return _mm_or_si128(a, b); }
    template <int Bits>
    QUIBB_SIMD_INLINE static V ShiftLeft(V v)
    {
        return _mm_slli_epi16(v, Bits);
    }
    template <int Bits>
    QUIBB_SIMD_INLINE static V ShiftRight(V v)
    {
        return _mm_srli_epi16(v, Bits);
    }

    // Weights are at most 255, so the signed comparison serves.
    QUIBB_SIMD_INLINE static Mask AtMost2(V w) { return _mm_cmplt_epi16(w, Set(3)); }
    QUIBB_SIMD_INLINE static Mask Equal(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    QUIBB_SIMD_INLINE static Mask AtLeast253(V w) { return _mm_cmpgt_epi16(w, Set(252)); }
    QUIBB_SIMD_INLINE static bool All(Mask m) { return _mm_movemask_epi8(m) == 0xFFFF; }
    QUIBB_SIMD_INLINE static bool None(Mask m) { return _mm_movemask_epi8(m) == 0; }
    QUIBB_SIMD_INLINE static Mask Either(Mask a, Mask b) { return _mm_or_si128(a, b); }
    QUIBB_SIMD_INLINE static V Select(Mask m, V set, V clear)
    {
        return _mm_or_si128(_mm_and_si128(m, set), _mm_andnot_si128(m, clear));
    }

    QUIBB_SIMD_INLINE static V LoadBytes(const uint8_t* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const V*>(p));
    }
    QUIBB_SIMD_INLINE static void StoreBytes(uint8_t* p, V v)
    {
        _mm_storeu_si128(reinterpret_cast<V*>(p), v);
    }
    QUIBB_SIMD_INLINE static V ReverseBytes(V v)
    {
        return Reverse(_mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
    }
    QUIBB_SIMD_INLINE static V MaxBytes(V a, V b) { return _mm_max_epu8(a, b); }
    QUIBB_SIMD_INLINE static ByteMask BytesAtMost(V v, uint8_t limit)
    {
        return ByteMask(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(char(limit))), v)));
    }
    QUIBB_SIMD_INLINE static ByteMask BytesAtLeast(V v, uint8_t limit)
    {
        return ByteMask(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(char(limit))), v)));
    }

    QUIBB_SIMD_INLINE static void StoreWide(uint32_t* p, V high, V low)
    {
        _mm_storeu_si128(reinterpret_cast<V*>(p), _mm_unpacklo_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<V*>(p + 4), _mm_unpackhi_epi16(low, high));
    }

    // SSE2 has no table lookup: one colour at a time, each into its lane.
    using Palette = const uint16_t*;
    QUIBB_SIMD_INLINE static Palette LoadPalette(const uint16_t* p) { return p; }
    QUIBB_SIMD_INLINE static V LookUp(Palette p, V i)
    {
        V c = _mm_cvtsi32_si128(p[_mm_extract_epi16(i, 0)]);
        c = _mm_insert_epi16(c, p[_mm_extract_epi16(i, 1)], 1);
        c = _mm_insert_epi16(c, p[_mm_extract_epi16(i, 2)], 2);
        c = _mm_insert_epi16(c, p[_mm_extract_epi16(i, 3)], 3);
        c = _mm_insert_epi16(c, p[_mm_extract_epi16(i, 4)], 4);
        c = _mm_insert_epi16(c, p[_mm_extract_epi16(i, 5)], 5);
        c = _mm_insert_epi16(c, p[_mm_extract_epi16(i, 6)], 6);
        return _mm_insert_epi16(c, p[_mm_extract_epi16(i, 7)], 7);
    }
};

} // namespace
