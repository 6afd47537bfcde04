#include "app/curve_file_actions.h"

#include <cmath>

#include "app/app_state.h"
#include "app/camera_placement.h"
#include "app/curve_history.h"
#include "app/custom_curve.h"
#include "app/frame_commands.h"
#include "app/shell_actions.h"
#include "app/curve_state.h"
#include "app/curve_state.h"
#include "app/shell_build.h"
#include "app/view_commands.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "viewer/viewer.h"

namespace vx {

namespace {

// How far an orientation read from a file may be from a rotation: the
// program's own stay within rounding of one, as every turn repairs them.
constexpr double rotationTolerance = 1e-9;

CurveFileVec3 fileVector(const Vec3& v) { return {v.x, v.y, v.z}; }
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 programVector(const CurveFileVec3& v) { return {v.x, v.y, v.z}; }

int familyIndex(const std::string& name) {
    for (int k = 0; k < curveFamilyNameCount; ++k) {
        if (name == curveFamilyNames[k]) return k;
    }
    return name == customFamilyName ? Custom : -1;
}

CustomCurve customCurveOf(const CurveFileRecord& record) {
    CustomCurve curve;
    curve.kappa = record.kappaExpression;
    curve.tau = record.tauExpression;
    const ExpressionParameters start;
    curve.parameters = ExpressionParameters{record.a.value_or(start.a), record.b.value_or(start.b),
                                            record.c.value_or(start.c)};
    return curve;
}

// The Custom family has no presets of its own: a number the file leaves out
// is the one the program starts with, so the file means the same curve
// whatever was shown before.
int16 customSteps(const CurveFileRecord& record) {
    return static_cast<int16>(record.numSteps.value_or(CurveParams{}.numSteps));
}
// The integrator and the band's frame the file asks for; an absent key is
// the classic choice.
FrameChoices frameChoicesOf(const CurveFileRecord& record) {
    FrameChoices choices;
    if (record.integrator == std::string(integratorNames[1])) choices.integrator = Integrator::Accurate;
    if (record.view.ribbonFrame == std::string(ribbonFrameNames[1])) {
        choices.ribbonFrame = RibbonFrame::RotationMinimising;
    }
    choices.closeSeam = record.view.closeSeam.value_or(false);
    choices.markInflections = record.view.markInflections.value_or(false);
    return choices;
}

double customStepSize(const CurveFileRecord& record) { return record.stepSize.value_or(CurveParams{}.stepSize); }

// Both expressions compile and give a finite value at every sample the
// build will take.
bool checkCustomCurve(const CurveFileRecord& record, CurveFileError& error) {
    const CustomCurve curve = customCurveOf(record);
    CustomCurveRefusal refusal;
    const auto compiled = [&](CompiledFunction& function, const std::string& text, const char* field) {
        function.setParameters(curve.parameters);
        if (function.compile(text, refusal.expression)) return true;
        refusal.kind = CustomCurveRefusal::Kind::Expression;
        error = {field, "does not compile: " + describeRefusal(refusal)};
        return false;
    };
    CompiledFunction kappa;
    CompiledFunction tau;
    if (!compiled(kappa, curve.kappa, "curve.kappa") || !compiled(tau, curve.tau, "curve.tau")) return false;
    if (findNonFiniteSample(kappa, tau, customSteps(record), customStepSize(record), refusal, nullptr,
                            frameChoicesOf(record).integrator)) {
        const bool onKappa = refusal.function == CurveFunction::Kappa;
        error = {onKappa ? "curve.kappa" : "curve.tau", "is " + describeRefusal(refusal)};
        return false;
    }
    return true;
}

// The viewer as the program starts, for what a file leaves out.
Viewer startViewer() {
    Viewer viewer;
    initViewer(viewer, 4.0);
    return viewer;
}

bool fail(CurveFileError& error, const char* field, std::string reason) {
    error = {field, std::move(reason)};
    return false;
}

bool checkOrientation(const CurveFileView& view, CurveFileError& error) {
    const int given = (view.orientation[0] ? 1 : 0) + (view.orientation[1] ? 1 : 0) + (view.orientation[2] ? 1 : 0);
    if (given == 0) return true;
    if (given != 3) return fail(error, "view.orientation", "should have three rows");
    Mat3 m;
    for (int r = 0; r < 3; ++r) m.row[r] = programVector(*view.orientation[r]);
    for (int r = 0; r < 3; ++r) {
        for (int k = r; k < 3; ++k) {
            const double expected = r == k ? 1.0 : 0.0;
            if (!(std::fabs(dot(m.row[r], m.row[k]) - expected) <= rotationTolerance)) {
                return fail(error, "view.orientation", "should be a rotation: its rows of length 1 and at right angles");
            }
        }
    }
    if (!(dot(cross(m.row[0], m.row[1]), m.row[2]) > 0.0)) {
        return fail(error, "view.orientation", "should be a rotation, not a mirror image");
    }
    return true;
}

// The display settings, with their marks. The 'o' and 'u' keys change the
// shading and the light without the marks: the file holds what the picture
// shows, and the marks are made to agree with it.
void applyDisplay(WindowHandle window, const CurveFileView& view) {
    const bool twoColor = view.twoColor.value_or(false);
    if (appState.canvas != nullptr && (appState.canvas->twoColor != 0) != twoColor) toggleTwoColor(window);
    chooseShading(window, view.fastShading.value_or(false) ? Fast : Pretty);
    const bool above = view.lightOnTop.value_or(true);
    if ((appState.lightDirection.y > 0.0) != above) flipLight();
    appState.lightOnTop = above ? 1 : 0;
    setCheckMark(window, cmd::lightOnTop, above);
    if ((appState.tumbleOn != 0) != view.tumble.value_or(true)) toggleTumble(window);
    setOutlines(window, view.outlines.value_or(true));
    setBackground(window, static_cast<Background>(view.background.value_or(0)));
    setProjection(window, view.orthographic.value_or(false));
}

// The curve shown: the family and what makes it that curve (the Random
// family's seed, the Custom family's expressions and parameters).
CurveFileRecord curveOfProgram() {
    CurveFileRecord record;
    const int16 family = curveParams.family;
    record.family = family >= 0 && family < curveFamilyNameCount ? curveFamilyNames[family] : curveFamilyNames[0];
    if (family == Custom) {
        record.family = customFamilyName;
        record.kappaExpression = customFamilyState.kappa.text();
        record.tauExpression = customFamilyState.tau.text();
        record.a = customFamilyState.parameters.a;
        record.b = customFamilyState.parameters.b;
        record.c = customFamilyState.parameters.c;
    }
    // A seed still to be drawn from the clock is no seed yet: the file asks
    // for a fresh one, as choosing the family does.
    if (family == Random && !randomFamilyState.seedPending) record.randomSeed = randomFamilyState.randomSeed;
    return record;
}

bool sameCurve(const CurveFileRecord& a, const CurveFileRecord& b) {
    return a.family == b.family && a.randomSeed == b.randomSeed && a.kappaExpression == b.kappaExpression &&
           a.tauExpression == b.tauExpression && a.a == b.a && a.b == b.b && a.c == b.c;
}

// The name and description with the curve they were given to. Nothing is
// told when the curve changes: it is compared when they are asked for.
struct HeldWords {
    CurveWords words;
    CurveFileRecord curve;
};
std::optional<HeldWords> heldWords;

}  // namespace

CurveWords curveWordsOfProgram() {
    if (!heldWords || !sameCurve(heldWords->curve, curveOfProgram())) return {};
    return heldWords->words;
}

void setCurveWords(const CurveWords& words) {
    if (words.name.empty() && words.description.empty()) {
        heldWords.reset();
    } else {
        heldWords = HeldWords{words, curveOfProgram()};
    }
}

void forgetCurveWords() { heldWords.reset(); }

CurveFileRecord curveRecordOfProgram(WindowHandle window) {
    CurveFileRecord record = curveOfProgram();
    const CurveWords words = curveWordsOfProgram();
    record.name = words.name;
    record.description = words.description;

    record.numSteps = curveParams.numSteps;
    record.width = curveParams.width;
    record.stepSize = curveParams.stepSize;
    record.kappaMultiplier = curveParams.kappaMultiplier;
    record.tauMultiplier = curveParams.tauMultiplier;

    // A part of the view that is not finite is left out: the build fits it
    // again when the file is opened, as it did for this curve.
    CurveFileView& view = record.view;
    const Mat3& turn = theViewer.orientation;
    if (finite(turn.row[0]) && finite(turn.row[1]) && finite(turn.row[2])) {
        for (int r = 0; r < 3; ++r) view.orientation[r] = fileVector(turn.row[r]);
    }
    if (finite(theViewer.center)) view.center = fileVector(theViewer.center);
    if (std::isfinite(theViewer.distance)) view.distance = theViewer.distance;
    view.lensAngle = theViewer.lensAngle;
    view.twoColor = appState.canvas != nullptr && appState.canvas->twoColor != 0;
    view.fastShading = isMenuItemChecked(getMenu(window), cmd::fastShading);
    view.lightOnTop = appState.lightDirection.y > 0.0;
    view.tumble = appState.tumbleOn != 0;
    view.outlines = outlinesShown();
    view.background = static_cast<int>(currentBackground());
    view.orthographic = orthographicShown();
    // The classic choices are left out, so a file of the classic program's
    // curve reads the same as before.
    const FrameChoices& choices = curveParams.frame;
    if (choices.integrator == Integrator::Accurate) record.integrator = integratorNames[1];
    if (choices.ribbonFrame == RibbonFrame::RotationMinimising) view.ribbonFrame = ribbonFrameNames[1];
    if (choices.closeSeam) view.closeSeam = true;
    if (choices.markInflections) view.markInflections = true;
    return record;
}

bool checkCurveRecord(const CurveFileRecord& record, CurveFileError& error) {
    if (record.version < 1 || record.version > curveFileVersion) {
        return fail(error, "version", "is not one this program reads");
    }
    if (familyIndex(record.family) < 0) {
        return fail(error, "curve.family", "\"" + record.family + "\" is not a family of this program");
    }
    if (record.numSteps && (*record.numSteps < 10 || *record.numSteps > 32767)) {
        return fail(error, "numbers.steps", "should be between 10 and 32767");
    }
    if (familyIndex(record.family) == Custom) {
        if (record.a && !std::isfinite(*record.a)) return fail(error, "curve.a", "is not a finite number");
        if (record.b && !std::isfinite(*record.b)) return fail(error, "curve.b", "is not a finite number");
        if (record.c && !std::isfinite(*record.c)) return fail(error, "curve.c", "is not a finite number");
    }
    const struct {
        const char* field;
        const std::optional<double>& value;
    } numbers[] = {
        {"numbers.width", record.width},
        {"numbers.stepSize", record.stepSize},
        {"numbers.kappaMultiplier", record.kappaMultiplier},
        {"numbers.tauMultiplier", record.tauMultiplier},
        {"view.distance", record.view.distance},
    };
    for (const auto& number : numbers) {
        if (number.value && !std::isfinite(*number.value)) return fail(error, number.field, "is not a finite number");
    }
    if (record.view.center) {
        const CurveFileVec3& c = *record.view.center;
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
            return fail(error, "view.center", "is not a finite number");
        }
    }
    if (record.view.lensAngle) {
        // The lens keeps to the angles the Lens commands can reach.
        Viewer lens = startViewer();
        setLensAngle(lens, *record.view.lensAngle);
        if (lens.lensAngle != *record.view.lensAngle) {
            return fail(error, "view.lensAngle", "should be an angle between the narrowest and the widest lens");
        }
    }
    if (!checkOrientation(record.view, error)) return false;
    return familyIndex(record.family) != Custom || checkCustomCurve(record, error);
}

