// The one place that talks to the JSON library, which reports faults by
// throwing: every call into it is caught here and turned into an error value.
#include "io/curve_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace vx {

namespace {

using Json = nlohmann::ordered_json;

// --- writing ---------------------------------------------------------------

std::string textTooLong() { return "is longer than " + std::to_string(curveFileTextLimit) + " bytes"; }

// JSON has no notation for NaN or infinity, and the library would write null, which the reader
// refuses as a number. The value is therefore refused here, under its field name.
bool finiteOrName(double value, const char* field, CurveFileError& error) {
    if (std::isfinite(value)) return true;
    error = {field, "is not a finite number"};
    return false;
}

Json vectorJson(const CurveFileVec3& v) { return Json::array({v.x, v.y, v.z}); }

// The fault names the whole vector rather than the component, unlike the reader, which adds the
// index.
bool vectorFinite(const CurveFileVec3& v, const std::string& field, CurveFileError& error) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    error = {field, "is not a finite number"};
    return false;
}

// A text the reader would refuse is not written: the file would not open.
bool textFits(const std::string& text, const char* field, CurveFileError& error) {
    // The limit counts bytes, not characters, and a text of exactly that size still fits, as it
    // does in Reader::text.
    if (text.size() <= curveFileTextLimit) return true;
    error = {field, textTooLong()};
    return false;
}

bool buildDocument(const CurveFileRecord& record, Json& document, CurveFileError& error) {
    if (!textFits(record.name, "name", error) || !textFits(record.description, "description", error)) return false;
    document["version"] = record.version;
    if (!record.name.empty()) document["name"] = record.name;
    if (!record.description.empty()) document["description"] = record.description;

    Json curve;
    curve["family"] = record.family;
    if (record.randomSeed) curve["seed"] = *record.randomSeed;
    if (record.integrator) curve["integrator"] = *record.integrator;
    if (record.family == customFamilyName) {
        if (!textFits(record.kappaExpression, "curve.kappa", error) ||
            !textFits(record.tauExpression, "curve.tau", error)) {
            return false;
        }
        curve["kappa"] = record.kappaExpression;
        curve["tau"] = record.tauExpression;
        const struct {
            const char* key;
            const char* field;
            const std::optional<double>& value;
        } parameters[] = {{"a", "curve.a", record.a}, {"b", "curve.b", record.b}, {"c", "curve.c", record.c}};
        for (const auto& parameter : parameters) {
            if (!parameter.value) continue;
            if (!finiteOrName(*parameter.value, parameter.field, error)) return false;
            curve[parameter.key] = *parameter.value;
        }
    }
    document["curve"] = curve;

    Json numbers = Json::object();
    if (record.numSteps) numbers["steps"] = *record.numSteps;
    const struct {
        const char* key;
        const char* field;
        const std::optional<double>& value;
    } doubles[] = {
        {"width", "numbers.width", record.width},
        {"stepSize", "numbers.stepSize", record.stepSize},
        {"kappaMultiplier", "numbers.kappaMultiplier", record.kappaMultiplier},
        {"tauMultiplier", "numbers.tauMultiplier", record.tauMultiplier},
    };
    for (const auto& entry : doubles) {
        if (!entry.value) continue;
        if (!finiteOrName(*entry.value, entry.field, error)) return false;
        numbers[entry.key] = *entry.value;
    }
    document["numbers"] = numbers;

    const CurveFileView& view = record.view;
    Json viewJson = Json::object();
    if (view.orientation[0] && view.orientation[1] && view.orientation[2]) {
        Json rows = Json::array();
        for (int r = 0; r < 3; ++r) {
            if (!vectorFinite(*view.orientation[r], "view.orientation[" + std::to_string(r) + "]", error)) {
                return false;
            }
            rows.push_back(vectorJson(*view.orientation[r]));
        }
        viewJson["orientation"] = rows;
    }
    if (view.center) {
        if (!vectorFinite(*view.center, "view.center", error)) return false;
        viewJson["center"] = vectorJson(*view.center);
    }
    if (view.distance) {
        if (!finiteOrName(*view.distance, "view.distance", error)) return false;
        viewJson["distance"] = *view.distance;
    }
    if (view.lensAngle) {
        if (!finiteOrName(*view.lensAngle, "view.lensAngle", error)) return false;
        viewJson["lensAngle"] = *view.lensAngle;
    }
    if (view.twoColor) viewJson["twoColor"] = *view.twoColor;
    if (view.fastShading) viewJson["shading"] = *view.fastShading ? "fast" : "pretty";
    if (view.lightOnTop) viewJson["lightOnTop"] = *view.lightOnTop;
    if (view.tumble) viewJson["tumble"] = *view.tumble;
    if (view.outlines) viewJson["outlines"] = *view.outlines;
    if (view.background) {
        if (*view.background < 0 || *view.background >= curveBackgroundNameCount) {
            error = CurveFileError{"view.background", "is not a background of this program"};
            return false;
        }
        viewJson["background"] = curveBackgroundNames[*view.background];
    }
    if (view.orthographic) viewJson["projection"] = *view.orthographic ? "orthographic" : "perspective";
    if (view.ribbonFrame) viewJson["ribbonFrame"] = *view.ribbonFrame;
    if (view.closeSeam) viewJson["closeSeam"] = *view.closeSeam;
    if (view.markInflections) viewJson["markInflections"] = *view.markInflections;
    document["view"] = viewJson;
    return true;
}

