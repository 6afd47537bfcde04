#pragma once

#include "geometry/mat3.h"
#include "geometry/vec3.h"
#include "platform/types.h"

#include "platform/simd.h"

namespace vx {

// The perspective camera. View coordinates are orientation * (p - center):
// x right, y up, z toward the eye, which sits at (0, 0, distance).
struct Viewer {
    double size = 0.0;        // half-extent along the client area's shorter side
    double halfWidth = 0.0;   // of the view window on the projection plane
    double halfHeight = 0.0;
    double distance = 0.0;    // from center to the eye; any sign
    double lensAngle = 0.0;   // full angle across the view window's width
    double focalLength = 0.0;
    Vec3 center;
    Vec3 eye;
    Mat3 orientation;
    int16 clientWidth = 0;
    int16 clientHeight = 0;
    int16 pixelHalfWidth = 0;
    int16 pixelHalfHeight = 0;
    int16 pixelCenterX = 0;
    int16 pixelCenterY = 0;
    // Nonzero: a parallel projection (viewer/orthographic.h) instead of the
    // perspective one; every placement and motion stays as it is.
    uint8 orthographic = 0;
};

enum ProjectionResult : uint8 { OnWindow = 0, Rejected = 1, OffWindow = 2 };

void initViewer(Viewer& viewer, double size);
void resizeViewer(Viewer& viewer, int16 width, int16 height, int16 dpiX, int16 dpiY);
void setLensAngle(Viewer& viewer, double angle);
void setViewerDistance(Viewer& viewer, double distance);
void setViewerSize(Viewer& viewer, double size);
ProjectionResult projectPoint(const Viewer& viewer, double x, double y, double z, int16& outX,
                              int16& outY);
bool isFrontFacing(const Viewer& viewer, const Vec3& point, const Vec3& normal);

// What projectPoint answers for each of several points, as bit masks: bit k
// stands for point k.
struct CornerCodes {
    unsigned rejected = 0;   // Rejected
    unsigned offWindow = 0;  // OffWindow
    // The rest of the four are OnWindow.
    unsigned onWindow() const { return ~(rejected | offWindow) & 0xFu; }
};

// projectPoint of the four corners of a face, or of two points, at once, for
// many faces seen through one viewer: the viewer's values are loaded once,
// when it is made. out[k] and the codes' bit k are, to the bit, what
// projectPoint gives for point k. With SSE2 two points share each
// operation; every lane is the same IEEE double operation, rounded alone,
// in the same order (a subtraction being the addition of the negated
// value), so nothing changes but the speed.
class CornerProjector {
public:
    explicit CornerProjector(const Viewer& viewer)
#if VX_SSE2
        : distance_(_mm_set1_pd(viewer.distance)),
          focal_(_mm_set1_pd(viewer.focalLength)),
          half_(_mm_set_pd(viewer.halfHeight, viewer.halfWidth)),
          pixelHalf_(_mm_set_pd(viewer.pixelHalfHeight, viewer.pixelHalfWidth)),
          pixelCenter_(_mm_set_pd(viewer.pixelCenterY, viewer.pixelCenterX)),
          halfWidth_(_mm_set1_pd(viewer.halfWidth)),
          halfHeight_(_mm_set1_pd(viewer.halfHeight)),
          pixelHalfWidth_(_mm_set1_pd(viewer.pixelHalfWidth)),
          pixelHalfHeight_(_mm_set1_pd(viewer.pixelHalfHeight)),
          pixelCenterX_(_mm_set1_pd(viewer.pixelCenterX)),
          pixelCenterY_(_mm_set1_pd(viewer.pixelCenterY)),
          limit_(_mm_set_epi16(viewer.clientHeight, viewer.clientWidth, viewer.clientHeight, viewer.clientWidth,
                               viewer.clientHeight, viewer.clientWidth, viewer.clientHeight, viewer.clientWidth))
#else
        : viewer_(viewer)
#endif
    {
    }

    CornerCodes operator()(const Vec3 (&points)[4], Point16 (&out)[4]) const {
#if VX_SSE2
        const Pair first = pair(points[0], points[1]);
        const Pair second = pair(points[2], points[3]);
        const __m128i xy = _mm_packs_epi32(first.xy, second.xy);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), xy);
        return codes(xy, first.drawable | (second.drawable << 2), 0xFu);
#else
        CornerCodes codes;
        for (int k = 0; k < 4; ++k) add(codes, k, points[k], out[k]);
        return codes;
#endif
    }

    // The same for two points, in bits 0 and 1.
    CornerCodes operator()(const Vec3& p, const Vec3& q, Point16 (&out)[2]) const {
#if VX_SSE2
        const Pair both = pair(p, q);
        const __m128i xy = _mm_packs_epi32(both.xy, both.xy);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), xy);
        return codes(xy, both.drawable, 0x3u);
#else
        CornerCodes codes;
        add(codes, 0, p, out[0]);
        add(codes, 1, q, out[1]);
        return codes;
#endif
    }

