#include "render/BlitKernelParts.h"

// The kernels in SSE2, which every x86-64 processor has: eight pixels per
// 128-bit register.

#if defined(__x86_64__)

#include <emmintrin.h>

#define QUIBB_SIMD_TARGET __attribute__((target("sse2")))
#define QUIBB_SIMD_INLINE __attribute__((target("sse2"), always_inline)) inline

#include "render/SimdIsaSse2.h"

#include "render/SimdKernelTemplates.h"

const BlitKernelTable* Sse2BlitKernels()
{
    return &SimdKernels<Sse2>::table;
}

#else

const BlitKernelTable* Sse2BlitKernels()
{
    return nullptr;
}

#endif
