#pragma once

#include <cstdint>

#include "platform/simd.h"
#include "platform/types.h"

#if VX_SSE2
#include <emmintrin.h>
#endif

namespace vx {

// The box of the pixels a frame's quadrilaterals may have written: every
// pixel of a polygon, its outline included, lies within the box of its
// points, both ends included. The canvas outside the box keeps the
// background, so the next frame clears the box alone and every pixel of the
// canvas is what clearing it whole would have left.
class DrawnExtent {
public:
    [[gnu::always_inline]] void add(const Point16 (&corner)[4]) {
#if VX_SSE2
        const __m128i points = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner));
        low_ = _mm_min_epi16(low_, points);
        high_ = _mm_max_epi16(high_, points);
#else
        for (const Point16& p : corner) {
            lowX_ = p.x < lowX_ ? p.x : lowX_;
            lowY_ = p.y < lowY_ ? p.y : lowY_;
            highX_ = p.x > highX_ ? p.x : highX_;
            highY_ = p.y > highY_ ? p.y : highY_;
        }
#endif
    }

    // The box of both.
    void merge(const DrawnExtent& other) {
#if VX_SSE2
        low_ = _mm_min_epi16(low_, other.low_);
        high_ = _mm_max_epi16(high_, other.high_);
#else
        lowX_ = other.lowX_ < lowX_ ? other.lowX_ : lowX_;
        lowY_ = other.lowY_ < lowY_ ? other.lowY_ : lowY_;
        highX_ = other.highX_ > highX_ ? other.highX_ : highX_;
        highY_ = other.highY_ > highY_ ? other.highY_ : highY_;
#endif
    }

    // The box as a rectangle (right and bottom exclusive) cut to a surface
    // of width x height; empty, all zero, when nothing was added or nothing
    // of it is on the surface.
    Rect on(int32 width, int32 height) const {
        int32 lowX = 0, lowY = 0, highX = 0, highY = 0;
#if VX_SSE2
        // Lanes x0 y0 x1 y1 x2 y2 x3 y3: fold the four points into lanes 0, 1.
        __m128i low = _mm_min_epi16(low_, _mm_shuffle_epi32(low_, _MM_SHUFFLE(1, 0, 3, 2)));
        low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
        __m128i high = _mm_max_epi16(high_, _mm_shuffle_epi32(high_, _MM_SHUFFLE(1, 0, 3, 2)));
        high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
        lowX = static_cast<int16>(_mm_extract_epi16(low, 0));
        lowY = static_cast<int16>(_mm_extract_epi16(low, 1));
        highX = static_cast<int16>(_mm_extract_epi16(high, 0));
        highY = static_cast<int16>(_mm_extract_epi16(high, 1));
#else
        lowX = lowX_;
        lowY = lowY_;
        highX = highX_;
        highY = highY_;
#endif
        const int32 left = lowX < 0 ? 0 : lowX;
        const int32 top = lowY < 0 ? 0 : lowY;
        const int32 right = highX + 1 > width ? width : highX + 1;
        const int32 bottom = highY + 1 > height ? height : highY + 1;
        if (left >= right || top >= bottom) return Rect{};
        return Rect{left, top, right, bottom};
    }

private:
#if VX_SSE2
    __m128i low_ = _mm_set1_epi16(32767);
    __m128i high_ = _mm_set1_epi16(-32768);
#else
    int16 lowX_ = 32767, lowY_ = 32767, highX_ = -32768, highY_ = -32768;
#endif
};

}  // namespace vx
