#include "render/depth_order.h"
#include "render/shade.h"
#include "render/window_bitmap.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One frame of the ribbon: the samples brought into view space once each,
// the rungs filled by array position, sorted farthest first (painter's
// order, there is no depth buffer), shaded from the light and drawn into the
// canvas, which then goes to the window in one block.
namespace vx {

namespace {

// A sample's point and edge as pixels, as projectPoint gives them, and which
// of the two it rejected or found on the window (bit 0 the point, bit 1 the
// edge). Every sample is projected once a frame, while it is filled in, and
// the two rungs it belongs to take its pixels from here.
struct SampleProjection {
    Point16 pixels[2];  // the point's, then the edge's
    uint8 rejected;
    uint8 onWindow;
};

[[gnu::always_inline]] inline void projectSample(const CornerProjector& project, const Vec3& point, const Vec3& edge,
                                                 SampleProjection& out) {
    const CornerCodes codes = project(point, edge, out.pixels);
    out.rejected = static_cast<uint8>(codes.rejected);
    out.onWindow = static_cast<uint8>(~(codes.rejected | codes.offWindow) & 3u);
}

#if defined(__SSE2__)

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

// The rungs by array position, as in the scalar loop below, with the
// corners and the centre stored two doubles at a time.
static_assert(sizeof(Vec3) == 3 * sizeof(double) && offsetof(Quadrilateral, corners) == 0 &&
                  offsetof(Quadrilateral, center) == 12 * sizeof(double) &&
                  offsetof(Quadrilateral, normal) == 15 * sizeof(double),
              "a rung's corners, centre and normal are 18 doubles in a row");
void fillLadder(const Viewer& viewer, const RibbonSample* ribbon, Quadrilateral* ladder, DepthEntry* depth,
                int rungs, const CornerProjector& project, SampleProjection* projected) {
    const ViewTransform transform(viewer);
    const __m128d quarter = _mm_set1_pd(0.25);
    SampleInView s = transform(ribbon[0]);
    for (int j = 0; j < rungs; ++j) {
        const SampleInView s1 = transform(ribbon[j + 1]);
        // a = (x, y, z) of s's low lanes, b of its high lanes; a1 and b1 of s1.
        const __m128d aXY = _mm_unpacklo_pd(s.x, s.y);
        const __m128d bXY = _mm_unpackhi_pd(s.x, s.y);
        const __m128d a1XY = _mm_unpacklo_pd(s1.x, s1.y);
        const __m128d b1XY = _mm_unpackhi_pd(s1.x, s1.y);
        const __m128d centerXY = _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_add_pd(aXY, bXY), b1XY), a1XY), quarter);
        const double centerZ = (((_mm_cvtsd_f64(s.z) + _mm_cvtsd_f64(_mm_unpackhi_pd(s.z, s.z))) +
                                 _mm_cvtsd_f64(_mm_unpackhi_pd(s1.z, s1.z))) +
                                _mm_cvtsd_f64(s1.z)) *
                               0.25;
        // corners = (a, b, b1, a1) and then center and normal: 18 doubles in a row.
        double* out = &ladder[j].corners[0].x;
        _mm_storeu_pd(out + 0, aXY);
        _mm_storeu_pd(out + 2, _mm_shuffle_pd(s.z, s.x, 2));    // a.z, b.x
        _mm_storeu_pd(out + 4, _mm_unpackhi_pd(s.y, s.z));      // b.y, b.z
        _mm_storeu_pd(out + 6, b1XY);
        _mm_storeu_pd(out + 8, _mm_shuffle_pd(s1.z, s1.x, 1));  // b1.z, a1.x
        _mm_storeu_pd(out + 10, _mm_unpacklo_pd(s1.y, s1.z));   // a1.y, a1.z
        const Vec3& m = ribbon[j].binormal;
        _mm_storeu_pd(out + 12, centerXY);
        _mm_storeu_pd(out + 14, _mm_set_pd(m.x, centerZ));
        _mm_storeu_pd(out + 16, _mm_loadu_pd(&m.y));
        depth[j] = DepthEntry{depthKey(centerZ), j};
        // From the values in hand, not read back from the rung: a load that
        // straddles two stores just made waits for them to land.
        Vec3 point;
        Vec3 edge;
        _mm_storeu_pd(&point.x, a1XY);
        point.z = _mm_cvtsd_f64(s1.z);
        _mm_storeu_pd(&edge.x, b1XY);
        edge.z = _mm_cvtsd_f64(_mm_unpackhi_pd(s1.z, s1.z));
        projectSample(project, point, edge, projected[j + 1]);
        s = s1;
    }
    projectSample(project, ladder[0].corners[0], ladder[0].corners[1], projected[0]);
}

