#include "render/study_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/simd.h"

namespace vx {

namespace {

// Nearer than this to the eye's plane a mark is cut off; the rendering pass
// rejects corners nearer than 0.0001.
constexpr double kNearest = 0.001;
// A mark lying in the ribbon's own surface (T and N at s*, the plane) is
// seen on it: the ribbon hides a mark only when nearer by more than this part
// of the inverse depth (in a parallel view, of the eye's distance).
constexpr float kSameSurface = 2e-3f;
constexpr double kArrowPart = 0.3;    // of the viewer's size
constexpr double kArrowWidths = 10.0;  // at most, for a long ribbon
constexpr int kPlaneOpacity = 90;  // of 256

struct Screen {
    double x = 0.0;
    double y = 0.0;
    // Larger nearer the eye, and affine across a plane on the screen: 1 /
    // depth in perspective, the view-space z in a parallel view.
    double nearness = 0.0;
};

// The camera's projection with its constants worked out once: the
// projection's arithmetic regrouped to one division a point (these pixels
// place marks and test them against the ribbon; they are not the pixels
// the rendering pass truncates).
struct Camera {
    Mat3 r;
    Vec3 c;
    double distance, sx, sy, cx, cy;
    // A parallel view draws every point at the scale the perspective gives
    // the centre's plane; with the eye at or behind the centre, nothing.
    bool parallel;
    double parallelScale;
    explicit Camera(const Viewer& v)
        : r(v.orientation),
          c(v.center),
          distance(v.distance),
          sx(v.focalLength * v.pixelHalfWidth / v.halfWidth),
          sy(v.focalLength * v.pixelHalfHeight / v.halfHeight),
          cx(v.pixelCenterX),
          cy(v.pixelCenterY),
          parallel(v.orthographic != 0),
          parallelScale(1.0 / v.distance) {}

    Vec3 toView(const Vec3& p) const { return r * (p - c); }
    Screen toScreen(const Vec3& q) const {
        if (parallel) return {q.x * parallelScale * sx + cx, cy - q.y * parallelScale * sy, q.z};
        const double nearness = 1.0 / (distance - q.z);
        return {q.x * nearness * sx + cx, cy - q.y * nearness * sy, nearness};
    }
    // As the rendering pass: too near the eye's plane, or too far off.
    bool drawable(const Vec3& q, Screen& out) const {
        if (parallel ? !(distance >= 0.0001) : !(distance - q.z >= 0.0001)) return false;
        out = toScreen(q);
        return std::fabs(out.x) <= 32000.0 && std::fabs(out.y) <= 32000.0;
    }
    // The nearness of nothing, and how much nearer than a mark the ribbon
    // must be to hide it (a mark lying in the ribbon's own surface, as T and
    // N at s* and the plane do, is seen on it).
    float farthest() const { return parallel ? -3.0e38f : 0.0f; }
    bool hides(float ribbon, float mark) const {
        return parallel ? mark < ribbon - kSameSurface * static_cast<float>(std::fabs(distance))
                        : mark < ribbon * (1.0f - kSameSurface);
    }
    // A sample's point and edge on the screen, both drawable or false.
    bool sample(const RibbonSample& s, Screen& point, Screen& edge) const {
        if (parallel) return drawable(toView(s.point), point) && drawable(toView(s.edge), edge);
#if VX_SSE2
        // The point in the low lane, the edge in the high one.
        const __m128d x = _mm_sub_pd(_mm_set_pd(s.edge.x, s.point.x), _mm_set1_pd(c.x));
        const __m128d y = _mm_sub_pd(_mm_set_pd(s.edge.y, s.point.y), _mm_set1_pd(c.y));
        const __m128d z = _mm_sub_pd(_mm_set_pd(s.edge.z, s.point.z), _mm_set1_pd(c.z));
        auto row = [&](int i) {
            const Vec3& m = r.row[i];
            return _mm_add_pd(_mm_add_pd(_mm_mul_pd(y, _mm_set1_pd(m.y)), _mm_mul_pd(x, _mm_set1_pd(m.x))),
                              _mm_mul_pd(z, _mm_set1_pd(m.z)));
        };
        const __m128d depth = _mm_sub_pd(_mm_set1_pd(distance), row(2));
        const __m128d near = _mm_div_pd(_mm_set1_pd(1.0), depth);
        const __m128d px = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(row(0), near), _mm_set1_pd(sx)), _mm_set1_pd(cx));
        const __m128d py = _mm_sub_pd(_mm_set1_pd(cy), _mm_mul_pd(_mm_mul_pd(row(1), near), _mm_set1_pd(sy)));
        const __m128d lowest = _mm_set1_pd(-32000.0), highest = _mm_set1_pd(32000.0);
        const __m128d ok = _mm_and_pd(
            _mm_and_pd(_mm_cmpge_pd(depth, _mm_set1_pd(0.0001)),
                       _mm_and_pd(_mm_cmpge_pd(px, lowest), _mm_cmple_pd(px, highest))),
            _mm_and_pd(_mm_cmpge_pd(py, lowest), _mm_cmple_pd(py, highest)));
        if (_mm_movemask_pd(ok) != 3) return false;
        double xs[2], ys[2], ns[2];
        _mm_storeu_pd(xs, px);
        _mm_storeu_pd(ys, py);
        _mm_storeu_pd(ns, near);
        point = {xs[0], ys[0], ns[0]};
        edge = {xs[1], ys[1], ns[1]};
        return true;
#else
        return drawable(toView(s.point), point) && drawable(toView(s.edge), edge);
#endif
    }
};