// --- reading ---------------------------------------------------------------

// Follows a scan through JSON text byte by byte, so that brackets inside
// strings are passed over.
struct QuotedText {
    bool inString = false;
    bool escaped = false;

    // True when `c` is part of a string, its quotes included.
    bool passes(char c) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            return true;
        }
        if (c == '"') {
            inString = true;
            return true;
        }
        return false;
    }
};

// The deepest nesting of arrays and objects in the text, counted outside
// strings, stopping as soon as it passes `limit`.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    QuotedText quotes;
    for (const char c : text) {
        if (quotes.passes(c)) continue;
        if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The library's message without its bracketed code.
std::string plainReason(const char* what) {
    // Turns "[json.exception.parse_error.101] parse error at ..." into "parse error at ...". A
    // message without the bracketed start is returned as it is.
    std::string reason = what;
    if (!reason.empty() && reason.front() == '[') {
        const std::size_t close = reason.find("] ");
        if (close != std::string::npos) reason.erase(0, close + 2);
    }
    return reason;
}

// The phrases are worded to follow "not " in wrongType. The last return needs no test, because an
// object is the one kind left that a parsed text can give.
const char* typeName(const Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "true or false";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    return "an object";
}

// Reads the fields of the document one by one; the first fault found ends it.
class Reader {
public:
    // Has a meaning only after a method has returned false.
    CurveFileError error;

    // The result is false in every case, so that a check can record its fault and leave in one
    // statement: return fail(...).
    bool fail(const std::string& field, const std::string& reason) {
        error = {field, reason};
        return false;
    }

    bool wrongType(const std::string& field, const Json& value, const char* expected) {
        return fail(field, std::string("should be ") + expected + ", not " + typeName(value));
    }

    // `object[key]` if there is one; nullptr if not (a required one is a fault).
    const Json* member(const Json& object, const char* key, const std::string& field, bool required) {
        // A key that is present with the value null counts as found, so it is reported as a wrong
        // type and not as missing. The pointer returned leads into the document and is valid only
        // as long as that lives.
        const auto found = object.find(key);
        if (found == object.end()) {
            if (required) fail(field, "is missing");
            return nullptr;
        }
        return &*found;
    }

    bool object(const Json& value, const std::string& field) {
        return value.is_object() || wrongType(field, value, "an object");
    }

    // Whole numbers are accepted too, so 3 and 3.0 both give 3.0.
    bool number(const Json& value, const std::string& field, double& out) {
        if (!value.is_number()) return wrongType(field, value, "a number");
        out = value.get<double>();
        // Never true for a parsed document: the parser refuses a literal
        // beyond the range of a double (see parseCurveFile), and every
        // integer it keeps converts to a finite double.
        if (!std::isfinite(out)) return fail(field, "is not a finite number");
        return true;
    }

    // True means that no fault was found, not that there is a value: when the key is absent, out
    // keeps what it had.
    bool optionalNumber(const Json& object, const char* key, const std::string& field,
                        std::optional<double>& out) {
        const Json* value = member(object, key, field, false);
        if (value == nullptr) return true;
        double number = 0.0;
        // The local variable hides the method of the same name, hence this->. Reading into the
        // local first leaves out untouched when the value is refused.
        if (!this->number(*value, field, number)) return false;
        out = number;
        return true;
    }

    bool wholeNumber(const Json& value, const std::string& field, long long low, long long high, long long& out) {
        if (value.is_number_unsigned()) {
            const auto n = value.get<unsigned long long>();
            if (n > static_cast<unsigned long long>(high) || static_cast<long long>(n) < low) {
                return outOfRange(field, low, high);
            }
            out = static_cast<long long>(n);
            return true;
        }
        if (!value.is_number_integer()) {
            if (!value.is_number()) return wrongType(field, value, "a whole number");
            // 100.0 and 1e2 are whole numbers written as JSON allows; an
            // integer literal of more digits than 64 bits hold is parsed as
            // a double too: its fault is its size, not a fraction.
            const double n = value.get<double>();
            if (n < static_cast<double>(low) || n > static_cast<double>(high)) return outOfRange(field, low, high);
            if (n != std::trunc(n)) return fail(field, "should be a whole number");
            out = static_cast<long long>(n);
            return true;
        }
        const auto n = value.get<long long>();
        if (n < low || n > high) return outOfRange(field, low, high);
        out = n;
        return true;
    }

    bool outOfRange(const std::string& field, long long low, long long high) {
        return fail(field, "should be between " + std::to_string(low) + " and " + std::to_string(high));
    }

    bool text(const Json& object, const char* key, const std::string& field, bool required, std::string& out) {
        const Json* value = member(object, key, field, required);
        // An absent optional text is no fault and leaves out alone. For a required one, member has
        // already recorded "is missing", so false is enough.
        if (value == nullptr) return !required;
        if (!value->is_string()) return wrongType(field, *value, "a string");
        out = value->get<std::string>();
        if (out.size() > curveFileTextLimit) return fail(field, textTooLong());
        return true;
    }

    // Only the JSON literals true and false will do; 0, 1 and "true" are refused as wrong types.
    bool flag(const Json& object, const char* key, const std::string& field, std::optional<bool>& out) {
        const Json* value = member(object, key, field, false);
        if (value == nullptr) return true;
        if (!value->is_boolean()) return wrongType(field, *value, "true or false");
        out = value->get<bool>();
        return true;
    }

    // On a fault, out may already hold the components before the bad one, so callers read into a
    // local and copy it once all three are good.
    bool vector(const Json& value, const std::string& field, CurveFileVec3& out) {
        if (!value.is_array() || value.size() != 3) return fail(field, "should be an array of three numbers");
        // Lets one loop fill x, y and z while the index goes into the field name: a bad y of the
        // centre is reported as view.center[1].
        double* parts[] = {&out.x, &out.y, &out.z};
        for (std::size_t k = 0; k < 3; ++k) {
            if (!number(value[k], field + "[" + std::to_string(k) + "]", *parts[k])) return false;
        }
        return true;
    }

    // Checks the version before everything else, so that a file from a newer program is refused
    // for that reason and not for some field this one does not understand. The record is filled
    // along the way and is complete only when the result is true.
    bool document(const Json& root, CurveFileRecord& record) {
        // The general fault recorded by object is replaced at once, because the root has no field
        // name to go with it.
        if (!object(root, "")) return fail("", "should be a JSON object");
        const Json* version = member(root, "version", "version", true);
        if (version == nullptr) return false;
        long long v = 0;
        // The upper bound is far above curveFileVersion on purpose: a version such as 7, if newer
        // than the supported one, must reach the message about a newer program below and not fail
        // as out of range.
        if (!wholeNumber(*version, "version", 1, 1LL << 31, v)) return false;
        if (v > curveFileVersion) {
            return fail("version", "is " + std::to_string(v) + ", from a newer program; this one reads version " +
                                       std::to_string(curveFileVersion));
        }
        // The cast loses nothing, since v is now between 1 and curveFileVersion.
        record.version = static_cast<int>(v);
        if (!text(root, "name", "name", false, record.name)) return false;
        if (!text(root, "description", "description", false, record.description)) return false;

        // The curve is the one section a file must have; numbers and view may be missing, and
        // their optional values then stay as they were in the record. Each section is tested for
        // being an object before its fields are looked up.
        const Json* curve = member(root, "curve", "curve", true);
        if (curve == nullptr || !object(*curve, "curve") || !curveFields(*curve, record)) return false;

        if (const Json* numbers = member(root, "numbers", "numbers", false)) {
            if (!object(*numbers, "numbers") || !numberFields(*numbers, record)) return false;
        }
        if (const Json* view = member(root, "view", "view", false)) {
            if (!object(*view, "view") || !viewFields(*view, record.view)) return false;
        }
        return true;
    }

    bool curveFields(const Json& curve, CurveFileRecord& record) {
        if (!text(curve, "family", "curve.family", true, record.family)) return false;
        bool known = record.family == customFamilyName;
        for (const char* name : curveFamilyNames) known = known || record.family == name;
        if (!known) {
            std::string names;
            for (const char* name : curveFamilyNames) names += std::string(name) + ", ";
            return fail("curve.family", "\"" + record.family + "\" is none of " + names + "custom");
        }
        if (const Json* seed = member(curve, "seed", "curve.seed", false)) {
            long long n = 0;
            if (!wholeNumber(*seed, "curve.seed", 0, 65535, n)) return false;
            record.randomSeed = static_cast<std::uint16_t>(n);
        }
        if (!choice(curve, "integrator", "curve.integrator", integratorNames, record.integrator)) return false;
        if (record.family != customFamilyName) return true;
        if (!text(curve, "kappa", "curve.kappa", true, record.kappaExpression)) return false;
        if (!text(curve, "tau", "curve.tau", true, record.tauExpression)) return false;
        return optionalNumber(curve, "a", "curve.a", record.a) && optionalNumber(curve, "b", "curve.b", record.b) &&
               optionalNumber(curve, "c", "curve.c", record.c);
    }

    bool numberFields(const Json& numbers, CurveFileRecord& record) {
        if (const Json* steps = member(numbers, "steps", "numbers.steps", false)) {
            long long n = 0;
            // Both ends are accepted: 10 and 32767 pass, 9 and 32768 are refused.
            if (!wholeNumber(*steps, "numbers.steps", 10, 32767, n)) return false;
            record.numSteps = static_cast<int>(n);
        }
        // The chain stops at the first fault, so error describes the earliest bad field in this
        // order and is not overwritten by a later one.
        return optionalNumber(numbers, "width", "numbers.width", record.width) &&
               optionalNumber(numbers, "stepSize", "numbers.stepSize", record.stepSize) &&
               optionalNumber(numbers, "kappaMultiplier", "numbers.kappaMultiplier", record.kappaMultiplier) &&
               optionalNumber(numbers, "tauMultiplier", "numbers.tauMultiplier", record.tauMultiplier);
    }

    bool viewFields(const Json& view, CurveFileView& out) {
        if (const Json* rows = member(view, "orientation", "view.orientation", false)) {
            if (!rows->is_array() || rows->size() != 3) {
                return fail("view.orientation", "should be an array of three rows of three numbers");
            }
            for (std::size_t r = 0; r < 3; ++r) {
                CurveFileVec3 row;
                if (!vector((*rows)[r], "view.orientation[" + std::to_string(r) + "]", row)) return false;
                out.orientation[r] = row;
            }
        }
        if (const Json* center = member(view, "center", "view.center", false)) {
            CurveFileVec3 c;
            if (!vector(*center, "view.center", c)) return false;
            out.center = c;
        }
        if (!optionalNumber(view, "distance", "view.distance", out.distance)) return false;
        if (!optionalNumber(view, "lensAngle", "view.lensAngle", out.lensAngle)) return false;
        if (!flag(view, "twoColor", "view.twoColor", out.twoColor)) return false;
        if (view.contains("shading")) {
            std::string shading;
            if (!text(view, "shading", "view.shading", true, shading)) return false;
            if (shading != "fast" && shading != "pretty") {
                return fail("view.shading", "should be \"fast\" or \"pretty\", not \"" + shading + "\"");
            }
            out.fastShading = shading == "fast";
        }
        if (view.contains("background")) {
            std::string background;
            if (!text(view, "background", "view.background", true, background)) return false;
            for (int k = 0; k < curveBackgroundNameCount; ++k) {
                if (background == curveBackgroundNames[k]) out.background = k;
            }
            if (!out.background) {
                return fail("view.background",
                            "should be \"classic-green\", \"white\" or \"black\", not \"" + background + "\"");
            }
        }
        if (view.contains("projection")) {
            std::string projection;
            if (!text(view, "projection", "view.projection", true, projection)) return false;
            if (projection != "perspective" && projection != "orthographic") {
                return fail("view.projection",
                            "should be \"perspective\" or \"orthographic\", not \"" + projection + "\"");
            }
            out.orthographic = projection == "orthographic";
        }
        return flag(view, "lightOnTop", "view.lightOnTop", out.lightOnTop) &&
               flag(view, "tumble", "view.tumble", out.tumble) &&
               flag(view, "outlines", "view.outlines", out.outlines) &&
               choice(view, "ribbonFrame", "view.ribbonFrame", ribbonFrameNames, out.ribbonFrame) &&
               flag(view, "closeSeam", "view.closeSeam", out.closeSeam) &&
               flag(view, "markInflections", "view.markInflections", out.markInflections);
    }

    // A text that must be one of `names`.
    template <std::size_t N>
    bool choice(const Json& object, const char* key, const std::string& field, const char* const (&names)[N],
                std::optional<std::string>& out) {
        if (!object.contains(key)) return true;
        std::string value;
        if (!text(object, key, field, true, value)) return false;
        for (const char* name : names) {
            if (value == name) {
                out = value;
                return true;
            }
        }
        std::string known;
        for (std::size_t k = 0; k < N; ++k) known += std::string(k == 0 ? "" : k + 1 == N ? " or " : ", ") + "\"" + names[k] + "\"";
        return fail(field, "should be " + known + ", not \"" + value + "\"");
    }
};

// Where the parser is in the document, by the field name the reader gives
// it ("numbers.width", "view.orientation[1][2]"), kept up from the parser's
// events: the library names no field in the faults it finds while parsing.
class ParsePlace {
public:
    // Keeps a stack with one level for each open array or object. For {"numbers":{"width":1e999}}
    // it holds the keys numbers and width when the parser throws, since the event for a value
    // comes only after the value was accepted.
    bool onEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: levels_.push_back({false, {}, 0}); break;
            case Json::parse_event_t::array_start: levels_.push_back({true, {}, 0}); break;
            case Json::parse_event_t::key:
                if (!levels_.empty() && parsed.is_string()) levels_.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                // The closed container was itself a value of the level around it, so it is popped
                // first and then counted there. After the first row of an orientation closes, the
                // outer array stands at index 1.
                if (!levels_.empty()) levels_.pop_back();
                elementDone();
                break;
            case Json::parse_event_t::value: elementDone(); break;
        }
        return true;  // every value is kept
    }

    // The field of the value being parsed; empty at the top of the document.
    std::string field() const {
        std::string name;
        // Joins the levels from the outermost in. The keys view and orientation, then arrays at 1
        // and 2, give view.orientation[1][2]: a dot goes between keys, none before an index.
        for (const Level& level : levels_) {
            if (level.array) {
                name += "[" + std::to_string(level.elementsDone) + "]";
            } else if (!level.key.empty()) {
                if (!name.empty()) name += '.';
                name += level.key;
            }
        }
        return name;
    }

