#pragma once

#include <algorithm>

#include "curve/ribbon.h"
#include "platform/simd.h"
#include "platform/types.h"
#include "render/frame_records.h"
#include "viewer/viewer.h"

#if VX_SSE2
#include <emmintrin.h>
#endif

// A frame's rungs, arranged for drawing: what the canvas of the window and
// drawRibbon share, so that both draw the same pixels.
namespace vx {

// The colours a frame's rungs are filled from.
struct FrameColours {
    Vec3 light;
    const ColorRef* grey;
    const ColorRef* front;
    const ColorRef* back;
    bool twoColor;
};

// Every rung of the `count` samples given its depth key and fill by array
// position, then the rungs sorted farthest first; answers how many there
// are (count - 1, or 0).
int arrangeFrame(const Viewer& viewer, const FrameColours& colours, const RibbonSample* ribbon, int count,
                 FrameRecords& records);

// The rungs of `count` samples: count - 1, or 0.
int rungsOf(const RibbonSample* ribbon, int count);

// arrangeFrame's first half for rungs [begin, end) alone: their depth keys
// and fills, and the projections of samples begin + 1 to end (and of sample
// 0 when begin is 0). Every rung and sample comes out as the whole frame's
// would, to the bit, so that ranges side by side may go to several threads.
void projectRungs(const Viewer& viewer, const FrameColours& colours, const RibbonSample* ribbon, int begin, int end,
                  FrameRecords& records);

// A rung's four corners in order round it: its first sample's point and
// edge, then the next sample's edge and point.
struct RungCorners {
    Point16 corner[4];
};

[[gnu::always_inline]] inline RungCorners rungCorners(const SampleProjection& here, const SampleProjection& next) {
    RungCorners out;
#if VX_SSE2
    // In one store, which the polygon's one load of all four then takes
    // straight from the store queue (four small stores could not be
    // forwarded to it).
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(here.pixels));
    const __m128i second = _mm_shuffle_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(next.pixels)),
                                             _MM_SHUFFLE(3, 2, 0, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.corner), _mm_unpacklo_epi64(first, second));
#else
    out.corner[0] = here.pixels[0];
    out.corner[1] = here.pixels[1];
    out.corner[2] = next.pixels[1];
    out.corner[3] = next.pixels[0];
#endif
    return out;
}

// The box of a rung's corner points, bounds included: every pixel of its
// polygon lies within it.
struct CornerBox {
    int32 left, top, right, bottom;
};
[[gnu::always_inline]] inline CornerBox cornerBox(const RungCorners& corners) {
    const Point16* p = corners.corner;
    CornerBox box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i) {
        box.left = std::min<int32>(box.left, p[i].x);
        box.right = std::max<int32>(box.right, p[i].x);
        box.top = std::min<int32>(box.top, p[i].y);
        box.bottom = std::max<int32>(box.bottom, p[i].y);
    }
    return box;
}

// Asks for the cache line at p to be fetched ahead of its use.
inline void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The sorted rungs that can be seen, each handed to `draw` with its fill,
// its corners' pixels, taken from the projections of its two samples, and
// its first sample's index.
template <typename Draw>
[[gnu::always_inline]] inline void drawSortedRungs(const FrameRecords& records, int rungs, Draw&& draw) {
    constexpr int ahead = 8;
    for (int k = 0; k < rungs; ++k) {
        if (k + ahead < rungs) prefetch(&records.samples[records.rungs[k + ahead].position]);
        const FrameRung& rung = records.rungs[k];
        const SampleProjection& here = records.samples[rung.position];
        const SampleProjection& next = records.samples[rung.position + 1];
        // No clipping against the eye's plane: one corner that cannot be
        // projected drops the whole rung; so do four corners off the window.
        if ((here.rejected | next.rejected) != 0 || (here.onWindow | next.onWindow) == 0) continue;
        draw(rung.fill, rungCorners(here, next), rung.position);
    }
}

}  // namespace vx