// The part of the surface the marks cover, with the ribbon's nearness in it.
struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    float* nearness = nullptr;
    const Camera* camera = nullptr;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    float& at(int x, int y) const { return nearness[static_cast<size_t>(y - y0) * (x1 - x0) + (x - x0)]; }
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Calls visit(x, y, nearness) for each pixel of the region whose centre
// lies inside the convex polygon `p` (corners in either turning sense), row
// by row, the nearness interpolated over the plane through its first three
// corners.
template <int Count, typename Visit>
void fillConvex(const Region& region, const Screen (&p)[Count], Visit visit) {
    double minY = p[0].y, maxY = p[0].y;
    for (const Screen& s : p) {
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    const int y0 = std::max(region.y0, static_cast<int>(std::ceil(minY - 0.5)));
    const int y1 = std::min(region.y1, static_cast<int>(std::floor(maxY - 0.5)) + 1);
    if (y0 >= y1) return;
    // nearness = a x + b y + c through corners 0, 1, 2.
    const double ux = p[1].x - p[0].x, uy = p[1].y - p[0].y, un = p[1].nearness - p[0].nearness;
    const double vx = p[2].x - p[0].x, vy = p[2].y - p[0].y, vn = p[2].nearness - p[0].nearness;
    const double det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-12) return;
    const double a = (un * vy - uy * vn) / det;
    const double b = (ux * vn - un * vx) / det;
    const double c = p[0].nearness - a * p[0].x - b * p[0].y;
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        double left = 1e300, right = -1e300;
        for (int k = 0; k < Count; ++k) {
            const Screen& e0 = p[k];
            const Screen& e1 = p[(k + 1) % Count];
            if ((e0.y <= cy) == (e1.y <= cy)) continue;  // the row misses this side
            const double x = e0.x + (cy - e0.y) * (e1.x - e0.x) / (e1.y - e0.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) continue;
        const int x0 = std::max(region.x0, static_cast<int>(std::ceil(left - 0.5)));
        const int x1 = std::min(region.x1, static_cast<int>(std::floor(right - 0.5)) + 1);
        double n = a * (x0 + 0.5) + b * cy + c;
        for (int x = x0; x < x1; ++x, n += a) visit(x, y, static_cast<float>(n));
    }
}

// The ribbon's nearest surface over the region, from its rungs as the
// rendering pass draws them (a rung with a corner it rejects is not drawn).
// A rung within a few pixels (most of a long ribbon's) counts over its box.
constexpr size_t kRun = 64;  // samples a sphere holds (and the next run's first)

// The spheres of the ribbon's runs, worked out again when it is another.
void prepareRuns(StudyScratch& scratch, std::span<const RibbonSample> samples) {
    const size_t n = samples.size();
    const Vec3 probe[3] = {n ? samples[0].edge : Vec3{}, n ? samples[n / 2].point : Vec3{},
                           n ? samples[n - 1].point : Vec3{}};
    if (scratch.runsOf == samples.data() && scratch.runsCount == n && scratch.runsProbe[0] == probe[0] &&
        scratch.runsProbe[1] == probe[1] && scratch.runsProbe[2] == probe[2]) {
        return;
    }
    scratch.runs.clear();
    for (size_t first = 0; first < n; first += kRun) {
        const size_t last = std::min(n - 1, first + kRun);
        Vec3 sum;
        for (size_t i = first; i <= last; ++i) sum = (sum + samples[i].point) + samples[i].edge;
        const Vec3 centre = (1.0 / (2.0 * static_cast<double>(last - first + 1))) * sum;
        double radius = 0.0;
        for (size_t i = first; i <= last; ++i)
            radius = std::max({radius, length(samples[i].point - centre), length(samples[i].edge - centre)});
        scratch.runs.push_back({centre, radius});
    }
    scratch.runsOf = samples.data();
    scratch.runsCount = n;
    for (int k = 0; k < 3; ++k) scratch.runsProbe[k] = probe[k];
}