private:
    struct Level {
        bool array;
        std::string key;           // an object's: the key of the value being parsed
        std::size_t elementsDone;  // an array's: the index of the value being parsed
    };

    // Only arrays count their elements; in an object the next key event replaces the old key
    // instead.
    void elementDone() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().elementsDone;
    }

    // The innermost open container is at the back. Empty before the root opens and after it
    // closes.
    std::vector<Level> levels_;
};

// The literal of the library's "number overflow parsing '1e999'".
std::string quotedLiteral(const std::string& message) {
    // Takes what lies between the first and the last quote. With no quote, or just one, the result
    // is empty and the caller leaves the literal out of its message.
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open == std::string::npos || close <= open) return {};
    return message.substr(open + 1, close - open - 1);
}

// The library writes one number a line; an array of numbers alone (a row,
// a centre) reads better on one line. Only such arrays are touched: their
// text holds no string, so every space in them is layout.
std::string joinNumberArrays(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {  // a string, copied as it is
            // Strings are passed over whole so that a bracket in a name is not taken for an array.
            // The loop steps over a backslash together with the character after it, and the
            // increment in the append takes in the closing quote.
            const std::size_t start = at++;
            while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
            out.append(text, start, ++at - start);
            continue;
        }
        // Looks for the next bracket, brace or quote after an opening bracket. If that is a
        // closing bracket, the array holds neither strings nor containers. For an orientation the
        // outer bracket meets another opening one and is copied as it is, and each row is joined
        // when the scan reaches it.
        const std::size_t close = c == '[' ? text.find_first_of("[]{}\"", at + 1) : std::string::npos;
        if (close == std::string::npos || text[close] != ']') {
            out += c;
            ++at;
            continue;
        }
        out += '[';
        // A run of spaces and line breaks is remembered and written as one space before the next
        // character. None is written after the opening bracket, and a run before the closing one
        // is dropped, so three numbers on three lines become [1.0, 0.0, 0.0].
        bool space = false;
        for (std::size_t k = at + 1; k < close; ++k) {
            const char d = text[k];
            if (d == ' ' || d == '\n') {
                space = true;
                continue;
            }
            if (space && out.back() != '[') out += ' ';
            space = false;
            out += d;
        }
        out += ']';
        at = close + 1;
    }
    return out;
}