#else

void fillLadder(const Viewer& viewer, const RibbonSample* ribbon, Quadrilateral* ladder, DepthEntry* depth,
                int rungs, const CornerProjector& project, SampleProjection* projected) {
    const Mat3& r = viewer.orientation;
    const Vec3& c = viewer.center;
    // Each sample's view-space point and edge are carried to the next rung.
    Vec3 a = r * (ribbon[0].point - c);
    Vec3 b = r * (ribbon[0].edge - c);
    for (int j = 0; j < rungs; ++j) {
        const RibbonSample& next = ribbon[j + 1];
        const Vec3 a1 = r * (next.point - c);
        const Vec3 b1 = r * (next.edge - c);
        // The centre from the same four values, before they are stored,
        // so that nothing is read back from the ladder.
        const Vec3 center = 0.25 * (((a + b) + b1) + a1);
        Quadrilateral& rung = ladder[j];
        rung.corners[0] = a;
        rung.corners[1] = b;
        rung.corners[2] = b1;
        rung.corners[3] = a1;
        rung.center = center;
        rung.normal = ribbon[j].binormal;
        depth[j] = DepthEntry{depthKey(center.z), j};
        projectSample(project, a1, b1, projected[j + 1]);
        a = a1;
        b = b1;
    }
    projectSample(project, ladder[0].corners[0], ladder[0].corners[1], projected[0]);
}

#endif

// The rest of drawRung once a rung's corners are projected and it is to be
// drawn: its fill colour, and the polygon with its own brush pair.
[[gnu::always_inline]] inline void fillAndOutline(WindowBitmap& canvas, DcHandle windowDC, const Viewer& viewer,
                                                  const Quadrilateral& rung, const Point16 (&corner)[4]) {
    ColorRef fill = canvas.greyRamp[rung.shade];
    if (canvas.twoColor != 0) {
        const Vec3 viewNormal = viewer.orientation * rung.normal;
        fill = isFrontFacing(viewer, rung.corners[0], viewNormal) ? canvas.frontRamp[rung.shade]
                                                                  : canvas.backRamp[rung.shade];
    }
    canvas.selectBrushPair(windowDC, fill);
    polygon(canvas.memoryDC, corner, 4);
    canvas.releaseBrushPair(windowDC);
}

// drawRung for a rung of the frame, whose corners were projected with its
// samples: `here` is the projection of the sample at the rung's position
// before the sort, `next` of the one after it.
[[gnu::always_inline]] inline void drawProjectedRung(WindowBitmap& canvas, DcHandle windowDC, const Viewer& viewer,
                                                     const Quadrilateral& rung, const SampleProjection& here,
                                                     const SampleProjection& next) {
    // No clipping against the eye's plane: one corner that cannot be
    // projected drops the whole rung; so do four corners off the window.
    if ((here.rejected | next.rejected) != 0 || (here.onWindow | next.onWindow) == 0) return;
    const Point16 corner[4] = {here.pixels[0], here.pixels[1], next.pixels[1], next.pixels[0]};
    fillAndOutline(canvas, windowDC, viewer, rung, corner);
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
    clearCanvas();
    DcHandle windowDC = getDC(window);
    if (windowDC == nullptr) return;

    const int rungs = (ribbon != nullptr && ladder != nullptr && numSteps > 1) ? numSteps - 1 : 0;
    // Working values of the frame, on the stack like everything else it uses.
    DepthEntry depth[maxRungs];
    SampleProjection projected[maxRungs + 1];
    const CornerProjector project(viewer);
    if (rungs > 0) fillLadder(viewer, ribbon, ladder, depth, rungs, project, projected);

    // Afterwards depth[j].position is where rung j was filled: its samples.
    sortLadderByDepth(ladder, depth, rungs);

    // Each rung is drawn as drawRung draws it, with its corners' pixels and
    // codes taken from the projections of its two samples.
    selectPenPair(windowDC, outlineColor, 1, PenStyle::Solid);
    constexpr int ahead = 8;
    for (int j = 0; j < rungs; ++j) {
        if (j + ahead < rungs) prefetch(&projected[depth[j + ahead].position]);
        Quadrilateral& rung = ladder[j];
        rung.shade = shadeIndex(dot(rung.normal, light));
        const int position = depth[j].position;
        drawProjectedRung(*this, windowDC, viewer, rung, projected[position], projected[position + 1]);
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
    fillAndOutline(*this, windowDC, viewer, rung, corner);
}

}  // namespace vx
