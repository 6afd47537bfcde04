#include "render/frame_arrangement.h"

#include "render/depth_order.h"
#include "render/orthographic_rungs.h"
#include "render/shade.h"

#include "platform/simd.h"

// A second SSE2 path, for x86-64 processors with AVX, chosen as the frame
// starts.
#if VX_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#define VX_WIDE 1
#include <immintrin.h>

#include <cstdlib>
#include <cstring>
#else
#define VX_WIDE 0
#endif

// One frame of the ribbon: the samples brought into view space once each
// and projected, every rung given its depth and fill colour by array
// position and the rungs sorted farthest first (painter's order, there is no
// depth buffer). A rung's view-space corners serve only its depth, its side
// and its pixels, so they are never stored.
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
// points and edges, and its depth the z of their mean. Rungs [begin, end),
// sample `begin` being projected already unless it is the first.
template <bool twoColor>
void fillRungs(const Viewer& viewer, const RibbonSample* ribbon, int begin, int end,
               const CornerProjector& project, const FillRamps& ramps, FrameRecords& records) {
    const ViewTransform transform(viewer);
    SampleInView s = transform(ribbon[begin]);
    if (begin == 0) projectSample(project, s, records.samples[0]);
    for (int j = begin; j < end; ++j) {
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

#if VX_WIDE
// Whether the processor runs AVX and the system keeps its registers, asked
// once. VOLUTRIX_NO_AVX=1 keeps a frame on the two-lane path, so that the
// tests can check both paths on one machine.
bool hasAvx() {
    static const bool answer = [] {
        const char* refused = std::getenv("VOLUTRIX_NO_AVX");
        if (refused != nullptr && refused[0] != '\0' && std::strcmp(refused, "0") != 0) return false;
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return answer;
}

// Two samples' points and edges in view space, sample j's in lanes 0 and 1,
// sample j + 1's in lanes 2 and 3, with their depths and scales.
struct TwoSamplesInView {
    __m256d x, y, z;
    __m256d depth;  // distance - z
    __m256d scale;  // focalLength / depth
};

// The viewer's values, four lanes each.
struct WideView {
    __m256d cx, cy, cz;
    __m256d r[3][3];  // r[i][k]: component k of row i
    __m256d distance, focal, halfWidth, halfHeight, pixelHalfWidth, pixelHalfHeight, pixelCenterX, pixelCenterY;

    [[gnu::target("avx")]] explicit WideView(const Viewer& viewer) {
        const Vec3& c = viewer.center;
        cx = _mm256_set1_pd(c.x);
        cy = _mm256_set1_pd(c.y);
        cz = _mm256_set1_pd(c.z);
        for (int i = 0; i < 3; ++i) {
            const Vec3& row = viewer.orientation.row[i];
            r[i][0] = _mm256_set1_pd(row.x);
            r[i][1] = _mm256_set1_pd(row.y);
            r[i][2] = _mm256_set1_pd(row.z);
        }
        distance = _mm256_set1_pd(viewer.distance);
        focal = _mm256_set1_pd(viewer.focalLength);
        halfWidth = _mm256_set1_pd(viewer.halfWidth);
        halfHeight = _mm256_set1_pd(viewer.halfHeight);
        pixelHalfWidth = _mm256_set1_pd(viewer.pixelHalfWidth);
        pixelHalfHeight = _mm256_set1_pd(viewer.pixelHalfHeight);
        pixelCenterX = _mm256_set1_pd(viewer.pixelCenterX);
        pixelCenterY = _mm256_set1_pd(viewer.pixelCenterY);
    }

    // ViewTransform of samples n and n + 1, up to the projection's first
    // division.
    [[gnu::target("avx"), gnu::always_inline]] TwoSamplesInView transform(const RibbonSample* n) const {
        const __m256d x = _mm256_sub_pd(_mm256_set_pd(n[1].edge.x, n[1].point.x, n[0].edge.x, n[0].point.x), cx);
        const __m256d y = _mm256_sub_pd(_mm256_set_pd(n[1].edge.y, n[1].point.y, n[0].edge.y, n[0].point.y), cy);
        const __m256d z = _mm256_sub_pd(_mm256_set_pd(n[1].edge.z, n[1].point.z, n[0].edge.z, n[0].point.z), cz);
        __m256d v[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(y, r[i][1]), _mm256_mul_pd(x, r[i][0])),
                                 _mm256_mul_pd(z, r[i][2]));
        }
        const __m256d depth = _mm256_sub_pd(distance, v[2]);
        return TwoSamplesInView{v[0], v[1], v[2], depth, _mm256_div_pd(focal, depth)};
    }
};

// fillRungs two samples at a time, for rungs [begin, end), where AVX holds the point and edge of
// both in one register. Every lane goes through ViewTransform's and
// CornerProjector's own operations in their order, so the pixels, codes,
// depths and fills are those of fillRungs to the bit. The next two samples
// are brought into view, and their first division started, before the
// current two are projected, so that the divisions of one pair overlap the
// work of the other. A last odd rung goes to fillRungs.
template <bool twoColor>
[[gnu::target("avx")]] void fillRungsWide(const Viewer& viewer, const RibbonSample* ribbon, int begin, int end,
                                          const CornerProjector& project, const FillRamps& ramps,
                                          FrameRecords& records) {
    const WideView view(viewer);
    const __m256d lowest = _mm256_set1_pd(-32000.0);
    const __m256d highest = _mm256_set1_pd(32000.0);
    const __m256d nearest = _mm256_set1_pd(0.0001);

    const SampleInView s0 = ViewTransform(viewer)(ribbon[begin]);
    if (begin == 0) projectSample(project, s0, records.samples[0]);
    // Sample j's view-space point and its edge's z, carried to rung j.
    Vec3 a{_mm_cvtsd_f64(s0.x), _mm_cvtsd_f64(s0.y), _mm_cvtsd_f64(s0.z)};
    double edgeZ = _mm_cvtsd_f64(_mm_unpackhi_pd(s0.z, s0.z));
    const int last = begin + (end - begin) / 2 * 2;  // one past the last rung of a pair
    TwoSamplesInView next{};
    if (last > begin) next = view.transform(ribbon + begin + 1);
    for (int j = begin; j < last; j += 2) {
        // Samples j + 1 and j + 2.
        const TwoSamplesInView v = next;
        if (j + 2 < last) next = view.transform(ribbon + j + 3);
        const __m256d fx = _mm256_add_pd(
            _mm256_mul_pd(_mm256_div_pd(_mm256_mul_pd(v.x, v.scale), view.halfWidth), view.pixelHalfWidth),
            view.pixelCenterX);
        const __m256d fy = _mm256_sub_pd(
            view.pixelCenterY,
            _mm256_mul_pd(_mm256_div_pd(_mm256_mul_pd(v.y, v.scale), view.halfHeight), view.pixelHalfHeight));
        const __m256d within =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(fx, lowest, _CMP_GE_OS), _mm256_cmp_pd(fx, highest, _CMP_LE_OS)),
                          _mm256_and_pd(_mm256_cmp_pd(fy, lowest, _CMP_GE_OS), _mm256_cmp_pd(fy, highest, _CMP_LE_OS)));
        const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(v.depth, nearest, _CMP_GE_OS), within);
        const __m128i px = _mm256_cvttpd_epi32(fx);
        const __m128i py = _mm256_cvttpd_epi32(fy);
        const __m128i first = _mm_and_si128(_mm_unpacklo_epi32(px, py), _mm_castpd_si128(_mm256_castpd256_pd128(ok)));
        const __m128i second = _mm_and_si128(_mm_unpackhi_epi32(px, py), _mm_castpd_si128(_mm256_extractf128_pd(ok, 1)));
        const __m128i xy = _mm_packs_epi32(first, second);
        const CornerCodes codes = project.codesOfFour(xy, static_cast<unsigned>(_mm256_movemask_pd(ok)));
        const unsigned onWindow = ~(codes.rejected | codes.offWindow);
        SampleProjection& p1 = records.samples[j + 1];
        SampleProjection& p2 = records.samples[j + 2];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p1.pixels), xy);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p2.pixels), _mm_unpackhi_epi64(xy, xy));
        p1.rejected = static_cast<uint8>(codes.rejected & 3u);
        p1.onWindow = static_cast<uint8>(onWindow & 3u);
        p2.rejected = static_cast<uint8>((codes.rejected >> 2) & 3u);
        p2.onWindow = static_cast<uint8>((onWindow >> 2) & 3u);

        // Point j + 1, edge j + 1, point j + 2, edge j + 2.
        alignas(32) double vx[4], vy[4], vz[4];
        _mm256_store_pd(vz, v.z);
        if constexpr (twoColor) {
            _mm256_store_pd(vx, v.x);
            _mm256_store_pd(vy, v.y);
        }
        const double centerZ = (((a.z + edgeZ) + vz[1]) + vz[0]) * 0.25;
        records.rungs[j] = FrameRung{depthKey(centerZ), j, fillOf<twoColor>(ramps, a, ribbon[j].binormal)};
        Vec3 a1;
        if constexpr (twoColor) a1 = Vec3{vx[0], vy[0], vz[0]};
        const double nextZ = (((vz[0] + vz[1]) + vz[3]) + vz[2]) * 0.25;
        records.rungs[j + 1] =
            FrameRung{depthKey(nextZ), j + 1, fillOf<twoColor>(ramps, a1, ribbon[j + 1].binormal)};
        if constexpr (twoColor) a = Vec3{vx[2], vy[2], vz[2]};
        a.z = vz[2];
        edgeZ = vz[3];
    }
    if (last < end) fillRungs<twoColor>(viewer, ribbon, last, end, project, ramps, records);
}
#endif