// Where the first byte after the top-level object or array stands (past
// the white space after it), or npos when the document has nothing after it.
std::size_t firstByteAfterDocument(std::string_view text) {
    int depth = 0;
    QuotedText quotes;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (quotes.passes(c)) continue;
        if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            const std::size_t next = text.find_first_not_of(" \t\r\n", k + 1);
            return next;
        }
    }
    return std::string_view::npos;
}

// The file as it was before a read and after it: the same size and the
// same times of its last change.
bool unchanged(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec && before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
           before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

// "line 3, column 7 (byte 41)", counting from 1, for a byte of the text.
std::string bytePlace(const std::string& text, std::size_t at) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t k = 0; k < at; ++k) {
        if (text[k] == '\n') {
            ++line;
            lineStart = k + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + " (byte " +
           std::to_string(at + 1) + ")";
}

}  // namespace

// Text is assigned only once the whole document has been built and formatted, so a refused record
// leaves it as it was.
bool formatCurveFile(const CurveFileRecord& record, std::string& text, CurveFileError& error) {
    try {
        Json document;
        if (!buildDocument(record, document, error)) return false;
        // Names and descriptions come from files and dialogs: a byte that is
        // not UTF-8 becomes U+FFFD rather than a fault.
        text = joinNumberArrays(document.dump(2, ' ', false, Json::error_handler_t::replace)) + "\n";
        return true;
    } catch (const std::exception& e) {
        error = {"", plainReason(e.what())};
        return false;
    }
}