bool applyCurveRecord(WindowHandle window, const CurveFileRecord& record, CurveFileError& error) {
    if (!checkCurveRecord(record, error)) return false;

    // Choosing the family puts its presets in place and moves the mark;
    // the file's numbers then replace them.
    const auto family = static_cast<int16>(familyIndex(record.family));
    // Before the typed curve, which is checked at the points this integrator
    // samples (as the checks above did).
    curveParams.frame = frameChoicesOf(record);
    showFrameChoices(window);
    if (family == Custom) {
        // Checked above with these numbers, so it is taken.
        curveParams.numSteps = customSteps(record);
        curveParams.stepSize = customStepSize(record);
        curveParams.width = record.width.value_or(CurveParams{}.width);
        CustomCurveRefusal refusal;
        applyCustomCurve(window, customCurveOf(record), refusal);
    } else {
        chooseFamily(window, family);
    }
    if (family == Random && record.randomSeed) {
        randomFamilyState.seedPending = false;
        randomFamilyState.randomSeed = *record.randomSeed;
    }
    if (record.numSteps) curveParams.numSteps = static_cast<int16>(*record.numSteps);
    if (record.width) curveParams.width = *record.width;
    if (record.stepSize) curveParams.stepSize = *record.stepSize;
    curveParams.kappaMultiplier = record.kappaMultiplier.value_or(1.0);
    curveParams.tauMultiplier = record.tauMultiplier.value_or(1.0);

    // The build fits the view to the curve; the file's view goes on top.
    buildShellRibbon(window);
    appState.rebuildFlag = 0;
    appState.cameraAfterBuild = BuildsOwnFit;
    // After the build, which draws a seed the file leaves to the clock.
    setCurveWords({record.name, record.description});
    noteCurveBuilt();
    if (!isWindow(window)) return true;  // the build reported its failure and ended the program

    const CurveFileView& view = record.view;
    const Viewer start = startViewer();
    if (view.orientation[0]) {
        for (int r = 0; r < 3; ++r) theViewer.orientation.row[r] = programVector(*view.orientation[r]);
    } else {
        theViewer.orientation = start.orientation;
    }
    if (view.center) theViewer.center = programVector(*view.center);
    setLensAngle(theViewer, view.lensAngle.value_or(start.lensAngle));
    // Also places the eye for the orientation and centre.
    setViewerDistance(theViewer, view.distance.value_or(theViewer.distance));
    // A file that keeps no place for the eye (the gallery's, one written by
    // hand) shows its whole ribbon, seen along its orientation.
    if (!view.center && !view.distance) fitWholeRibbon();
    applyDisplay(window, view);

    // Drawn now, before the next turn of the tumble, so the first picture is
    // the one that was saved.
    if (appState.canvas != nullptr) {
        appState.canvas->showFrame(theViewer, appState.lightDirection, shellRibbon);
    }
    appState.rebuildFlag = 0;
    appState.redrawFlag = 0;
    return true;
}

std::string curveFileMessage(const std::string& path, const CurveFileError& error) {
    if (error.field.empty()) return "The curve file " + path + " " + error.reason + ".";
    return "The curve file " + path + ": the field " + error.field + " " + error.reason + ".";
}

CurveFileOutcome openCurveFile(WindowHandle window, const std::string& path) {
    const CurveFileRead read = readCurveFile(path);
    CurveFileError error = read.error;
    if (!read.ok || !applyCurveRecord(window, read.record, error)) return {false, curveFileMessage(path, error)};
    return {true, {}};
}

CurveFileOutcome saveCurveFile(WindowHandle window, const std::string& path, WriteFault fault) {
    const WriteOutcome outcome = writeCurveFile(path, curveRecordOfProgram(window), fault);
    if (outcome.ok) return {true, {}};
    return {false, "The curve could not be saved to " + path + ": " + outcome.reason + "."};
}

}  // namespace vx
