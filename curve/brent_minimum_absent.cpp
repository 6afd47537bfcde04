#include "curve/brent_minimum.h"

namespace vx {

// Built without a minimiser: nothing is refined.
MinimumFound brentMinimum(const std::function<double(double)>&, double, double) { return {}; }

}  // namespace vx