// Whether any point of the sphere may land in the region.
bool mayCover(const Region& region, const Camera& camera, const StudyScratch::Run& run) {
    if (!std::isfinite(run.radius)) return true;
    const Vec3 q = camera.toView(run.centre);
    const double r = run.radius;
    double x0, x1, y0, y1;
    if (camera.parallel) {
        x0 = (q.x - r) * camera.parallelScale * camera.sx + camera.cx;
        x1 = (q.x + r) * camera.parallelScale * camera.sx + camera.cx;
        y0 = camera.cy - (q.y + r) * camera.parallelScale * camera.sy;
        y1 = camera.cy - (q.y - r) * camera.parallelScale * camera.sy;
    } else {
        const double nearDepth = camera.distance - q.z - r;
        if (!(nearDepth > 0.0001)) return true;  // about the eye: looked at sample by sample
        const double farDepth = camera.distance - q.z + r;
        auto span = [&](double v, double scale, double& low, double& high) {
            const double a = (v - r) * scale, b = (v + r) * scale;
            low = std::min({a / nearDepth, a / farDepth, b / nearDepth, b / farDepth});
            high = std::max({a / nearDepth, a / farDepth, b / nearDepth, b / farDepth});
        };
        span(q.x, camera.sx, x0, x1);
        x0 += camera.cx;
        x1 += camera.cx;
        double ly, hy;
        span(q.y, camera.sy, ly, hy);
        y0 = camera.cy - hy;
        y1 = camera.cy - ly;
    }
    return !(x1 < region.x0 - 1 || x0 > region.x1 + 1 || y1 < region.y0 - 1 || y0 > region.y1 + 1);
}

void fillRibbonNearness(const Region& region, const Camera& camera, std::span<const RibbonSample> samples,
                        StudyScratch& scratch) {
    std::fill(region.nearness, region.nearness + static_cast<size_t>(region.x1 - region.x0) * (region.y1 - region.y0),
              camera.farthest());
    prepareRuns(scratch, samples);
    Screen point[2], edge[2];
    bool ok[2] = {false, false};
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i % kRun == 0 && !mayCover(region, camera, scratch.runs[i / kRun])) {
            // The run's rungs, and the one to the next run, are all outside.
            i += kRun - 1;
            ok[0] = ok[1] = false;
            continue;
        }
        const int now = static_cast<int>(i & 1);
        ok[now] = camera.sample(samples[i], point[now], edge[now]);
        if (i == 0 || !ok[0] || !ok[1]) continue;
        const int before = 1 - now;
        const Screen& a = point[before];
        const Screen& b = edge[before];
        const Screen& c = edge[now];
        const Screen& d = point[now];
        const double minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
        const double minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
        if (maxX < region.x0 || minX >= region.x1 || maxY < region.y0 || minY >= region.y1) continue;
        if (maxX - minX <= 3.0 && maxY - minY <= 3.0) {
            const float n = static_cast<float>(std::max({a.nearness, b.nearness, c.nearness, d.nearness}));
            const int x0 = std::max(region.x0, static_cast<int>(minX)), x1 = std::min(region.x1 - 1, static_cast<int>(maxX));
            const int y0 = std::max(region.y0, static_cast<int>(minY)), y1 = std::min(region.y1 - 1, static_cast<int>(maxY));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) region.at(x, y) = std::max(region.at(x, y), n);
            continue;
        }
        auto nearest = [&](int x, int y, float n) {
            float& here = region.at(x, y);
            here = std::max(here, n);
        };
        const Screen first[3] = {a, b, c};
        const Screen second[3] = {a, c, d};
        fillConvex(region, first, nearest);
        fillConvex(region, second, nearest);
    }
}

bool seen(const Region& region, int x, int y, float nearness) {
    return !region.contains(x, y) || !region.camera->hides(region.at(x, y), nearness);
}

void put(PixelSurface& surface, int x, int y, ColorRef color) {
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return;
    surface.pixels[static_cast<size_t>(y) * surface.width + x] = color;
}

