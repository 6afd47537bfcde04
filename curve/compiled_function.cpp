// The one place that sees the expression library: it throws, so every call
// into it is made here, inside a try, and its failures come out as an
// ExpressionError. Nothing else in the program includes its headers.
#include "curve/compiled_function.h"

#include <muParser.h>

#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <string>

namespace vx {

namespace {

// The functions of the language, each the standard library's own, compiled
// here under the program's exact-arithmetic flags (they replace the
// library's built-ins of the same names).
double fnSin(double v) { return std::sin(v); }
double fnCos(double v) { return std::cos(v); }
double fnTan(double v) { return std::tan(v); }
double fnAsin(double v) { return std::asin(v); }
double fnAcos(double v) { return std::acos(v); }
double fnAtan(double v) { return std::atan(v); }
double fnSinh(double v) { return std::sinh(v); }
double fnCosh(double v) { return std::cosh(v); }
double fnTanh(double v) { return std::tanh(v); }
double fnExp(double v) { return std::exp(v); }
double fnLn(double v) { return std::log(v); }
double fnLog10(double v) { return std::log10(v); }
double fnSqrt(double v) { return std::sqrt(v); }
double fnAbs(double v) { return std::fabs(v); }
// -1, 0 or 1; a zero keeps its sign and NaN stays NaN, so the value check
// still sees a value that is not a number.
double fnSign(double v) {
    if (v > 0.0) return 1.0;
    if (v < 0.0) return -1.0;
    return v;
}

double fnFloor(double v) { return std::floor(v); }
// The remainder of x / y with the sign of x, as the standard library's fmod.
double fnMod(double x, double y) { return std::fmod(x, y); }
// The smallest and largest of two or more values, compared in order from
// the first as the library's own min and max do.
double fnMin(const double* values, int count) {
    if (count < 1) return std::numeric_limits<double>::quiet_NaN();
    double result = values[0];
    for (int i = 0; i < count; ++i) result = values[i] < result ? values[i] : result;
    return result;
}
double fnMax(const double* values, int count) {
    if (count < 1) return std::numeric_limits<double>::quiet_NaN();
    double result = values[0];
    for (int i = 0; i < count; ++i) result = result < values[i] ? values[i] : result;
    return result;
}

struct NamedFunction {
    const char* name;
    double (*fn)(double);
};

constexpr NamedFunction kFunctions[] = {
    {"sin", fnSin},     {"cos", fnCos},   {"tan", fnTan},   {"asin", fnAsin}, {"acos", fnAcos},
    {"atan", fnAtan},   {"sinh", fnSinh}, {"cosh", fnCosh}, {"tanh", fnTanh}, {"exp", fnExp},
    {"ln", fnLn},       {"log", fnLn},    {"log10", fnLog10}, {"sqrt", fnSqrt}, {"abs", fnAbs},
    {"sign", fnSign},   {"floor", fnFloor},
};

// Every name the language knows, for the messages about one it does not.
constexpr const char* kVariables[] = {"s", "a", "b", "c"};
constexpr const char* kConstants[] = {"pi", "e"};
constexpr const char* kTwoArgumentFunctions[] = {"mod", "min", "max"};

std::string lowerCase(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

// The known name that `token` spells in another case, or empty.
std::string nameInOtherCase(const std::string& token) {
    const std::string lower = lowerCase(token);
    const auto matches = [&](const char* name) { return lower == name && token != name; };
    for (const char* name : kVariables) if (matches(name)) return name;
    for (const char* name : kConstants) if (matches(name)) return name;
    for (const NamedFunction& named : kFunctions) if (matches(named.name)) return named.name;
    for (const char* name : kTwoArgumentFunctions) if (matches(name)) return name;
    return {};
}

std::string knownNames() {
    std::string list = "the variables are s, a, b, c; the constants pi, e; the functions";
    const char* separator = " ";
    for (const NamedFunction& named : kFunctions) {
        list += separator;
        list += named.name;
        separator = ", ";
    }
    list += "; mod(x, y), min(x, y, ...), max(x, y, ...)";
    return list;
}

std::string unknownName(const std::string& token) {
    const std::string quoted = "unknown name '" + token + "'";
    const std::string other = nameInOtherCase(token);
    if (!other.empty()) return quoted + ": names are case-sensitive, write '" + other + "'";
    if (lowerCase(token) == "pow") return quoted + ": write a power as x^y";
    return quoted + " (" + knownNames() + ")";
}

int clampedPosition(int position, std::size_t length) {
    const int end = static_cast<int>(length) + 1;
    if (position < 1 || position > end) return end;
    return position;
}

// Characters the language never uses, found before the library sees them
// (it would drop some silently). Returns the 1-based position, or 0.
int firstForeignCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '#' || c == '$') return static_cast<int>(i) + 1;
    }
    return 0;
}

