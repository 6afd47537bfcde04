#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A typed function of the arc length s, compiled once and evaluated at every
// step of a build. The expression language is the one the Custom Curve
// dialog documents: numbers, s, the parameters a, b, c, the constants pi and
// e, + - * / ^, comparisons, ?:, and the usual functions.
namespace vx {

// The longest expression compiled, in characters (the language's are all
// ASCII): as long as a curve file holds, so every curve typed can be saved.
inline constexpr std::size_t expressionTextLimit = 4096;

// Why an expression was refused and where. The position counts characters
// from 1; one past the last character (the length + 1) means "at the end",
// e.g. a parenthesis still open when the text runs out.
struct ExpressionError {
    std::string reason;
    int position = 0;
};

struct ExpressionParameters {
    double a = 1.0;
    double b = 1.0;
    double c = 1.0;
};

class CompiledFunction {
public:
    CompiledFunction();  // empty: evaluates to NaN
    ~CompiledFunction();
    CompiledFunction(CompiledFunction&& other) noexcept;
    CompiledFunction& operator=(CompiledFunction&& other) noexcept;
    CompiledFunction(const CompiledFunction&) = delete;
    CompiledFunction& operator=(const CompiledFunction&) = delete;

    // Compiles `text`. On success the function becomes it (with the
    // parameters it had); on failure `error` says why and where, and the
    // function is left as it was.
    bool compile(std::string_view text, ExpressionError& error);

    bool empty() const { return engine_ == nullptr; }
    // The text last compiled; empty for an empty function.
    const std::string& text() const;

    void setParameters(const ExpressionParameters& parameters);
    const ExpressionParameters& parameters() const { return parameters_; }

    // The value at arc length s: no allocation, no exception; NaN when empty.
    double evaluate(double s) const noexcept;

    struct Engine;

private:
    std::unique_ptr<Engine> engine_;
    ExpressionParameters parameters_;
};

}  // namespace vx