#if VX_SSE2
    // The same for two points handed over coordinate by coordinate, as a
    // view transform two points at a time leaves them: the first point's x,
    // y and z in the low lanes, the second's in the high ones. Each lane is
    // projectPoint's own sequence of operations, with no shuffling between.
    CornerCodes operator()(__m128d x, __m128d y, __m128d z, Point16 (&out)[2]) const {
        const __m128d depth = _mm_sub_pd(distance_, z);
        const __m128d s = _mm_div_pd(focal_, depth);
        const __m128d fx =
            _mm_add_pd(_mm_mul_pd(_mm_div_pd(_mm_mul_pd(x, s), halfWidth_), pixelHalfWidth_), pixelCenterX_);
        const __m128d fy =
            _mm_sub_pd(pixelCenterY_, _mm_mul_pd(_mm_div_pd(_mm_mul_pd(y, s), halfHeight_), pixelHalfHeight_));
        const __m128d lowest = _mm_set1_pd(-32000.0);
        const __m128d highest = _mm_set1_pd(32000.0);
        const __m128d within = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(fx, lowest), _mm_cmple_pd(fx, highest)),
                                          _mm_and_pd(_mm_cmpge_pd(fy, lowest), _mm_cmple_pd(fy, highest)));
        const __m128d ok = _mm_and_pd(_mm_cmpge_pd(depth, _mm_set1_pd(0.0001)), within);
        // x0 y0 x1 y1 as 32-bit integers, (0, 0) for a point that is rejected.
        const __m128i pixels = _mm_and_si128(_mm_unpacklo_epi32(truncateInRange(fx), truncateInRange(fy)),
                                             _mm_castpd_si128(ok));
        const __m128i xy = _mm_packs_epi32(pixels, pixels);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), xy);
        return codes(xy, static_cast<unsigned>(_mm_movemask_pd(ok)), 0x3u);
    }

    // What operator() answers for four points whose 16-bit pixels are
    // x0 y0 ... x3 y3 in xy, bits 0 to 3 of drawableBits saying which of
    // them are drawable: for a caller that projects four points at once.
    CornerCodes codesOfFour(__m128i xy, unsigned drawableBits) const { return codes(xy, drawableBits, 0xFu); }
#endif

private:
#if VX_SSE2
    // Two points: their pixels as 32-bit x0 y0 x1 y1, (0, 0) for one that is
    // rejected, and in bits 0 and 1 which ones are drawable.
    struct Pair {
        __m128i xy;
        unsigned drawable;
    };

    Pair pair(const Vec3& p, const Vec3& q) const {
        const __m128d nearest = _mm_set1_pd(0.0001);
        // depth = distance - z, and s = focalLength / depth, a point a lane.
        const __m128d depth = _mm_sub_pd(distance_, _mm_set_pd(q.z, p.z));
        const __m128d s = _mm_div_pd(focal_, depth);
        __m128d okP, okQ;
        const __m128i pixelP = pixel(p, _mm_unpacklo_pd(s, s), okP);
        const __m128i pixelQ = pixel(q, _mm_unpackhi_pd(s, s), okQ);
        // A point is drawable when its depth and both its pixels pass; each
        // 64-bit mask lane covers one point's x and y.
        const __m128d ok = _mm_and_pd(_mm_cmpge_pd(depth, nearest), _mm_unpacklo_pd(okP, okQ));
        return Pair{_mm_and_si128(_mm_unpacklo_epi64(pixelP, pixelQ), _mm_castpd_si128(ok)),
                    static_cast<unsigned>(_mm_movemask_pd(ok))};
    }

    // One point (x, y): fx = ((x s) / halfWidth) pixelHalfWidth + pixelCenterX
    // in the low lane, fy = pixelCenterY - ((y s) / halfHeight) pixelHalfHeight
    // in the high one. Answers the pixel, and in `ok` whether both lie within
    // +-32000 (false for a value that is not a number).
    __m128i pixel(const Vec3& p, __m128d s, __m128d& ok) const {
        const __m128d negateY = _mm_set_pd(-0.0, 0.0);
        const __m128d scaled = _mm_div_pd(_mm_mul_pd(_mm_loadu_pd(&p.x), s), half_);
        const __m128d f = _mm_add_pd(_mm_xor_pd(_mm_mul_pd(scaled, pixelHalf_), negateY), pixelCenter_);
        const __m128d within =
            _mm_and_pd(_mm_cmpge_pd(f, _mm_set1_pd(-32000.0)), _mm_cmple_pd(f, _mm_set1_pd(32000.0)));
        ok = _mm_and_pd(within, _mm_shuffle_pd(within, within, 1));
        return truncateInRange(f);  // masked by the caller where out of range
    }

    // The codes of the points whose 16-bit x y pairs are in xy, `mask` saying
    // which points there are.
    CornerCodes codes(__m128i xy, unsigned drawableBits, unsigned mask) const {
        // Off the window: x > clientWidth, y > clientHeight, x < 0 or y < 0;
        // one bit per coordinate, two per point.
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi16(xy, limit_), _mm_cmplt_epi16(xy, _mm_setzero_si128()));
        const unsigned off = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(outside, outside))) & 0xFFu;
        CornerCodes answer;
        answer.rejected = ~drawableBits & mask;
        // Point k is off when bit 2k or 2k + 1 is set: fold each pair into one bit.
        const unsigned pairs = (off | (off >> 1)) & 0x55u;
        const unsigned points = (pairs | (pairs >> 1)) & 0x33u;
        answer.offWindow = ((points | (points >> 2)) & mask) & ~answer.rejected;
        return answer;
    }

    __m128d distance_, focal_, half_, pixelHalf_, pixelCenter_;
    __m128d halfWidth_, halfHeight_, pixelHalfWidth_, pixelHalfHeight_, pixelCenterX_, pixelCenterY_;
    __m128i limit_;
#else
    void add(CornerCodes& codes, int k, const Vec3& p, Point16& out) const {
        const ProjectionResult code = projectPoint(viewer_, p.x, p.y, p.z, out.x, out.y);
        codes.rejected |= (code == Rejected ? 1u : 0u) << k;
        codes.offWindow |= (code == OffWindow ? 1u : 0u) << k;
    }

    const Viewer& viewer_;
#endif
};

// The same for a single face.
inline CornerCodes projectCorners(const Viewer& viewer, const Vec3 (&points)[4], Point16 (&out)[4]) {
    return CornerProjector(viewer)(points, out);
}

}  // namespace vx
