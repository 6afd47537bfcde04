#pragma once

#include "geometry/mat3.h"
#include "geometry/vec3.h"
#include "platform/types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// What projectPoint answers for each of a face's four corners, as bit masks:
// bit k stands for corner k.
struct CornerCodes {
    unsigned rejected = 0;  // Rejected
    unsigned offWindow = 0;  // OffWindow
    // The rest are OnWindow.
    unsigned onWindow() const { return ~(rejected | offWindow) & 0xFu; }
};

// projectPoint of the four corners of a face at once, for many faces seen
// through one viewer: the viewer's values are loaded once, when it is made.
// out[k] and the codes' bit k are, to the bit, what projectPoint gives for
// points[k]. With SSE2 two corners share each operation; every lane is the
// same IEEE double operation, rounded alone, in the same order (a
// subtraction being the addition of the negated value), so nothing changes
// but the speed.
class CornerProjector {
public:
    explicit CornerProjector(const Viewer& viewer)
#if defined(__SSE2__)
        : distance_(_mm_set1_pd(viewer.distance)),
          focal_(_mm_set1_pd(viewer.focalLength)),
          half_(_mm_set_pd(viewer.halfHeight, viewer.halfWidth)),
          pixelHalf_(_mm_set_pd(viewer.pixelHalfHeight, viewer.pixelHalfWidth)),
          pixelCenter_(_mm_set_pd(viewer.pixelCenterY, viewer.pixelCenterX)),
          limit_(_mm_set_epi16(viewer.clientHeight, viewer.clientWidth, viewer.clientHeight, viewer.clientWidth,
                               viewer.clientHeight, viewer.clientWidth, viewer.clientHeight, viewer.clientWidth))
#else
        : viewer_(viewer)
#endif
    {
    }

    CornerCodes operator()(const Vec3 (&points)[4], Point16 (&out)[4]) const {
#if defined(__SSE2__)
        const __m128d nearest = _mm_set1_pd(0.0001);
        const __m128d negateY = _mm_set_pd(-0.0, 0.0);
        const __m128d low = _mm_set1_pd(-32000.0);
        const __m128d high = _mm_set1_pd(32000.0);

        // depth = distance - z, and s = focalLength / depth, two corners a lane each.
        const __m128d depth01 = _mm_sub_pd(distance_, _mm_set_pd(points[1].z, points[0].z));
        const __m128d depth23 = _mm_sub_pd(distance_, _mm_set_pd(points[3].z, points[2].z));
        const __m128d s01 = _mm_div_pd(focal_, depth01);
        const __m128d s23 = _mm_div_pd(focal_, depth23);

        // One corner (x, y): fx = ((x s) / halfWidth) pixelHalfWidth + pixelCenterX
        // in the low lane, fy = pixelCenterY - ((y s) / halfHeight) pixelHalfHeight
        // in the high one. Answers the pixel, and in `ok` whether both lie
        // within +-32000 (false for a value that is not a number).
        auto pixel = [&](const Vec3& p, __m128d s, __m128d& ok) {
            const __m128d scaled = _mm_div_pd(_mm_mul_pd(_mm_loadu_pd(&p.x), s), half_);
            const __m128d f = _mm_add_pd(_mm_xor_pd(_mm_mul_pd(scaled, pixelHalf_), negateY), pixelCenter_);
            const __m128d within = _mm_and_pd(_mm_cmpge_pd(f, low), _mm_cmple_pd(f, high));
            ok = _mm_and_pd(within, _mm_shuffle_pd(within, within, 1));
            return _mm_cvttpd_epi32(f);
        };
        __m128d ok0, ok1, ok2, ok3;
        const __m128i p0 = pixel(points[0], _mm_unpacklo_pd(s01, s01), ok0);
        const __m128i p1 = pixel(points[1], _mm_unpackhi_pd(s01, s01), ok1);
        const __m128i p2 = pixel(points[2], _mm_unpacklo_pd(s23, s23), ok2);
        const __m128i p3 = pixel(points[3], _mm_unpackhi_pd(s23, s23), ok3);

        // A corner is drawable when its depth and both its pixels pass; the
        // others give (0, 0). Each 64-bit mask lane covers one corner's x and y.
        const __m128d ok01 = _mm_and_pd(_mm_cmpge_pd(depth01, nearest), _mm_unpacklo_pd(ok0, ok1));
        const __m128d ok23 = _mm_and_pd(_mm_cmpge_pd(depth23, nearest), _mm_unpacklo_pd(ok2, ok3));
        const __m128i xy01 = _mm_and_si128(_mm_unpacklo_epi64(p0, p1), _mm_castpd_si128(ok01));
        const __m128i xy23 = _mm_and_si128(_mm_unpacklo_epi64(p2, p3), _mm_castpd_si128(ok23));
        const __m128i xy = _mm_packs_epi32(xy01, xy23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), xy);

        // Off the window: x > clientWidth, y > clientHeight, x < 0 or y < 0;
        // one bit per coordinate, two per corner.
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi16(xy, limit_), _mm_cmplt_epi16(xy, _mm_setzero_si128()));
        const unsigned off = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(outside, outside))) & 0xFFu;
        CornerCodes codes;
        codes.rejected = ~static_cast<unsigned>(_mm_movemask_pd(ok01) | (_mm_movemask_pd(ok23) << 2)) & 0xFu;
        // Corner k is off when bit 2k or 2k + 1 is set: fold each pair into one bit.
        const unsigned pairs = (off | (off >> 1)) & 0x55u;
        const unsigned offCorners = (pairs | (pairs >> 1)) & 0x33u;
        codes.offWindow = ((offCorners | (offCorners >> 2)) & 0xFu) & ~codes.rejected;
        return codes;
#else
        CornerCodes codes;
        for (int k = 0; k < 4; ++k) {
            const ProjectionResult code =
                projectPoint(viewer_, points[k].x, points[k].y, points[k].z, out[k].x, out[k].y);
            codes.rejected |= (code == Rejected ? 1u : 0u) << k;
            codes.offWindow |= (code == OffWindow ? 1u : 0u) << k;
        }
        return codes;
#endif
    }

private:
#if defined(__SSE2__)
    __m128d distance_, focal_, half_, pixelHalf_, pixelCenter_;
    __m128i limit_;
#else
    const Viewer& viewer_;
#endif
};

// The same for a single face.
inline CornerCodes projectCorners(const Viewer& viewer, const Vec3 (&points)[4], Point16 (&out)[4]) {
    return CornerProjector(viewer)(points, out);
}

}  // namespace vx