// A lone '=' would assign to a variable at every evaluation; the language
// has comparisons (== != <= >=) but no assignment.
int firstAssignment(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') continue;
        const char before = i > 0 ? text[i - 1] : ' ';
        const char after = i + 1 < text.size() ? text[i + 1] : ' ';
        if (after == '=') {
            ++i;  // "==": skip its second sign
            continue;
        }
        if (before == '<' || before == '>' || before == '!') continue;
        return static_cast<int>(i) + 1;
    }
    return 0;
}

// The first comma outside every parenthesis: the library would read it as a
// list of several results.
int firstTopLevelComma(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (text[i] == ',' && depth <= 0) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string trimmed(const std::string& token) {
    const std::size_t first = token.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = token.find_last_not_of(' ');
    return token.substr(first, last - first + 1);
}

// `parser` is the one that failed, when there is one: it tells a function's
// name from an unknown one.
std::string reasonFor(const mu::ParserError& failure, const mu::Parser* parser) {
    const std::string token = trimmed(failure.GetToken());
    const std::string quoted = token.empty() ? std::string() : " '" + token + "'";
    switch (failure.GetCode()) {
        case mu::ecUNEXPECTED_OPERATOR: return "unexpected operator" + quoted;
        case mu::ecUNASSIGNABLE_TOKEN:
            if (token.empty()) return "unknown name";
            // A token that starts like a number but is none (1e400, 2.3.4).
            if ((token[0] >= '0' && token[0] <= '9') || token[0] == '.') return "'" + token + "' is not a number";
            // A function's name is only taken as one with its '(' right after
            // it: "sin", "sin s" and "sin (s)" come here.
            if (parser != nullptr && parser->GetFunDef().count(token) != 0) {
                return "'" + token + "' needs its argument in parentheses right after its name";
            }
            return unknownName(token);
        case mu::ecUNEXPECTED_EOF: return "the expression ends too early";
        case mu::ecUNEXPECTED_ARG_SEP: return "unexpected comma";
        case mu::ecUNEXPECTED_ARG: return "unexpected argument";
        case mu::ecUNEXPECTED_VAL: return "unexpected value" + quoted;
        case mu::ecUNEXPECTED_VAR: return "unexpected variable" + quoted;
        case mu::ecUNEXPECTED_PARENS: return "unexpected parenthesis";
        case mu::ecMISSING_PARENS: return "missing closing parenthesis";
        case mu::ecUNEXPECTED_FUN: return "unexpected function" + quoted;
        case mu::ecTOO_MANY_PARAMS: return "too many arguments for" + quoted;
        case mu::ecTOO_FEW_PARAMS: return "too few arguments for" + quoted;
        case mu::ecEMPTY_EXPRESSION: return "the expression is empty";
        // A '?' or ':' with nothing before it to choose on.
        case mu::ecUNEXPECTED_CONDITIONAL: return "unexpected" + (quoted.empty() ? std::string(" '?'") : quoted);
        case mu::ecMISSING_ELSE_CLAUSE: return "'?' without its ':' part";
        case mu::ecMISPLACED_COLON: return "':' without a '?' before it";
        case mu::ecIDENTIFIER_TOO_LONG: return "a name is too long";
        case mu::ecEXPRESSION_TOO_LONG: return "the expression is too long";
        case mu::ecUNEXPECTED_STR:
        case mu::ecUNTERMINATED_STRING:
        case mu::ecSTR_RESULT:
        case mu::ecSTRING_EXPECTED:
        case mu::ecVAL_EXPECTED:
        case mu::ecOPRT_TYPE_CONFLICT: return "text is not a number";
        default: return "not a valid expression";
    }
}

}  // namespace

