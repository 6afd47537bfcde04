#include "study/edge_clearance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vx {

namespace {

// A sample of either edge: below n the curve's point k, from n on the far
// edge's point k - n.
struct Binned {
    std::uint64_t key;
    std::uint32_t index;
};

// Far beyond any cell a key can tell apart, clamped before it becomes an
// integer.
std::int64_t cellOf(double v, double cell) {
    return static_cast<std::int64_t>(std::clamp(std::floor(v / cell), -1e15, 1e15));
}

std::uint64_t keyOf(std::int64_t x, std::int64_t y, std::int64_t z) {
    // 21 bits a coordinate; far cells that share a key are only tried in vain.
    const auto part = [](std::int64_t v) { return static_cast<std::uint64_t>(v) & 0x1FFFFFu; };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

bool finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Enough pairs for any curve whose samples are spread over more than a few
// widths; a curve crammed into less is closer than its width anyway.
constexpr long kMostPairs = 20'000'000;

// The indices of one edge (from `base`) that lie within `apart` samples of
// sample i, around the curve when it is closed: at most two runs.
struct Runs {
    std::uint32_t from[2];
    std::uint32_t to[2];  // one past
    int count = 0;
};

Runs nearRuns(std::uint32_t base, std::int64_t i, std::int64_t apart, std::int64_t n, bool closed) {
    Runs runs;
    const std::int64_t lo = i - apart, hi = i + apart;
    auto add = [&](std::int64_t a, std::int64_t b) {
        a = std::max<std::int64_t>(a, 0);
        b = std::min<std::int64_t>(b, n - 1);
        if (a > b) return;
        runs.from[runs.count] = static_cast<std::uint32_t>(base + a);
        runs.to[runs.count] = static_cast<std::uint32_t>(base + b + 1);
        ++runs.count;
    };
    if (closed && hi - lo + 1 >= n) {
        add(0, n - 1);
        return runs;
    }
    if (closed && lo < 0) add(n + lo, n - 1);
    add(lo, hi);
    if (closed && hi > n - 1) add(0, hi - n);
    if (runs.count == 2 && runs.from[1] < runs.from[0]) {
        std::swap(runs.from[0], runs.from[1]);
        std::swap(runs.to[0], runs.to[1]);
    }
    return runs;
}

}  // namespace

double edgeClearance(std::span<const RibbonSample> samples, const FrameProfile& profile, bool closed) {
    const double w = std::fabs(profile.width);
    const double stepSize = profile.stepSize;
    const auto n = static_cast<std::uint32_t>(samples.size());
    if (!(w > 0.0) || n < 2 || !std::isfinite(w)) return 1.0;
    double best = w;
    // Near its own sample the band folds over itself where the rung reaches
    // past the centre of curvature (w|κ| > 1): its far edge then comes within
    // |2/(w|κ|) - 1| widths of the curve on the other side of that centre.
    for (const FrameAt& f : profile.samples) {
        const double bend = w * std::fabs(f.kappa);
        if (bend > 1.0 && std::isfinite(bend)) best = std::min(best, w * std::fabs(2.0 / bend - 1.0));
    }
    // Farther along, the curve and its far edge where they come back.
    auto pointOf = [&](std::uint32_t k) { return k < n ? samples[k].point : samples[k - n].edge; };
    std::vector<Binned> binned;
    binned.reserve(2 * static_cast<size_t>(n));
    // Samples closer than a fiftieth of the width along the curve add
    // nothing but time: every stride-th is enough to find a distance to
    // within some 1.5 % of the width.
    const double h = std::fabs(stepSize);
    const std::uint32_t stride =
        h > 0.0 ? static_cast<std::uint32_t>(std::clamp(w / (50.0 * h), 1.0, static_cast<double>(n))) : 1;
    auto taken = [&](std::uint32_t k) { return (k % n) % stride == 0 || k % n == n - 1; };
    for (std::uint32_t k = 0; k < 2 * n; ++k) {
        if (!taken(k)) continue;
        const Vec3 p = pointOf(k);
        if (finite(p)) binned.push_back({keyOf(cellOf(p.x, w), cellOf(p.y, w), cellOf(p.z, w)), k});
    }
    std::sort(binned.begin(), binned.end(),
              [](const Binned& a, const Binned& b) { return a.key < b.key || (a.key == b.key && a.index < b.index); });
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> cells;
    cells.reserve(binned.size() / 4 + 1);
    for (std::uint32_t m = 0; m < binned.size();) {
        std::uint32_t e = m;
        while (e < binned.size() && binned[e].key == binned[m].key) ++e;
        cells.emplace(binned[m].key, std::make_pair(m, e));
        m = e;
    }
    const auto apart = h > 0.0 ? static_cast<std::int64_t>(std::min(std::numbers::pi * w / h, 1e9)) : std::int64_t{n};
    long pairs = 0;
    for (std::uint32_t i = 0; i < n && pairs < kMostPairs; ++i) {
        const Vec3 p = samples[i].point;
        if (!taken(i) || !finite(p)) continue;
        const Runs curveRuns = nearRuns(0, i, apart, n, closed);
        const Runs edgeRuns = nearRuns(n, i, apart, n, closed);
        const std::int64_t cx = cellOf(p.x, w), cy = cellOf(p.y, w), cz = cellOf(p.z, w);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find(keyOf(cx + dx, cy + dy, cz + dz));
                    if (found == cells.end()) continue;
                    std::uint32_t m = found->second.first;
                    const std::uint32_t end = found->second.second;
                    // The cell's samples in index order, skipping the runs near i.
                    auto skip = [&](const Runs& runs) {
                        for (int r = 0; r < runs.count && m < end; ++r) {
                            const std::uint32_t k = binned[m].index;
                            if (k >= runs.from[r] && k < runs.to[r]) {
                                m = static_cast<std::uint32_t>(
                                    std::lower_bound(binned.begin() + m, binned.begin() + end, runs.to[r],
                                                     [&](const Binned& b, std::uint32_t v) { return b.index < v; }) -
                                    binned.begin());
                            }
                        }
                    };
                    while (m < end) {
                        skip(curveRuns);
                        skip(edgeRuns);
                        if (m >= end) break;
                        const std::uint32_t k = binned[m].index;
                        ++m;
                        if (k < n && k <= i) continue;  // each pair of the curve once
                        ++pairs;
                        best = std::min(best, length(pointOf(k) - p));
                    }
                }
    }
    return best / w;
}

}  // namespace vx
