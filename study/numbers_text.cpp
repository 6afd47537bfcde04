/*
 * Turns numbers into text in two strengths. Output for programs, the name-value lines and the CSV,
 * goes through numberText and reads back exactly; output for people goes through shortNumber and
 * is rounded. Both take to_chars where the library has it and otherwise fall back on printed,
 * which undoes the locale's decimal point. The functions build and return strings and keep no
 * state between calls.
 */
#include "study/numbers_text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace vx {

namespace {

#if !defined(__cpp_lib_to_chars)
// Where the library has no to_chars of a double (the browser's), printf's
// text with the decimal point of the C locale whatever the current one's.
std::string printed(double value, int digits) {
    // At 17 digits the longest text, with sign, point and an exponent such as e-308, is 24
    // characters, so 48 leaves room.
    char text[48];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    std::string out(text);
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && std::string(point) != ".") {
        // %g writes no digit grouping, so the first match is the only one: 0,5 becomes 0.5. The
        // locale's point may be longer than one byte, hence strlen.
        const std::size_t at = out.find(point);
        if (at != std::string::npos) out.replace(at, std::strlen(point), ".");
    }
    return out;
}
#endif

}  // namespace

std::string numberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
#if defined(__cpp_lib_to_chars)
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#else
    // 17 significant digits are enough for any double, so only 15 and 16 need the read-back test;
    // 0.1 + 0.2 gets all 17.
    for (int digits = 15; digits < 17; ++digits) {
        const std::string text = printed(value, digits);
        if (std::strtod(text.c_str(), nullptr) == value) return text;
    }
    return printed(value, 17);
#endif
}

// Works like printf's %g: at 4 digits 1234567 becomes 1.235e+06 and 0.5 stays 0.5, without
// trailing zeros.
std::string shortNumber(double value, int digits) {
    if (!std::isfinite(value)) return numberText(value);
#if defined(__cpp_lib_to_chars)
    char text[48];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return std::string(text, result.ptr);
#else
    return printed(value, digits);
#endif
}

std::string curveNumbersReport(const CurveNumbers& n) {
    const double turns = n.totalCurvature / (2.0 * std::numbers::pi);
    std::string out;
    out += "Samples: " + std::to_string(n.samples) + "\n";
    out += "Length L = (n - 1) h: " + shortNumber(n.length, 6) + "\n";
    out += "Total curvature, the integral of |\u03BA| ds: " + shortNumber(n.totalCurvature) + " = " +
           shortNumber(turns) + " \u00D7 2\u03C0\n";
    if (n.closed) {
        // One turn is 2π, so 2 turns are the 4π of the theorem. It works one way only: a curve
        // above the bound may still be unknotted.
        out += turns > 2.0 ? "  above 4\u03C0, which every knotted closed curve exceeds (F\u00E1ry-Milnor)\n"
                            : "  under 4\u03C0: by F\u00E1ry-Milnor this closed curve is not knotted\n";
    } else {
        out += "  a closed curve would need at least 2\u03C0 (Fenchel)\n";
    }
    out += "Total torsion, the integral of \u03C4 ds: " + shortNumber(n.totalTorsion) + "\n";
    // closureGap is a fraction of the size, so 0.0123 prints as 1.23 %.
    out += "Closure gap |r(L) - r(0)|: " + shortNumber(100.0 * n.closureGap, 3) + " % of the size " +
           shortNumber(n.size) + (n.closed ? " (closed)\n" : " (open)\n");
    out += "Frame mismatch |T(L) - T(0)| + |N(L) - N(0)|: " + shortNumber(n.frameMismatch, 3) + "\n";
    if (n.closed && n.linkingFound) {
        out += "Linking number of the band's edges Lk = " + std::to_string(n.linking) + "\n";
        out += "Twist Tw = " + shortNumber(n.twist) + ", writhe Wr = Lk - Tw = " + shortNumber(n.writhe) + "\n";
    } else if (n.closed) {
        out += "Linking number: no projection tried was generic\n";
    }
    if (n.edgesCloserThanWidth) {
        out += "The band comes as near as " + shortNumber(n.edgeClearance, 2) +
               " of its width to itself: it passes through itself";
        out += n.closed ? ", and Lk counts its edges as drawn\n" : "\n";
    }
    return out;
}

