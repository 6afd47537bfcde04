// The expression engine where its library is not at hand (the browser
// build, which has no Custom Curve dialog either): every expression is
// refused with a reason, and the family's functions stay empty.
#include <limits>

#include "curve/compiled_function.h"

namespace vx {

struct CompiledFunction::Engine {};

CompiledFunction::CompiledFunction() = default;
CompiledFunction::~CompiledFunction() = default;
CompiledFunction::CompiledFunction(CompiledFunction&& other) noexcept = default;
CompiledFunction& CompiledFunction::operator=(CompiledFunction&& other) noexcept = default;

const std::string& CompiledFunction::text() const {
    static const std::string none;
    return none;
}

bool CompiledFunction::compile(std::string_view /*text*/, ExpressionError& error) {
    error = ExpressionError{"typed expressions are not available in this build", 1};
    return false;
}

void CompiledFunction::setParameters(const ExpressionParameters& parameters) { parameters_ = parameters; }

double CompiledFunction::evaluate(double /*s*/) const noexcept { return std::numeric_limits<double>::quiet_NaN(); }

}  // namespace vx