// A segment in view space, cut at the eye's near plane; false when nothing
// of it is in front.
bool segmentOnScreen(const Camera& camera, Vec3 p, Vec3 q, Screen& a, Screen& b) {
    if (camera.parallel) {
        if (!(camera.distance >= 0.0001)) return false;
        a = camera.toScreen(p);
        b = camera.toScreen(q);
        return std::isfinite(a.x + a.y + b.x + b.y);
    }
    const double limit = camera.distance - kNearest;  // z beyond this is too near
    if (p.z > limit && q.z > limit) return false;
    if (p.z > limit) p = p + ((limit - p.z) / (q.z - p.z)) * (q - p);
    if (q.z > limit) q = q + ((limit - q.z) / (p.z - q.z)) * (p - q);
    a = camera.toScreen(p);
    b = camera.toScreen(q);
    return std::isfinite(a.x + a.y + b.x + b.y);
}

// A line `thickness` pixels wide, pixel by pixel where the ribbon does not
// hide it, cut to the region first (the marks lie within it).
void drawLine(PixelSurface& surface, const Region& region, Screen a, Screen b, ColorRef color, int thickness) {
    // Liang-Barsky against the region.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lows[4] = {-dx, dx, -dy, dy};
    const double gaps[4] = {a.x - region.x0, region.x1 - 1 - a.x, a.y - region.y0, region.y1 - 1 - a.y};
    for (int k = 0; k < 4; ++k) {
        if (lows[k] == 0.0) {
            if (gaps[k] < 0.0) return;
            continue;
        }
        const double t = gaps[k] / lows[k];
        if (lows[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return;
    const Screen from{a.x + t0 * dx, a.y + t0 * dy, a.nearness + t0 * (b.nearness - a.nearness)};
    const Screen to{a.x + t1 * dx, a.y + t1 * dy, a.nearness + t1 * (b.nearness - a.nearness)};
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y)))) + 1;
    const int half = thickness / 2;
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const int x = static_cast<int>(std::floor(from.x + t * (to.x - from.x)));
        const int y = static_cast<int>(std::floor(from.y + t * (to.y - from.y)));
        const auto n = static_cast<float>(from.nearness + t * (to.nearness - from.nearness));
        for (int oy = -half; oy < thickness - half; ++oy)
            for (int ox = -half; ox < thickness - half; ++ox)
                if (seen(region, x + ox, y + oy, n)) put(surface, x + ox, y + oy, color);
    }
}

// opacity in 256ths.
ColorRef blend(ColorRef under, ColorRef over, int opacity) {
    auto mix = [&](uint8 u, uint8 o) { return static_cast<uint8>(u + (((o - u) * opacity + 128) >> 8)); };
    return rgb(mix(redOf(under), redOf(over)), mix(greenOf(under), greenOf(over)), mix(blueOf(under), blueOf(over)));
}

// The letters of the legend, 5 x 7, a row a byte (bit 4 leftmost).
constexpr uint8 kGlyphT[7] = {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04};
constexpr uint8 kGlyphN[7] = {0x11, 0x19, 0x19, 0x15, 0x13, 0x13, 0x11};
constexpr uint8 kGlyphB[7] = {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};

void drawLegend(PixelSurface& surface) {
    const uint8* glyphs[3] = {kGlyphT, kGlyphN, kGlyphB};
    const ColorRef colors[3] = {tangentColor, normalColor, binormalColor};
    for (int k = 0; k < 3; ++k) {
        const int top = 8 + 20 * k;
        for (int y = top + 6; y < top + 9; ++y)
            for (int x = 8; x < 28; ++x) put(surface, x, y, colors[k]);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyphs[k][row] & (0x10 >> col))
                    for (int sy = 0; sy < 2; ++sy)
                        for (int sx = 0; sx < 2; ++sx) put(surface, 34 + 2 * col + sx, top + 2 * row + sy, colors[k]);
    }
}

}  // namespace

double studyArrowLength(const Viewer& viewer, double width) {
    const double part = kArrowPart * viewer.size;
    const double widths = kArrowWidths * std::fabs(width);
    return widths > 0.0 && widths < part ? widths : part;
}

