#pragma once

// VX_SSE2 is 1 where the SSE2 paths of the hot loops are built: on machines
// with SSE2, unless the build turns them off (-DVOLUTRIX_SIMD=OFF defines
// VOLUTRIX_NO_SIMD). Every such path has a scalar twin that gives the same
// numbers and pixels to the bit, and a build without SSE2 runs the twins.
#if defined(__SSE2__) && !defined(VOLUTRIX_NO_SIMD)
#define VX_SSE2 1
#include <emmintrin.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif
#else
#define VX_SSE2 0
#endif

#if VX_SSE2
namespace vx {

// _mm_cvttpd_epi32 for lanes within the 32-bit range: both doubles cut
// toward zero into the low two 32-bit lanes, the high two zero. A lane out
// of range or not a number may come out otherwise than with SSE2, so the
// callers mask such lanes away. The browser build has a truncation of its
// own for this, where the SSE2 one would go lane by lane through libm.
[[gnu::always_inline]] inline __m128i truncateInRange(__m128d v) {
#if defined(__wasm_simd128__)
    return (__m128i)wasm_i32x4_trunc_sat_f64x2_zero((v128_t)v);
#else
    return _mm_cvttpd_epi32(v);
#endif
}

}  // namespace vx
#endif
