#pragma once

#include <functional>

namespace vx {

struct MinimumFound {
    bool found = false;
    double at = 0.0;
    double value = 0.0;
};

// The least value of f in [lo, hi] by Brent's method (parabolic steps with
// golden-section fallback), located to about half the digits of a double.
// Nothing is thrown: a failure of the method comes back as found = false.
MinimumFound brentMinimum(const std::function<double(double)>& f, double lo, double hi);

}  // namespace vx