// The library's parser and the variables it reads: the parser keeps their
// addresses, so they live together on the heap and move as one.
struct CompiledFunction::Engine {
    mu::Parser parser;
    double s = 0.0;
    double a = 1.0;
    double b = 1.0;
    double c = 1.0;
    std::string text;
};

CompiledFunction::CompiledFunction() = default;
CompiledFunction::~CompiledFunction() = default;
CompiledFunction::CompiledFunction(CompiledFunction&& other) noexcept = default;
CompiledFunction& CompiledFunction::operator=(CompiledFunction&& other) noexcept = default;

const std::string& CompiledFunction::text() const {
    static const std::string none;
    return engine_ != nullptr ? engine_->text : none;
}

bool CompiledFunction::compile(std::string_view text, ExpressionError& error) {
    error = ExpressionError{};
    if (text.size() > expressionTextLimit) {
        error = {"the expression is longer than " + std::to_string(expressionTextLimit) + " characters",
                 static_cast<int>(expressionTextLimit) + 1};
        return false;
    }
    if (const int at = firstForeignCharacter(text)) {
        error = {"this character is not part of the language", at};
        return false;
    }
    if (const int at = firstAssignment(text)) {
        error = {"'=' is no operator here (compare with ==)", at};
        return false;
    }
    if (const int at = firstTopLevelComma(text)) {
        error = {"a comma outside the arguments of a function", at};
        return false;
    }
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>();
        mu::Parser& parser = engine->parser;
        parser.DefineVar("s", &engine->s);
        parser.DefineVar("a", &engine->a);
        parser.DefineVar("b", &engine->b);
        parser.DefineVar("c", &engine->c);
        // The language is what the help documents: the library's own
        // functions and constants (sum, avg, rint, log2, _pi, ...) go first.
        parser.ClearFun();
        parser.ClearConst();
        parser.DefineConst("pi", std::numbers::pi);
        parser.DefineConst("e", std::numbers::e);
        for (const NamedFunction& named : kFunctions) parser.DefineFun(named.name, named.fn);
        parser.DefineFun("mod", fnMod);
        parser.DefineFun("min", fnMin);
        parser.DefineFun("max", fnMax);
        // The optimiser rewrites products and low powers (x^3 as x*x*x,
        // 2*s*3 as s*6), which rounds differently from the text as written.
        parser.EnableOptimizer(false);
        engine->text = std::string(text);
        parser.SetExpr(engine->text);
        // The first evaluation parses the text and builds its byte code;
        // every later one runs the byte code.
        parser.Eval();
        engine->a = parameters_.a;
        engine->b = parameters_.b;
        engine->c = parameters_.c;
        engine_ = std::move(engine);
        return true;
    } catch (const mu::ParserError& failure) {
        error = {reasonFor(failure, engine != nullptr ? &engine->parser : nullptr), clampedPosition(failure.GetPos() + 1, text.size())};
    } catch (const std::exception&) {
        error = {"out of memory while compiling", 1};
    } catch (...) {
        error = {"not a valid expression", 1};
    }
    return false;
}

void CompiledFunction::setParameters(const ExpressionParameters& parameters) {
    parameters_ = parameters;
    if (engine_ == nullptr) return;
    engine_->a = parameters.a;
    engine_->b = parameters.b;
    engine_->c = parameters.c;
}

double CompiledFunction::evaluate(double s) const noexcept {
    if (engine_ == nullptr) return std::numeric_limits<double>::quiet_NaN();
    engine_->s = s;
    try {
        return engine_->parser.Eval();
    } catch (...) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace vx
