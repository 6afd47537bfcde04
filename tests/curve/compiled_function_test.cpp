// Typed expressions: the values they give, and how a bad one is refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "curve/compiled_function.h"

namespace vx::testing {
namespace {

// Three different values, so an expression that reads the wrong parameter gives a wrong result.
constexpr ExpressionParameters kParameters{2.0, 0.5, 0.3};

// The arc lengths every case is checked at: a sweep by repeated addition as
// the builder takes them, negative values, zeros of both signs, and far ones.
std::vector<double> arcLengths() {
    // The hand-picked values reach the edges of the formulas: 1 and 2 sit exactly on the
    // comparisons' limits, the two zeros send 1/s to infinities of opposite sign, and the square
    // of 1e300 overflows while that of 1e-300 underflows to 0.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 2.0, 1e-300, 1e300, -1e300, 12.5, 1e6};
    double s = -40.0;
    for (int i = 0; i < 4000; ++i) {
        // The sweep runs from -40 to about 45.2, so s/50 stays inside the domain of asin and acos
        // here; only the far values above leave it.
        values.push_back(s);
        s = s + 0.0213;
    }
    return values;
}

// Equality here is by bits, so 0.0 and -0.0 differ although == would call them equal. NaNs are the
// exception: two of them match whatever their sign or payload, since only the fact that the result
// is undefined matters, as for ln(-1).
bool sameDouble(double x, double y) {
    if (std::isnan(x) && std::isnan(y)) return true;
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

// The library's pow, called at run time: the compiler would turn
// pow(s, 2.0) into s * s, which can round differently in the last bit.
double libraryPow(double x, double y) {
    // A volatile has to be read when the call is made, so the exponent cannot be folded into the
    // call as a constant.
    volatile double exponent = y;
    return std::pow(x, exponent);
}

// The text goes through the compiler under test, and expected is the same formula in C++. Each
// lambda takes s and all three parameters, used or not, because a lambda without captures converts
// to a plain function pointer only when the signatures agree.
struct ValueCase {
    const char* name;
    const char* text;
    double (*expected)(double s, double a, double b, double c);
};

// The expected formulas follow the grouping of the text, since the results must agree to the last
// bit: 2*s*3 is (2*s)*3, and 6*s could round differently. The two power cases fix the precedence:
// at s = 1, 2^s^0.5 is 2^(1^0.5) = 2, not (2^1)^0.5 = 1.41, and -s^2 is -1, not 1.
const ValueCase kValueCases[] = {
    {"Constant", "1", [](double, double, double, double) { return 1.0; }},
    {"Sine", "sin(s)", [](double s, double, double, double) { return std::sin(s); }},
    {"ProductsLeftToRight", "2*s*3", [](double s, double, double, double) { return 2.0 * s * 3.0; }},
    {"Quotient", "5/(1+s)", [](double s, double, double, double) { return 5.0 / (1.0 + s); }},
    {"ScaledCosine", "cos(s)*0.6", [](double s, double, double, double) { return std::cos(s) * 0.6; }},
    {"Parameters", "a*sin(b*s)", [](double s, double a, double b, double) { return a * std::sin(b * s); }},
    {"Parameter", "c", [](double, double, double, double c) { return c; }},
    {"Square", "s^2", [](double s, double, double, double) { return libraryPow(s, 2.0); }},
    {"Cube", "s^3", [](double s, double, double, double) { return libraryPow(s, 3.0); }},
    {"NegativeExponent", "2^-s", [](double s, double, double, double) { return libraryPow(2.0, -s); }},
    {"PowerRightToLeft", "2^s^0.5", [](double s, double, double, double) { return libraryPow(2.0, libraryPow(s, 0.5)); }},
    {"UnaryMinusBelowPower", "-s^2", [](double s, double, double, double) { return -libraryPow(s, 2.0); }},
    {"UnaryMinusOfGroup", "-(s+1)*2", [](double s, double, double, double) { return -(s + 1.0) * 2.0; }},
    {"Gaussian", "exp(-s^2/2)", [](double s, double, double, double) { return std::exp(-libraryPow(s, 2.0) / 2.0); }},
    {"Conditional", "s > 1 ? ln(s) : -s",
     [](double s, double, double, double) { return s > 1.0 ? std::log(s) : -s; }},
    {"NestedConditional", "s < 0 ? -1 : s < 1 ? s : 1",
     [](double s, double, double, double) { return s < 0.0 ? -1.0 : (s < 1.0 ? s : 1.0); }},
    {"Nested", "sqrt(abs(sin(s)))*sign(s)",
     [](double s, double, double, double) {
         // Zero falls through to the last branch and returns s itself, so -0.0 keeps its sign and
         // so does the product. A literal 0.0 there would fail the comparison by bits at s = -0.0.
         const double sign = s > 0.0 ? 1.0 : (s < 0.0 ? -1.0 : s);
         return std::sqrt(std::fabs(std::sin(s))) * sign;
     }},
    {"Trigonometry", "tan(s)+atan(s)-asin(s/50)+acos(s/50)",
     [](double s, double, double, double) {
         // For s beyond 50 in size asin and acos give NaN, and the expression has to give NaN as
         // well.
         return std::tan(s) + std::atan(s) - std::asin(s / 50.0) + std::acos(s / 50.0);
     }},
    {"Hyperbolic", "sinh(s/4)*cosh(s/4)-tanh(s)",
     [](double s, double, double, double) { return std::sinh(s / 4.0) * std::cosh(s / 4.0) - std::tanh(s); }},
    {"Logarithms", "log10(abs(s)+1)-ln(abs(s))",
     [](double s, double, double, double) { return std::log10(std::fabs(s) + 1.0) - std::log(std::fabs(s)); }},
    // The help says log is ln, the natural logarithm (log10 has its own name).
    {"LogIsNatural", "log(abs(s))", [](double s, double, double, double) { return std::log(std::fabs(s)); }},
    {"MinMax", "min(s,1)+max(s,a)",
     [](double s, double a, double, double) { return std::min(s, 1.0) + std::max(s, a); }},
    {"Constants", "pi*s+e", [](double s, double, double, double) { return std::numbers::pi * s + std::numbers::e; }},
    {"Reciprocal", "1/s", [](double s, double, double, double) { return 1.0 / s; }},
    {"Exponent", "2e3*s+1.5E-3", [](double s, double, double, double) { return 2e3 * s + 1.5e-3; }},
    {"FloorAndMod", "floor(s/2)+mod(s,0.7)-mod(-s,3)",
     [](double s, double, double, double) { return std::floor(s / 2.0) + std::fmod(s, 0.7) - std::fmod(-s, 3.0); }},
    {"Comparison", "(s >= 1) + (s == 2) + (s != 0)",
     [](double s, double, double, double) {
         // A comparison counts as the number 1 or 0, so the sum is 3 at s = 2, 2 at s = 1 and 0 at
         // s = 0.
         return (s >= 1.0 ? 1.0 : 0.0) + (s == 2.0 ? 1.0 : 0.0) + (s != 0.0 ? 1.0 : 0.0);
     }},
};

class ExpressionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionValues, AreTheStandardLibrarysForTheSameFormula) {
    const ValueCase& c = GetParam();
    CompiledFunction function;
    // Set before the compilation on purpose: the parameters must still hold once the text is
    // compiled.
    function.setParameters(kParameters);
    ExpressionError error;
    ASSERT_TRUE(function.compile(c.text, error)) << error.reason << " at " << error.position;
    for (const double s : arcLengths()) {
        const double expected = c.expected(s, kParameters.a, kParameters.b, kParameters.c);
        // ASSERT stops a case at its first wrong value; with EXPECT a single wrong formula could
        // print some 4000 failures.
        ASSERT_TRUE(sameDouble(function.evaluate(s), expected))
            << c.text << " at s = " << s << ": " << function.evaluate(s) << " against " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionValues, ::testing::ValuesIn(kValueCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Positions count from 1. A text that stops too early is reported one place past its end: "1+" at
// 3, "sin(s" at 6, and the empty text at 1.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* reason;  // a part of the reason
    int position;
};

// The position marks the start of the offending piece, so "3 4" gives 3 and sin(s)cos(s) gives 7.
// A wrong number of arguments shows only at the closing parenthesis, which is why "sin(1,2)" gives
// 8. Where a function lacks its parentheses, its name is marked, not the place where they should
// stand.
const ErrorCase kErrorCases[] = {
    {"MissingParenthesis", "sin(s", "missing closing parenthesis", 6},
    {"MissingParenthesisInGroup", "2*(s+1", "missing closing parenthesis", 7},
    {"ExtraParenthesis", "s)", "unexpected parenthesis", 2},
    {"EndsAfterOperator", "1+", "ends too early", 3},
    {"UnknownName", "x*2", "unknown name 'x'", 1},
    {"UnknownFunction", "s+foo(s)", "unknown name 'foo'", 3},
    // An unknown name is told what there is; a known one in another case,
    // the right spelling; pow, the operator that takes its place.
    {"UnknownNameListsTheFunctions", "s+q", "the functions sin, cos, tan, asin", 3},
    {"UnknownNameListsTheRest", "q", "floor; mod(x, y), min(x, y, ...), max(x, y, ...)", 1},
    {"FunctionInAnotherCase", "Sin(s)", "unknown name 'Sin': names are case-sensitive, write 'sin'", 1},
    {"VariableInAnotherCase", "2*S", "write 's'", 3},
    {"ConstantInAnotherCase", "PI*s", "write 'pi'", 1},
    {"Pow", "pow(s,2)", "unknown name 'pow': write a power as x^y", 1},
    {"NumberTooLarge", "s*1e400", "'1e400' is not a number", 3},
    {"TwoValues", "3 4", "unexpected value '4'", 3},
    {"TwoVariables", "s s", "unexpected variable 's'", 3},
    {"LeadingOperator", "*2", "unexpected operator '*'", 1},
    {"TwoFunctions", "sin(s)cos(s)", "unexpected function 'cos'", 7},
    {"TooFewArguments", "sin()", "too few arguments for 'sin'", 5},
    {"TooManyArguments", "sin(1,2)", "too many arguments for 'sin'", 8},
    {"Empty", "", "empty", 1},
    {"Blank", "   ", "empty", 4},
    {"ConditionalWithoutElse", "s<1?2", "'?' without its ':' part", 6},
    {"ConditionalWithoutCondition", "?1", "unexpected '?'", 1},
    {"ElseWithoutCondition", ":1", "unexpected ':'", 1},
    {"ElseWithoutThen", "s<1?:2", "unexpected ':'", 5},
    {"FunctionAlone", "sin", "'sin' needs its argument in parentheses", 1},
    {"FunctionWithoutParentheses", "sin s", "'sin' needs its argument in parentheses", 1},
    {"FunctionWithASpace", "2*cos (s)", "'cos' needs its argument in parentheses", 3},
    {"VariadicFunctionAlone", "s+max", "'max' needs its argument in parentheses", 3},
    {"Assignment", "a=3", "'='", 2},
    {"AssignmentAfterOperator", "s+=1", "'='", 3},
    {"CommaOutsideArguments", "1,2", "comma", 2},
    {"ForeignCharacter", "s+\xc3\xa9", "not part of the language", 3},
    {"ControlCharacter", "s\t", "not part of the language", 2},
    {"Quotes", "\"s\"", "not part of the language", 1},
    // Only the help's language: the library's further names are unknown.
    {"LibrarySum", "sum(s,1)", "unknown name 'sum'", 1},
    {"LibraryAverage", "s*avg(1,2)", "unknown name 'avg'", 3},
    {"LibraryRounding", "rint(s)", "unknown name 'rint'", 1},
    {"LibraryBinaryLogarithm", "log2(s)", "unknown name 'log2'", 1},
    {"LibraryAreaHyperbolic", "asinh(s)", "unknown name 'asinh'", 1},
    {"LibraryPi", "_pi*s", "unknown name '_pi'", 1},
    {"LibraryE", "s+_e", "unknown name '_e'", 3},
};

class ExpressionErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExpressionErrors, GiveTheirReasonAndPosition) {
    const ErrorCase& c = GetParam();
    CompiledFunction function;
    ExpressionError error;
    EXPECT_FALSE(function.compile(c.text, error));
    // Only a part of the reason is compared, so the wording around it may change; the position has
    // to match exactly.
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    EXPECT_EQ(error.position, c.position) << error.reason;
    // Nothing was compiled before, so a refused text must leave the function as empty as it was.
    EXPECT_TRUE(function.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& p) { return std::string(p.param.name); });

// As long as a curve file holds, and not a character more.
TEST(CompiledFunction, TakesExpressionsUpToTheLimitOfACurveFile) {
    CompiledFunction function;
    ExpressionError error;
    // Each round adds two characters to the first one, so the length stays odd: with a limit of
    // 4096 it ends at 4095, which is 2047 times "+1".
    std::string sum = "s";
    while (sum.size() + 2 <= expressionTextLimit) sum += "+1";
    ASSERT_TRUE(function.compile(sum, error)) << error.reason;
    EXPECT_LE(sum.size(), expressionTextLimit);
    // With 2047 ones added the value is 2047.5, which a double holds exactly, so equality can be
    // asked for.
    EXPECT_EQ(function.evaluate(0.5), 0.5 + static_cast<double>((sum.size() - 1) / 2));
    // Two blanks bring 4095 characters to 4097, one over the limit. They add nothing to the
    // formula, so the length alone is the reason for the refusal.
    const std::string tooLong = sum + std::string(expressionTextLimit + 1 - sum.size(), ' ');
    EXPECT_FALSE(function.compile(tooLong, error));
    EXPECT_EQ(error.reason, "the expression is longer than 4096 characters");
    EXPECT_EQ(error.position, 4097);
    // The refused text must not replace the one compiled before it.
    EXPECT_EQ(function.text(), sum);
}

TEST(CompiledFunction, AFailedCompilationKeepsThePreviousFunction) {
    CompiledFunction function;
    ExpressionError error;
    ASSERT_TRUE(function.compile("s*2", error));
    // The text ends after an operator and is refused; both the old text and the old values have to
    // remain, so 1.5 still gives 3.
    EXPECT_FALSE(function.compile("s*", error));
    EXPECT_EQ(function.text(), "s*2");
    EXPECT_EQ(function.evaluate(1.5), 3.0);
}

TEST(CompiledFunction, ParametersApplyWithoutRecompilingAndSurviveACompilation) {
    CompiledFunction function;
    ExpressionError error;
    function.setParameters({3.0, 0.0, 0.0});
    ASSERT_TRUE(function.compile("a*s", error));
    EXPECT_EQ(function.evaluate(2.0), 6.0);
    // No compilation follows, so the next evaluation must pick up a = -1 by itself: -1 * 2 = -2.
    function.setParameters({-1.0, 0.0, 0.0});
    EXPECT_EQ(function.evaluate(2.0), -2.0);
    // The new text has to find a = -1 still in force: -1 + 2 = 1.
    ASSERT_TRUE(function.compile("a+s", error));
    EXPECT_EQ(function.evaluate(2.0), 1.0);
}

TEST(CompiledFunction, AnEmptyFunctionIsNotANumberAndAMovedOneKeepsItsValues) {
    CompiledFunction empty;
    // Evaluating without a compiled text is allowed and yields NaN, so a caller can tell it from a
    // real value.
    EXPECT_TRUE(std::isnan(empty.evaluate(1.0)));
    CompiledFunction function;
    ExpressionError error;
    ASSERT_TRUE(function.compile("s+b", error));
    function.setParameters({0.0, 10.0, 0.0});
    // b = 10 was set on the source after its compilation, so 1 + 10 = 11 shows that the move
    // carries the parameters along with the expression and its text.
    CompiledFunction moved = std::move(function);
    EXPECT_EQ(moved.evaluate(1.0), 11.0);
    EXPECT_EQ(moved.text(), "s+b");
}

}  // namespace
}  // namespace vx::testing
