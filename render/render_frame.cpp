#include "platform/gdi/gdi_objects.h"
#include "render/brush_pair.h"
#include "render/depth_order.h"
#include "render/frame_records.h"
#include "render/shade.h"
#include "render/window_bitmap.h"

#include "platform/simd.h"

// One frame of the ribbon: the samples brought into view space once each
// and projected, every rung given its depth and fill colour by array
// position, the rungs sorted farthest first (painter's order, there is no
// depth buffer) and drawn into the canvas, which then goes to the window in
// one block. A rung's view-space corners serve only its depth, its side and
// its pixels, so they are never stored.
namespace vx {

namespace {

// What a rung's fill colour is made from: the ramps and, for two colours,
// the viewer that tells its sides apart.
struct FillRamps {
    const Viewer& viewer;
    Vec3 light;
    const ColorRef* grey;
    const ColorRef* front;
    const ColorRef* back;
};

// The fill of the rung whose first corner is `first` (in view space) and
// whose normal is `normal` (in world space): its shade from the light, and
// with two colours the side it turns to the eye.
template <bool twoColor>
[[gnu::always_inline]] inline ColorRef fillOf(const FillRamps& ramps, const Vec3& first, const Vec3& normal) {
    const uint8 shade = shadeIndex(dot(normal, ramps.light));
    if constexpr (twoColor) {
        const Vec3 viewNormal = ramps.viewer.orientation * normal;
        return isFrontFacing(ramps.viewer, first, viewNormal) ? ramps.front[shade] : ramps.back[shade];
    } else {
        return ramps.grey[shade];
    }
}

#if VX_SSE2

// One sample in view space with SSE2: the point in the low lane of each
// register, the edge in the high one.
struct SampleInView {
    __m128d x, y, z;
};

// v = R (p - c) for the sample's point and edge at once, each lane with the
// scalar operations of the matrix product: ((v.y r.y + v.x r.x) + v.z r.z).
struct ViewTransform {
    __m128d cx, cy, cz;
    __m128d r[3][3];  // r[i][k]: component k of row i, in both lanes

    explicit ViewTransform(const Viewer& viewer) {
        const Vec3& c = viewer.center;
        cx = _mm_set1_pd(c.x);
        cy = _mm_set1_pd(c.y);
        cz = _mm_set1_pd(c.z);
        for (int i = 0; i < 3; ++i) {
            const Vec3& row = viewer.orientation.row[i];
            r[i][0] = _mm_set1_pd(row.x);
            r[i][1] = _mm_set1_pd(row.y);
            r[i][2] = _mm_set1_pd(row.z);
        }
    }

