#include "curve/brent_minimum.h"

#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace vx {

MinimumFound brentMinimum(const std::function<double(double)>& f, double lo, double hi) {
    // Half a double's digits is what the method can resolve of a smooth
    // minimum; more iterations than these never help.
    constexpr int kBits = std::numeric_limits<double>::digits / 2;
    std::uintmax_t iterations = 200;
    try {
        const auto [at, value] = boost::math::tools::brent_find_minima(f, lo, hi, kBits, iterations);
        if (!std::isfinite(at) || !std::isfinite(value)) return {};
        return {true, at, value};
    } catch (const std::exception&) {
        return {};
    } catch (...) {
        return {};
    }
}

}  // namespace vx