CurveFileRead parseCurveFile(const std::string& text) {
    CurveFileRead read;
    if (text.size() > curveFileSizeLimit) {
        read.error = {"", "is larger than " + std::to_string(curveFileSizeLimit / 1024) + " KB"};
        return read;
    }
    if (nestingDepth(text, curveFileNestingLimit) > curveFileNestingLimit) {
        read.error = {"", "nests arrays and objects deeper than " + std::to_string(curveFileNestingLimit) + " levels"};
        return read;
    }
    // The parser takes a NUL for the end of the text: one anywhere is named
    // here, before it could cut the document short.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        read.error = {"", "has a NUL byte at " + bytePlace(text, nul)};
        return read;
    }
    ParsePlace place;
    try {
        const Json root = Json::parse(text, [&place](int, Json::parse_event_t event, Json& parsed) {
            return place.onEvent(event, parsed);
        });
        Reader reader;
        read.ok = reader.document(root, read.record);
        if (!read.ok) read.error = reader.error;
    } catch (const Json::out_of_range& e) {
        // A number literal beyond the range of a double ("1e999"), refused
        // by the parser where it stands.
        read.ok = false;
        const std::string field = place.field();
        const std::string literal = quotedLiteral(e.what());
        if (field.empty() || e.id != 406) {
            read.error = {"", "is not a JSON document: " + plainReason(e.what())};
        } else {
            read.error = {field, "is too large a number" + (literal.empty() ? "" : " (" + literal + ")")};
        }
    } catch (const Json::parse_error& e) {
        read.ok = false;
        const std::size_t after = firstByteAfterDocument(text);
        if (after != std::string::npos && std::string_view(e.what()).find("end of input") != std::string_view::npos) {
            read.error = {"", "has more after the document, at " + bytePlace(text, after)};
        } else {
            read.error = {"", "is not a JSON document: " + plainReason(e.what())};
        }
    } catch (const std::exception& e) {
        read.ok = false;
        read.error = {"", "is not a JSON document: " + plainReason(e.what())};
    }
    return read;
}