    SampleInView operator()(const RibbonSample& sample) const {
        const __m128d x = _mm_sub_pd(_mm_set_pd(sample.edge.x, sample.point.x), cx);
        const __m128d y = _mm_sub_pd(_mm_set_pd(sample.edge.y, sample.point.y), cy);
        const __m128d z = _mm_sub_pd(_mm_set_pd(sample.edge.z, sample.point.z), cz);
        auto row = [&](int i) {
            return _mm_add_pd(_mm_add_pd(_mm_mul_pd(y, r[i][1]), _mm_mul_pd(x, r[i][0])), _mm_mul_pd(z, r[i][2]));
        };
        return SampleInView{row(0), row(1), row(2)};
    }
};

// The sample's point and edge projected straight from their lanes.
[[gnu::always_inline]] inline void projectSample(const CornerProjector& project, const SampleInView& s,
                                                 SampleProjection& out) {
    const CornerCodes codes = project(s.x, s.y, s.z, out.pixels);
    out.rejected = static_cast<uint8>(codes.rejected);
    out.onWindow = static_cast<uint8>(~(codes.rejected | codes.offWindow) & 3u);
}

// Rung j joins samples j and j + 1; its corners (a, b, b1, a1) are their
// points and edges, and its depth the z of their mean.
template <bool twoColor>
void fillRungs(const Viewer& viewer, const RibbonSample* ribbon, int rungs, const CornerProjector& project,
               const FillRamps& ramps, FrameRecords& records) {
    const ViewTransform transform(viewer);
    SampleInView s = transform(ribbon[0]);
    projectSample(project, s, records.samples[0]);
    for (int j = 0; j < rungs; ++j) {
        const SampleInView s1 = transform(ribbon[j + 1]);
        const double centerZ = (((_mm_cvtsd_f64(s.z) + _mm_cvtsd_f64(_mm_unpackhi_pd(s.z, s.z))) +
                                 _mm_cvtsd_f64(_mm_unpackhi_pd(s1.z, s1.z))) +
                                _mm_cvtsd_f64(s1.z)) *
                               0.25;
        projectSample(project, s1, records.samples[j + 1]);
        // Corner a, sample j's point, only where two colours ask for its side.
        Vec3 a;
        if constexpr (twoColor) a = Vec3{_mm_cvtsd_f64(s.x), _mm_cvtsd_f64(s.y), _mm_cvtsd_f64(s.z)};
        records.rungs[j] = FrameRung{depthKey(centerZ), j, fillOf<twoColor>(ramps, a, ribbon[j].binormal)};
        s = s1;
    }
}

#else

[[gnu::always_inline]] inline void projectSample(const CornerProjector& project, const Vec3& point, const Vec3& edge,
                                                 SampleProjection& out) {
    const CornerCodes codes = project(point, edge, out.pixels);
    out.rejected = static_cast<uint8>(codes.rejected);
    out.onWindow = static_cast<uint8>(~(codes.rejected | codes.offWindow) & 3u);
}

template <bool twoColor>
void fillRungs(const Viewer& viewer, const RibbonSample* ribbon, int rungs, const CornerProjector& project,
               const FillRamps& ramps, FrameRecords& records) {
    const Mat3& r = viewer.orientation;
    const Vec3& c = viewer.center;
    // Each sample's view-space point and edge are carried to the next rung.
    Vec3 a = r * (ribbon[0].point - c);
    Vec3 b = r * (ribbon[0].edge - c);
    projectSample(project, a, b, records.samples[0]);
    for (int j = 0; j < rungs; ++j) {
        const RibbonSample& next = ribbon[j + 1];
        const Vec3 a1 = r * (next.point - c);
        const Vec3 b1 = r * (next.edge - c);
        const Vec3 center = 0.25 * (((a + b) + b1) + a1);
        projectSample(project, a1, b1, records.samples[j + 1]);
        records.rungs[j] = FrameRung{depthKey(center.z), j, fillOf<twoColor>(ramps, a, ribbon[j].binormal)};
        a = a1;
        b = b1;
    }
}

#endif

// The polygon of a rung that is to be drawn, filled and outlined, with its
// own brush pair.
[[gnu::always_inline]] inline void drawQuadrilateral(WindowBitmap& canvas, DcHandle windowDC, ColorRef fill,
                                           const Point16 (&corner)[4]) {
    selectFrameBrushPair(canvas, windowDC, fill);
    gdi::fast::polygon(canvas.memoryDC, corner, 4);
    releaseFrameBrushPair(canvas, windowDC);
}

// The same in one go, as the drawing layer can when every step would go
// through plainly (gdi::fast::polygonWithOwnBrush); step by step otherwise.
[[gnu::always_inline]] inline void drawQuadrilateralWithOwnBrush(WindowBitmap& canvas, DcHandle windowDC,
                                                                 ColorRef fill, const Point16 (&corner)[4]) {
    if (canvas.isComplete() && windowDC != nullptr && canvas.brush == nullptr &&
        gdi::fast::polygonWithOwnBrush(canvas.memoryDC, windowDC, fill, corner, 4, canvas.oldMemoryBrush,
                                       canvas.oldWindowBrush)) {
        return;
    }
    drawQuadrilateral(canvas, windowDC, fill, corner);
}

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

// Asks for the cache line at p to be fetched ahead of its use.
inline void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace

void WindowBitmap::renderFrame(const Viewer& viewer, Vec3 light, const RibbonSample* ribbon,
                               Quadrilateral* ladder, int16 numSteps) {
    if (!isComplete()) return;
    clearCanvas(viewer.clientHeight);
    DcHandle windowDC = getDC(window);
    if (windowDC == nullptr) return;

    const int rungs = (ribbon != nullptr && ladder != nullptr && numSteps > 1) ? numSteps - 1 : 0;
    FrameRecords& records = frameRecords;
    const CornerProjector project(viewer);
    const FillRamps ramps{viewer, light, greyRamp, frontRamp, backRamp};
    if (rungs > 0) {
        if (twoColor != 0) {
            fillRungs<true>(viewer, ribbon, rungs, project, ramps, records);
        } else {
            fillRungs<false>(viewer, ribbon, rungs, project, ramps, records);
        }
    }
    sortByDepthKey(records.rungs, rungs);

    // Each rung is drawn as drawRung draws it, with its corners' pixels and
    // codes taken from the projections of its two samples.
    selectPenPair(windowDC, outlineColor, 1, PenStyle::Solid);
    constexpr int ahead = 8;
    for (int k = 0; k < rungs; ++k) {
        if (k + ahead < rungs) prefetch(&records.samples[records.rungs[k + ahead].position]);
        const FrameRung& rung = records.rungs[k];
        const SampleProjection& here = records.samples[rung.position];
        const SampleProjection& next = records.samples[rung.position + 1];
        // No clipping against the eye's plane: one corner that cannot be
        // projected drops the whole rung; so do four corners off the window.
        if ((here.rejected | next.rejected) != 0 || (here.onWindow | next.onWindow) == 0) continue;
        const RungCorners corners = rungCorners(here, next);
        drawQuadrilateralWithOwnBrush(*this, windowDC, rung.fill, corners.corner);
    }
    releasePenPair(windowDC);

    bitBlt(windowDC, 0, 0, viewer.clientWidth, viewer.clientHeight, memoryDC, 0, 0, RasterOp::SrcCopy);
    releaseDC(window, windowDC);
}

void WindowBitmap::drawRung(DcHandle windowDC, const Viewer& viewer, Quadrilateral& rung) {
    Point16 corner[4];
    const CornerCodes codes = projectCorners(viewer, rung.corners, corner);
    // No clipping against the eye's plane: one corner that cannot be
    // projected drops the whole rung; so do four corners off the window.
    if (codes.rejected != 0 || codes.onWindow() == 0) return;
    ColorRef fill = greyRamp[rung.shade];
    if (twoColor != 0) {
        const Vec3 viewNormal = viewer.orientation * rung.normal;
        fill = isFrontFacing(viewer, rung.corners[0], viewNormal) ? frontRamp[rung.shade] : backRamp[rung.shade];
    }
    drawQuadrilateral(*this, windowDC, fill, corner);
}

}  // namespace vx