#else

[[gnu::always_inline]] inline void projectSample(const CornerProjector& project, const Vec3& point, const Vec3& edge,
                                                 SampleProjection& out) {
    const CornerCodes codes = project(point, edge, out.pixels);
    out.rejected = static_cast<uint8>(codes.rejected);
    out.onWindow = static_cast<uint8>(~(codes.rejected | codes.offWindow) & 3u);
}

template <bool twoColor>
void fillRungs(const Viewer& viewer, const RibbonSample* ribbon, int begin, int end,
               const CornerProjector& project, const FillRamps& ramps, FrameRecords& records) {
    const Mat3& r = viewer.orientation;
    const Vec3& c = viewer.center;
    // Each sample's view-space point and edge are carried to the next rung.
    Vec3 a = r * (ribbon[begin].point - c);
    Vec3 b = r * (ribbon[begin].edge - c);
    if (begin == 0) projectSample(project, a, b, records.samples[0]);
    for (int j = begin; j < end; ++j) {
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

}  // namespace

void projectRungs(const Viewer& viewer, const FrameColours& colours, const RibbonSample* ribbon, int begin, int end,
                  FrameRecords& records) {
    if (begin >= end) return;
    const FillRamps ramps{viewer, colours.light, colours.grey, colours.front, colours.back};
    const bool twoColor = colours.twoColor;
    const CornerProjector project(viewer);
    if (viewer.orthographic != 0) {
        fillOrthographicRungs(viewer, ribbon, begin, end, colours, records);
        return;
    }
#if VX_WIDE
    if (hasAvx()) {
        if (twoColor) {
            fillRungsWide<true>(viewer, ribbon, begin, end, project, ramps, records);
        } else {
            fillRungsWide<false>(viewer, ribbon, begin, end, project, ramps, records);
        }
        return;
    }
#endif
    if (twoColor) {
        fillRungs<true>(viewer, ribbon, begin, end, project, ramps, records);
    } else {
        fillRungs<false>(viewer, ribbon, begin, end, project, ramps, records);
    }
}

int rungsOf(const RibbonSample* ribbon, int count) { return (ribbon != nullptr && count > 1) ? count - 1 : 0; }

int arrangeFrame(const Viewer& viewer, const FrameColours& colours, const RibbonSample* ribbon, int count,
                 FrameRecords& records) {
    const int rungs = rungsOf(ribbon, count);
    projectRungs(viewer, colours, ribbon, 0, rungs, records);
    sortByDepthKey(records.rungs, rungs);
    return rungs;
}

}  // namespace vx
