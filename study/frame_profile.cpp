#include "study/frame_profile.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

Vec3 unit(Vec3 v) { return normalize(v); }

// The builder's own tangent at sample i: the step to the next point is h T.
// The last sample has no next point; there T is N x B (B = T x N).
Vec3 tangentAt(std::span<const RibbonSample> samples, int i, const Vec3& normal) {
    const int n = static_cast<int>(samples.size());
    if (i + 1 < n) return unit(samples[i + 1].point - samples[i].point);
    if (n >= 2 && normal == Vec3{}) return unit(samples[i].point - samples[i - 1].point);
    return unit(cross(normal, samples[i].binormal));
}

// The principal normal: the rung's direction, or, on a band of no width,
// B x T (the part of N across T, which is all of it).
Vec3 normalAt(const RibbonSample& sample, double width) {
    if (width != 0.0) return unit((1.0 / width) * (sample.edge - sample.point));
    return Vec3{};
}

struct Frame {
    Vec3 t;
    Vec3 n;
};

Frame frameOf(std::span<const RibbonSample> samples, double width, int i) {
    Vec3 n = normalAt(samples[i], width);
    const Vec3 t = tangentAt(samples, i, n);
    if (n == Vec3{}) n = unit(cross(samples[i].binormal, t));
    return {t, n};
}

// hκ and hτ of the step from `from` (with binormal b) to `to`.
struct StepValues {
    double kappa = 0.0;
    double tau = 0.0;
};

StepValues stepValues(const Frame& from, const Vec3& b, const Frame& to, double stepSize) {
    if (stepSize == 0.0) return {};
    const double c = dot(from.t, from.n);
    const double a = dot(to.t, from.t);
    const double bn = dot(to.t, from.n);
    const double k = (bn - a * c) / (a - bn * c);
    const double nb = dot(to.n, b);
    const double nn = dot(to.n, from.n);
    const double t = nb * (1.0 - k * c) / (nn * dot(b, b));
    return {k / stepSize, t / stepSize};
}

FrameAt frameRecord(const RibbonSample& sample, const Frame& frame, double s, StepValues values) {
    return {s, values.kappa, values.tau, sample.point, frame.t, frame.n, unit(sample.binormal)};
}

// Sample 0's values, on the line through samples 1 and 2.
StepValues extrapolated(StepValues first, StepValues second) {
    return {2.0 * first.kappa - second.kappa, 2.0 * first.tau - second.tau};
}

}  // namespace

namespace {

// The Frenet frame of the polygon through the points: T along each chord,
// N toward which the chords turn, κ the turning angle and τ the angle B
// turns about T, each over h.
FrameProfile polygonProfile(std::span<const RibbonSample> samples, double stepSize, double width) {
    FrameProfile profile;
    profile.stepSize = stepSize;
    profile.width = width;
    const int n = static_cast<int>(samples.size());
    std::vector<Vec3> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) t[i] = n < 2 ? Vec3{1, 0, 0} : unit(samples[std::min(i + 1, n - 1)].point - samples[std::min(i, n - 2)].point);
    Vec3 normal{0, 1, 0}, binormal = cross(t[0], normal);
    bool turned = false;  // a binormal to measure τ from
    std::vector<FrameAt> frames(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double kappa = 0.0, tau = 0.0;
        if (i >= 1) {
            const Vec3 turn = t[i] - t[i - 1];
            kappa = stepSize != 0.0 ? std::atan2(length(cross(t[i - 1], t[i])), dot(t[i - 1], t[i])) / stepSize : 0.0;
            if (length(turn) > 1e-12) {
                const Vec3 b = unit(cross(t[i], unit(turn)));
                const double twist = std::atan2(dot(t[i], cross(binormal, b)), dot(binormal, b));
                if (stepSize != 0.0 && turned) tau = twist / stepSize;
                binormal = b;
                normal = unit(cross(binormal, t[i]));
                turned = true;
            }
        }
        frames[i] = {i * stepSize, kappa, tau, samples[i].point, t[i], normal, binormal};
    }
    // The last sample has no chord of its own: its values are the one's
    // before. The first samples, before the polygon has turned twice, take
    // the values and frame of the third.
    if (n >= 3) {
        frames[n - 1].kappa = frames[n - 2].kappa;
        frames[n - 1].tau = frames[n - 2].tau;
    }
    for (int i = std::min(n, 3) - 2; i >= 0 && n >= 3; --i) {
        frames[i].kappa = frames[i + 1].kappa;
        frames[i].tau = frames[i + 1].tau;
        frames[i].normal = frames[i + 1].normal;
        frames[i].binormal = frames[i + 1].binormal;
    }
    profile.samples = std::move(frames);
    return profile;
}

}  // namespace

FrameProfile frameProfile(std::span<const RibbonSample> samples, double stepSize, double width,
                          bool bandAlongNormal) {
    if (!bandAlongNormal) return polygonProfile(samples, stepSize, width);
    FrameProfile profile;
    profile.stepSize = stepSize;
    profile.width = width;
    const int n = static_cast<int>(samples.size());
    if (n == 0) return profile;
    std::vector<Frame> frames(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) frames[i] = frameOf(samples, width, i);
    std::vector<StepValues> values(static_cast<size_t>(n));
    for (int i = 1; i < n; ++i) values[i] = stepValues(frames[i - 1], samples[i - 1].binormal, frames[i], stepSize);
    if (n >= 3) {
        values[0] = extrapolated(values[1], values[2]);
    } else if (n == 2) {
        values[0] = values[1];
    }
    profile.samples.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) profile.samples.push_back(frameRecord(samples[i], frames[i], i * stepSize, values[i]));
    return profile;
}

FrameAt frameAtSample(std::span<const RibbonSample> samples, double stepSize, double width, int i) {
    const int n = static_cast<int>(samples.size());
    if (n == 0) return {};
    if (i < 0) i = 0;
    if (i >= n) i = n - 1;
    auto valuesAt = [&](int k) {
        return stepValues(frameOf(samples, width, k - 1), samples[k - 1].binormal, frameOf(samples, width, k),
                          stepSize);
    };
    StepValues values;
    if (i >= 1) {
        values = valuesAt(i);
    } else if (n >= 3) {
        values = extrapolated(valuesAt(1), valuesAt(2));
    } else if (n == 2) {
        values = valuesAt(1);
    }
    return frameRecord(samples[i], frameOf(samples, width, i), i * stepSize, values);
}

int sampleNearest(double s, double stepSize, int n) {
    if (n <= 0) return 0;
    if (!(stepSize != 0.0) || !std::isfinite(s)) return 0;
    const double k = std::round(s / stepSize);
    if (!(k > 0.0)) return 0;
    if (k >= n - 1) return n - 1;
    return static_cast<int>(k);
}

}  // namespace vx