CurveFileRead readCurveFile(const std::string& path) {
    CurveFileRead read;
    // Opened without waiting: a pipe with no writer (a FIFO) would block
    // the open itself. Only a regular file is read; anything else could
    // never end or change as it is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        read.error = {"", std::string("cannot be opened: ") + std::strerror(errno)};
        return read;
    }
    struct stat entry {};
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        ::close(fd);
        read.error = {"", "is not a regular file"};
        return read;
    }
    // Read whole into memory, and parsed from there. A file written in
    // place while it is read (by a program that does not replace it whole)
    // could give the start of one version and the end of another: a read
    // during which the file changed is read again, and refused if it keeps
    // changing. At most one byte over the limit is read: a larger file is
    // refused without reading the rest.
    std::string text;
    for (int attempt = 0; attempt < 3; ++attempt) {
        text.clear();
        int readErrno = 0;
        if (::lseek(fd, 0, SEEK_SET) != 0) readErrno = errno;
        char chunk[65536];
        while (readErrno == 0 && text.size() <= curveFileSizeLimit) {
            const std::size_t want = std::min(sizeof chunk, curveFileSizeLimit + 1 - text.size());
            const ssize_t got = ::read(fd, chunk, want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) readErrno = errno;
            if (got <= 0) break;
            text.append(chunk, static_cast<std::size_t>(got));
        }
        if (readErrno != 0) {
            ::close(fd);
            read.error = {"", std::string("cannot be read: ") + std::strerror(readErrno)};
            return read;
        }
        struct stat after = entry;
        ::fstat(fd, &after);
        if (unchanged(entry, after) && (text.size() > curveFileSizeLimit ||
                                        text.size() == static_cast<std::size_t>(after.st_size))) {
            ::close(fd);
            return parseCurveFile(text);
        }
        entry = after;
    }
    ::close(fd);
    read.error = {"", "changed each time it was read: it is being written; open it again once it is saved"};
    return read;
}

WriteOutcome writeCurveFile(const std::string& path, const CurveFileRecord& record, WriteFault fault) {
    std::string text;
    CurveFileError error;
    if (!formatCurveFile(record, text, error)) {
        return WriteOutcome{false, error.field + " " + error.reason, {}};
    }
    return writeFileWhole(
        path, [&text](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); },
        fault);
}

}  // namespace vx
