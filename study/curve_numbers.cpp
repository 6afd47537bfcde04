/*
 * Reduces a ribbon to a handful of figures, taken from its samples and from the frame profile read
 * from them, which must match index for index. Length, curvature sums, size and end gap come
 * first, and the gap decides whether the band counts as closed. Only a closed band goes on to
 * twist and then linking, with writhe as their difference.
 */
#include "study/curve_numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "study/edge_clearance.h"
#include "study/linking_number.h"

namespace vx {

namespace {

// The angle N turns about T from frame a to frame b, once T's own turn is
// taken out by the least rotation that brings T_a onto T_b.
double twistStep(const Vec3& ta, const Vec3& ua, const Vec3& tb, const Vec3& ub) {
    const Vec3 k = cross(ta, tb);  // |k| = sin of T's turn
    const double c = dot(ta, tb);
    Vec3 n = ua - dot(ua, ta) * ta;
    // Rodrigues' rotation with cosine c and axis k, in a form that never divides by |k|, which is
    // 0 on a straight stretch. Where T all but reverses, 1 + c nears 0 and the least rotation is
    // no longer unique, so n stays unturned.
    if (c > -1.0 + 1e-12) n = (c * n + cross(k, n)) + (dot(k, n) / (1.0 + c)) * k;
    const Vec3 m = ub - dot(ub, tb) * tb;
    // The lengths of n and m cancel here. The angle is signed and at most π in size, so a step
    // turning further would count the other way round.
    return std::atan2(dot(tb, cross(n, m)), dot(n, m));
}

}  // namespace

double bandTwist(std::span<const RibbonSample> samples, const FrameProfile& profile) {
    const auto& f = profile.samples;
    if (f.size() < 2 || samples.size() != f.size()) return 0.0;
    auto rung = [&](size_t i) {
        if (profile.width == 0.0) return f[i].normal;
        Vec3 u = samples[i].edge - samples[i].point;
        return normalize(u);
    };
    double turn = 0.0;
    for (size_t i = 0; i + 1 < f.size(); ++i) turn += twistStep(f[i].tangent, rung(i), f[i + 1].tangent, rung(i + 1));
    turn += twistStep(f.back().tangent, rung(f.size() - 1), f.front().tangent, rung(0));
    return turn / (2.0 * std::numbers::pi);
}

CurveNumbers curveNumbers(std::span<const RibbonSample> samples, const FrameProfile& profile) {
    CurveNumbers numbers;
    const int n = static_cast<int>(samples.size());
    numbers.samples = n;
    if (n == 0 || profile.samples.size() != samples.size()) return numbers;
    const double h = profile.stepSize;
    numbers.length = (n - 1) * h;
    // Each step counts with the values at its end, so sample 0 is left out: 4 samples give 3
    // terms, matching a length of 3h.
    for (int i = 1; i < n; ++i) {
        numbers.totalCurvature += std::fabs(profile.samples[i].kappa) * h;
        numbers.totalTorsion += profile.samples[i].tau * h;
    }
    Vec3 low = samples[0].point, high = low;
    for (const RibbonSample& s : samples) {
        low = {std::min(low.x, s.point.x), std::min(low.y, s.point.y), std::min(low.z, s.point.z)};
        high = {std::max(high.x, s.point.x), std::max(high.y, s.point.y), std::max(high.z, s.point.z)};
    }
    numbers.size = length(high - low);
    const FrameAt& first = profile.samples.front();
    const FrameAt& last = profile.samples.back();
    const double gap = length(last.point - first.point);
    numbers.closureGap = numbers.size > 0.0 ? gap / numbers.size : 0.0;
    numbers.frameMismatch = length(last.tangent - first.tangent) + length(last.normal - first.normal);
    numbers.closed = n >= 3 && numbers.size > 0.0 && numbers.closureGap < closedBelow;
    // A band whose two ends meet (within a width) does not pass through
    // itself there: its ends count as neighbours.
    const bool endsMeet = numbers.closed || (n >= 3 && gap < std::fabs(profile.width));
    numbers.edgeClearance = edgeClearance(samples, profile, endsMeet);
    numbers.edgesCloserThanWidth = numbers.edgeClearance < closerBelow;
    if (!numbers.closed) return numbers;
    std::vector<Vec3> curve, edge;
    curve.reserve(static_cast<size_t>(n));
    edge.reserve(static_cast<size_t>(n));
    for (const RibbonSample& s : samples) {
        curve.push_back(s.point);
        edge.push_back(s.edge);
    }
    numbers.twist = bandTwist(samples, profile);
    // Without a linking number the twist still stands, while linking and writhe keep their 0.
    if (const auto lk = linkingNumber(curve, edge)) {
        numbers.linkingFound = true;
        numbers.linking = *lk;
        numbers.writhe = *lk - numbers.twist;
    }
    return numbers;
}

}  // namespace vx