bool drawStudyMarks(PixelSurface& surface, const Viewer& viewer, std::span<const RibbonSample> samples,
                    const FrameAt& at, StudyMarks marks, StudyScratch& scratch) {
    const double width = samples.empty() ? 0.0 : length(samples[0].edge - samples[0].point);
    const bool circleDrawn = std::fabs(at.kappa) >= minCurvature && std::isfinite(at.kappa);
    if (!marks.any() || surface.width <= 0 || surface.height <= 0) return !marks.circle || circleDrawn;
    const double arrow = studyArrowLength(viewer, width);
    const Camera camera(viewer);
    // The lines as view-space segments: three arrows (a shaft and two barbs
    // each) and the circle as 128 chords; the plane is a filled square.
    constexpr int kChords = 128;
    struct Segment {
        Vec3 p, q;
        ColorRef color;
        int thickness;
    };
    Segment segments[9 + kChords];
    int count = 0;
    auto add = [&](const Vec3& p, const Vec3& q, ColorRef color, int thickness) {
        segments[count++] = {camera.toView(p), camera.toView(q), color, thickness};
    };
    if (marks.frame) {
        const Vec3 axes[3] = {at.tangent, at.normal, at.binormal};
        const ColorRef colors[3] = {tangentColor, normalColor, binormalColor};
        for (int k = 0; k < 3; ++k) {
            const Vec3 tip = at.point + arrow * axes[k];
            const Vec3 side = axes[(k + 1) % 3];
            add(at.point, tip, colors[k], 3);
            add(tip, tip + (-0.2 * arrow) * axes[k] + (0.08 * arrow) * side, colors[k], 2);
            add(tip, tip + (-0.2 * arrow) * axes[k] + (-0.08 * arrow) * side, colors[k], 2);
        }
    }
    if (marks.circle && circleDrawn) {
        const Vec3 centre = at.point + (1.0 / at.kappa) * at.normal;
        const double radius = 1.0 / std::fabs(at.kappa);
        auto onCircle = [&](int k) {
            const double phi = 2.0 * std::numbers::pi * k / kChords;
            return centre + ((-std::cos(phi) / at.kappa) * at.normal + (radius * std::sin(phi)) * at.tangent);
        };
        for (int k = 0; k < kChords; ++k) add(onCircle(k), onCircle(k + 1), circleColor, 2);
    }
    // The plane's square, in view space.
    Vec3 square[4];
    for (int k = 0; k < 4; ++k) {
        const double u = (k == 0 || k == 3) ? -arrow : arrow;
        const double v = (k < 2) ? -arrow : arrow;
        square[k] = camera.toView(at.point + (u * at.tangent + v * at.normal));
    }
    Screen squareOnScreen[4];
    bool squareShown = marks.plane;
    for (int k = 0; k < 4 && squareShown; ++k) squareShown = camera.drawable(square[k], squareOnScreen[k]);

    // The region: every mark's pixels, a few pixels round.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    auto cover = [&](const Screen& s) {
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    };
    Screen ends[2 * (9 + kChords)];
    bool shown[9 + kChords];
    for (int k = 0; k < count; ++k) {
        shown[k] = segmentOnScreen(camera, segments[k].p, segments[k].q, ends[2 * k], ends[2 * k + 1]);
        if (shown[k]) {
            cover(ends[2 * k]);
            cover(ends[2 * k + 1]);
        }
    }
    if (squareShown)
        for (const Screen& s : squareOnScreen) cover(s);
    Region region;
    region.x0 = std::max(0, static_cast<int>(std::floor(std::max(minX, -1.0))) - 3);
    region.y0 = std::max(0, static_cast<int>(std::floor(std::max(minY, -1.0))) - 3);
    region.x1 = std::min<int>(surface.width, static_cast<int>(std::ceil(std::min(maxX, 40000.0))) + 4);
    region.y1 = std::min<int>(surface.height, static_cast<int>(std::ceil(std::min(maxY, 40000.0))) + 4);
    if (!region.empty()) {
        const size_t cells = static_cast<size_t>(region.x1 - region.x0) * (region.y1 - region.y0);
        if (scratch.nearness.size() < cells) scratch.nearness.resize(cells);
        region.nearness = scratch.nearness.data();
        region.camera = &camera;
        fillRibbonNearness(region, camera, samples, scratch);
        if (squareShown) {
            fillConvex(region, squareOnScreen, [&](int x, int y, float n) {
                if (!seen(region, x, y, n)) return;
                ColorRef& pixel = surface.pixels[static_cast<size_t>(y) * surface.width + x];
                pixel = blend(pixel, planeColor, kPlaneOpacity);
            });
        }
        for (int k = 0; k < count; ++k) {
            if (shown[k]) drawLine(surface, region, ends[2 * k], ends[2 * k + 1], segments[k].color, segments[k].thickness);
        }
    }
    if (marks.frame) drawLegend(surface);
    return !marks.circle || circleDrawn;
}

}  // namespace vx
