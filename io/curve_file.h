#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "curve/compiled_function.h"
#include "io/whole_file_writer.h"

// The curve file (.volutrix, application/x-volutrix+json): a small JSON
// document holding one curve and the view of it. Read and written here as a
// plain record; what the values mean to the program is the caller's.
namespace vx {

// The version this program writes; a file of a later version is refused.
inline constexpr int curveFileVersion = 1;
// A curve file is a few hundred bytes: anything over this is refused before
// it is read.
inline constexpr std::size_t curveFileSizeLimit = 1u << 20;
// Arrays and objects nested deeper than this are refused before parsing.
inline constexpr int curveFileNestingLimit = 8;
// The longest name, description or expression read or written, in bytes
// of UTF-8: the longest expression the program compiles, so every curve
// typed can be saved.
inline constexpr std::size_t curveFileTextLimit = expressionTextLimit;

// The families by the names the file gives them, in the Types menu's order;
// the Custom family's is customFamilyName.
inline constexpr const char* curveFamilyNames[] = {"pseudobaseball", "helix", "vortex",
                                                   "phone-cord",     "ruffle", "random"};
inline constexpr int curveFamilyNameCount = 6;
inline constexpr const char* customFamilyName = "custom";

// The backgrounds by the names the file gives them, in the Background
// menu's order.
inline constexpr const char* curveBackgroundNames[] = {"classic-green", "white", "black"};
inline constexpr int curveBackgroundNameCount = 3;

// How the frame is stepped ("curve.integrator") and which frame widens the
// band ("view.ribbonFrame"), by the names the file gives them; the first of
// each is the classic one, which an absent key means.
inline constexpr const char* integratorNames[] = {"classic", "accurate"};
inline constexpr const char* ribbonFrameNames[] = {"frenet", "rotation-minimising"};

struct CurveFileVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The view. Every field is optional: one left out is what it is when the
// program starts (centre and distance: as the build fits them to the curve).
struct CurveFileView {
    std::optional<CurveFileVec3> orientation[3];  // the rows: right, up, toward the eye
    std::optional<CurveFileVec3> center;
    std::optional<double> distance;
    std::optional<double> lensAngle;
    std::optional<bool> twoColor;
    std::optional<bool> fastShading;  // "fast" or "pretty"
    std::optional<bool> lightOnTop;
    std::optional<bool> tumble;
    std::optional<bool> outlines;
    std::optional<int> background;     // an index into curveBackgroundNames
    std::optional<bool> orthographic;  // "orthographic" or "perspective"

    // How the curve is widened into the band: one of ribbonFrameNames;
    // none: along the principal normal. closeSeam: a carried band's closing
    // angle spread along it.
    std::optional<std::string> ribbonFrame;
    std::optional<bool> closeSeam;
    std::optional<bool> markInflections;  // the pieces where κ changes sign marked
};

struct CurveFileRecord {
    int version = curveFileVersion;
    std::string name;
    std::string description;

    // One of curveFamilyNames, or customFamilyName.
    std::string family = curveFamilyNames[0];
    std::optional<std::uint16_t> randomSeed;  // the Random family's; none: a fresh one
    std::string kappaExpression;              // the Custom family's
    std::string tauExpression;
    std::optional<double> a;  // one left out is the family's own
    std::optional<double> b;
    std::optional<double> c;
    std::optional<std::string> integrator;  // one of integratorNames; none: classic

    // The five numbers; one left out is the family's own.
    std::optional<int> numSteps;
    std::optional<double> width;
    std::optional<double> stepSize;
    std::optional<double> kappaMultiplier;
    std::optional<double> tauMultiplier;

    CurveFileView view;
};

// What went wrong, by the field it concerns ("numbers.width",
// "view.orientation[1][2]"; empty for the document as a whole) and why.
struct CurveFileError {
    std::string field;
    std::string reason;
};

struct CurveFileRead {
    bool ok = false;
    CurveFileRecord record;
    CurveFileError error;  // when !ok
};

// The document's text for the record; every double is written so that it
// reads back to the same bits. Fails (naming the field) for a number that
// is not finite, which JSON cannot hold, and for a text longer than the
// reader takes.
bool formatCurveFile(const CurveFileRecord& record, std::string& text, CurveFileError& error);

// Reads a document: its shape, types and the ranges that need no knowledge
// of the program (a whole number of steps in range, finite numbers, a seed
// of 16 bits, a known family). Unknown keys are passed over.
CurveFileRead parseCurveFile(const std::string& text);

// The file at `path`, refused by size before it is read.
CurveFileRead readCurveFile(const std::string& path);

// Writes the document whole or not at all (see writeFileWhole).
WriteOutcome writeCurveFile(const std::string& path, const CurveFileRecord& record, WriteFault fault = {});

}  // namespace vx
