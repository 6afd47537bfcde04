#include "curve/closing_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "curve/brent_minimum.h"

namespace vx {

namespace {

constexpr double kNoGap = std::numeric_limits<double>::infinity();
// Values scanned on each side of the current one.
constexpr int kScanSide = 100;
// How closely one pass of Brent's method locates a minimum, relative to the
// value: 2^-25, from half a double's 53 bits.
constexpr double kRefineTolerance = 1.0 / 33554432.0;
// The fewest samples a closed curve is looked for with: the least Number of
// Steps the commands leave.
constexpr int kFewestSamples = 10;

double finiteOrNone(double gap) { return std::isfinite(gap) ? gap : kNoGap; }

// The index in [first, last] of the dip of `gaps` nearest `centre`: a gap
// no greater than its neighbours' and less than one of them; -1 for none.
int nearestDip(const std::vector<double>& gaps, int first, int last, int centre) {
    int best = -1;
    for (int i = std::max(first, 1); i <= last && i + 1 < static_cast<int>(gaps.size()); ++i) {
        const double g = gaps[static_cast<std::size_t>(i)];
        const double left = gaps[static_cast<std::size_t>(i - 1)];
        const double right = gaps[static_cast<std::size_t>(i + 1)];
        if (g == kNoGap || g > left || g > right || (g == left && g == right)) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const int d = std::abs(i - centre);
        const int bestD = std::abs(best - centre);
        if (d < bestD || (d == bestD && g < gaps[static_cast<std::size_t>(best)])) best = i;
    }
    return best;
}

}  // namespace

double closureGap(const Vec3& firstPoint, const FrameAxes& first, const Vec3& lastPoint, const FrameAxes& last,
                  double size) {
    const Vec3 apart = lastPoint - firstPoint;
    const double points = size > 0.0 ? length(apart) / size : length(apart);
    const double tangents = length(last.tangent - first.tangent);
    const double normals = length(last.normal - first.normal);
    return std::sqrt((points * points + tangents * tangents) + normals * normals);
}

ClosingValue closeByValue(const std::function<double(double)>& gap, double current) {
    const double reach = 0.5 * std::max(std::fabs(current), 1.0);
    const double spacing = reach / kScanSide;
    const auto valueAt = [&](int k) { return k == kScanSide ? current : current + (k - kScanSide) * spacing; };

    std::vector<double> gaps(2 * kScanSide + 1);
    for (int k = 0; k <= 2 * kScanSide; ++k) gaps[static_cast<std::size_t>(k)] = finiteOrNone(gap(valueAt(k)));

    ClosingValue result;
    result.gapBefore = gaps[kScanSide];
    const int dip = nearestDip(gaps, 1, 2 * kScanSide - 1, kScanSide);
    if (dip < 0) return result;

    // Brent's method needs numbers throughout: no gap counts as the largest.
    const auto bounded = [&](double value) {
        const double g = gap(value);
        return std::isfinite(g) ? g : std::numeric_limits<double>::max();
    };
    result.found = true;
    result.value = valueAt(dip);
    result.gapAfter = gaps[static_cast<std::size_t>(dip)];
    const auto take = [&](double value, const MinimumFound& m) {
        if (m.found && m.value <= result.gapAfter) {
            result.value = value;
            result.gapAfter = m.value;
        }
    };
    const MinimumFound coarse = brentMinimum(bounded, valueAt(dip - 1), valueAt(dip + 1));
    take(coarse.at, coarse);
    // The method stops within half a double's digits of the value itself;
    // once more about it, in units of that distance, it stops within half
    // the digits again: to the last digits of the value.
    const double around = result.value;
    const double unit = kRefineTolerance * std::max(std::fabs(around), 1.0);
    const MinimumFound fine = brentMinimum([&](double u) { return bounded(around + u * unit); }, -64.0, 64.0);
    take(around + fine.at * unit, fine);
    return result;
}

ClosingValue closeBySamples(std::span<const double> gaps, int current) {
    std::vector<double> finite(gaps.size());
    std::transform(gaps.begin(), gaps.end(), finite.begin(), finiteOrNone);
    ClosingValue result;
    const int currentIndex = current - 1;
    if (currentIndex >= 0 && currentIndex < static_cast<int>(finite.size()))
        result.gapBefore = finite[static_cast<std::size_t>(currentIndex)];
    const int dip = nearestDip(finite, kFewestSamples - 1, static_cast<int>(finite.size()) - 2, currentIndex);
    if (dip < 0) return result;
    result.found = true;
    result.value = dip + 1;
    result.gapAfter = finite[static_cast<std::size_t>(dip)];
    return result;
}

}  // namespace vx