namespace {

void line(std::string& out, const char* name, const std::string& value) {
    out += name;
    out += ' ';
    out += value;
    out += '\n';
}

// Literals such as "1" take the string overload above, since a pointer does not convert to double.
void line(std::string& out, const char* name, double value) { line(out, name, numberText(value)); }

// Starts with a comma, so it has to follow a field already in the row.
void vec(std::string& out, const Vec3& v) {
    out += ',' + numberText(v.x) + ',' + numberText(v.y) + ',' + numberText(v.z);
}

// The sign is dropped, so -4 and 4 both give 0.25; 0 and -0 give infinity, which numberText writes
// as inf.
double radiusOf(double f) { return f == 0.0 ? INFINITY : 1.0 / std::fabs(f); }

}  // namespace

std::string curveNumbersLines(const CurveNumbers& n) {
    std::string out;
    line(out, "samples", std::to_string(n.samples));
    line(out, "length", n.length);
    line(out, "total_curvature", n.totalCurvature);
    line(out, "total_curvature_turns", n.totalCurvature / (2.0 * std::numbers::pi));
    line(out, "total_torsion", n.totalTorsion);
    line(out, "size", n.size);
    line(out, "closure_gap", n.closureGap);
    line(out, "frame_mismatch", n.frameMismatch);
    line(out, "edge_clearance", n.edgeClearance);
    line(out, "edges_closer_than_width", n.edgesCloserThanWidth ? "1" : "0");
    line(out, "closed", n.closed ? "1" : "0");
    // These three come together or not at all, so a reader finds 11 lines or 14.
    if (n.closed && n.linkingFound) {
        line(out, "linking", std::to_string(n.linking));
        line(out, "twist", n.twist);
        line(out, "writhe", n.writhe);
    }
    return out;
}

std::string frameAtLines(int sample, const FrameAt& at) {
    std::string out;
    line(out, "at_sample", std::to_string(sample));
    line(out, "at_s", at.s);
    line(out, "at_kappa", at.kappa);
    line(out, "at_tau", at.tau);
    line(out, "at_radius_of_curvature", radiusOf(at.kappa));
    line(out, "at_radius_of_torsion", radiusOf(at.tau));
    return out;
}

std::string pointValuesText(int sample, int count, const FrameAt& at) {
    // Tested first, so at is not read when there is no ribbon.
    if (count <= 0) return "No ribbon yet.";
    const auto radius = [](double f) { return f == 0.0 ? std::string("\u221E") : shortNumber(1.0 / std::fabs(f)); };
    return "s* = " + shortNumber(at.s, 6) + "   (sample " + std::to_string(sample) + " of " + std::to_string(count) +
           ")\n\u03BA(s*) = " + shortNumber(at.kappa, 6) + "\n\u03C4(s*) = " + shortNumber(at.tau, 6) +
           "\nradius of curvature 1/|\u03BA| = " + radius(at.kappa) + "\nradius of torsion 1/|\u03C4| = " +
           radius(at.tau);
}

// The text names 1e-9 itself, so it agrees with the test only while callers pass that as
// leastCurvature.
std::string straightNote(const FrameAt& at, double leastCurvature) {
    if (std::fabs(at.kappa) >= leastCurvature) return {};
    return "|\u03BA(s*)| is below 1e-9: the curve is straight here, and has no osculating circle.";
}

std::string profileCsv(const FrameProfile& profile) {
    std::string out = "s,kappa,tau,rx,ry,rz,tx,ty,tz,nx,ny,nz,bx,by,bz\n";
    // 200 bytes a row is an estimate for 15 numbers; longer rows just make the string grow.
    out.reserve(out.size() + profile.samples.size() * 200);
    for (const FrameAt& f : profile.samples) {
        out += numberText(f.s) + ',' + numberText(f.kappa) + ',' + numberText(f.tau);
        vec(out, f.point);
        vec(out, f.tangent);
        vec(out, f.normal);
        vec(out, f.binormal);
        out += '\n';
    }
    return out;
}

}  // namespace vx
