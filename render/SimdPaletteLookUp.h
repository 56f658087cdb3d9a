#pragma once

// Eight palette colours for eight 16-bit indices (0..255), each loaded into
// its lane: SSE2 has no table lookup. The SSE2 path looks up a vector at a
// time this way and the AVX2 path each half of its vector. Included after
// the including file's QUIBB_SIMD_INLINE and its <emmintrin.h> or
// <immintrin.h>, so that it is built for that file's instructions.

#include <cstdint>

namespace {

QUIBB_SIMD_INLINE __m128i LookUpEight(const uint16_t* palette, __m128i indices)
{
    __m128i c = _mm_cvtsi32_si128(palette[_mm_extract_epi16(indices, 0)]);
    c = _mm_insert_epi16(c, palette[_mm_extract_epi16(indices, 1)], 1);
    c = _mm_insert_epi16(c, palette[_mm_extract_epi16(indices, 2)], 2);
    c = _mm_insert_epi16(c, palette[_mm_extract_epi16(indices, 3)], 3);
    c = _mm_insert_epi16(c, palette[_mm_extract_epi16(indices, 4)], 4);
    c = _mm_insert_epi16(c, palette[_mm_extract_epi16(indices, 5)], 5);
    c = _mm_insert_epi16(c, palette[_mm_extract_epi16(indices, 6)], 6);
    return _mm_insert_epi16(c, palette[_mm_extract_epi16(indices, 7)], 7);
}

} // namespace
