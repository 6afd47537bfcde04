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

struct Binned {
    std::uint64_t key;
    std::uint32_t index;  // below n: the curve's sample; from n on: the edge's
};

std::int64_t cellOf(double v, double cell) { return static_cast<std::int64_t>(std::floor(v / cell)); }

std::uint64_t keyOf(std::int64_t x, std::int64_t y, std::int64_t z) {
    // 21 bits a coordinate; far cells that share a key are only tried in vain.
    const auto part = [](std::int64_t v) { return static_cast<std::uint64_t>(v) & 0x1FFFFFu; };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

// Enough pairs for any curve whose samples are spread over more than a few
// widths; a curve crammed into less is closer than its width anyway.
constexpr long kMostPairs = 20'000'000;

}  // namespace

double edgeClearance(std::span<const RibbonSample> samples, double stepSize, double width, bool closed) {
    const double w = std::fabs(width);
    const auto n = static_cast<std::uint32_t>(samples.size());
    if (!(w > 0.0) || n < 2 || !std::isfinite(w)) return 1.0;
    auto pointOf = [&](std::uint32_t k) { return k < n ? samples[k].point : samples[k - n].edge; };
    std::vector<Binned> binned;
    binned.reserve(2 * static_cast<size_t>(n));
    for (std::uint32_t k = 0; k < 2 * n; ++k) {
        const Vec3 p = pointOf(k);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        binned.push_back({keyOf(cellOf(p.x, w), cellOf(p.y, w), cellOf(p.z, w)), k});
    }
    std::sort(binned.begin(), binned.end(), [](const Binned& a, const Binned& b) { return a.key < b.key; });
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> cells;
    cells.reserve(binned.size());
    for (std::uint32_t m = 0; m < binned.size();) {
        std::uint32_t e = m;
        while (e < binned.size() && binned[e].key == binned[m].key) ++e;
        cells.emplace(binned[m].key, std::make_pair(m, e));
        m = e;
    }
    const double apart = std::numbers::pi * w;  // along the curve
    const double curveLength = (n - 1) * std::fabs(stepSize);
    double best = w;
    long pairs = 0;
    for (std::uint32_t i = 0; i < n && pairs < kMostPairs; ++i) {
        const Vec3 p = samples[i].point;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        const std::int64_t cx = cellOf(p.x, w), cy = cellOf(p.y, w), cz = cellOf(p.z, w);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find(keyOf(cx + dx, cy + dy, cz + dz));
                    if (found == cells.end()) continue;
                    for (std::uint32_t m = found->second.first; m < found->second.second; ++m) {
                        const std::uint32_t k = binned[m].index;
                        if (k < n) {
                            if (k <= i) continue;  // each pair of the curve once
                            double along = (k - i) * std::fabs(stepSize);
                            if (closed) along = std::min(along, curveLength - along);
                            if (along <= apart) continue;
                        }
                        ++pairs;
                        best = std::min(best, length(pointOf(k) - p));
                    }
                }
    }
    return best / w;
}

}  // namespace vx
