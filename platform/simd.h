#pragma once

// VX_SSE2 is 1 where the SSE2 paths of the hot loops are built: on machines
// with SSE2, unless the build turns them off (-DVOLUTRIX_SIMD=OFF defines
// VOLUTRIX_NO_SIMD). Every such path has a scalar twin that gives the same
// numbers and pixels to the bit, and a build without SSE2 runs the twins.
#if defined(__SSE2__) && !defined(VOLUTRIX_NO_SIMD)
#define VX_SSE2 1
#include <emmintrin.h>
#else
#define VX_SSE2 0
#endif
