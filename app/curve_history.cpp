/*
 * Keeps the undo and redo stacks of the curve by comparing the program's global curve state with a
 * stored snapshot after a build. noteCurveBuilt hands the event to the installed CurveHistory,
 * whose noteBuilt turns a difference into a step. Undo and redo move snapshots between the two
 * stacks and write one back into the globals, which requests a rebuild. They also put that
 * snapshot in built_, so the build that follows finds no difference and adds no step of its own.
 */
#include "app/curve_history.h"

#include <utility>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "app/frame_commands.h"
#include "app/shell_actions.h"


namespace vx {

namespace {

// Returns a reference so that installCurveHistory can assign through it. The pointer does not own
// the history, so it must be replaced before the installed object is destroyed.
CurveHistory*& installedHistory() {
    static CurveHistory* history = nullptr;
    return history;
}

// Doubles are compared exactly, so the smallest change of a number makes another curve. A field
// added to CurveParams has to be added here too, or changing it alone would leave no step.
bool sameParams(const CurveParams& a, const CurveParams& b) {
    return a.family == b.family && a.kappaFn == b.kappaFn && a.tauFn == b.tauFn && a.numSteps == b.numSteps &&
           a.stepSize == b.stepSize && a.width == b.width && a.kappaMultiplier == b.kappaMultiplier &&
           a.tauMultiplier == b.tauMultiplier && a.frame.integrator == b.frame.integrator &&
           a.frame.ribbonFrame == b.frame.ribbonFrame && a.frame.closeSeam == b.frame.closeSeam &&
           a.frame.markInflections == b.frame.markInflections;
}

bool sameParameters(const ExpressionParameters& a, const ExpressionParameters& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c;
}

// Drops from the front, where the oldest step is: with a depth of 200, the push that makes 201
// loses the first.
void keepDepth(std::deque<KeptCurve>& steps) {
    while (steps.size() > CurveHistory::depth) steps.pop_front();
}

}  // namespace

KeptCurve currentKeptCurve() {
    KeptCurve state;
    state.params = curveParams;
    state.checkedFamilyItem = appState.checkedFamilyItem;
    state.kappa = customFamilyState.kappa.text();
    state.tau = customFamilyState.tau.text();
    state.parameters = customFamilyState.parameters;
    state.seedPending = randomFamilyState.seedPending;
    state.randomSeed = randomFamilyState.randomSeed;
    return state;
}

bool sameCurve(const KeptCurve& a, const KeptCurve& b) {
    if (!sameParams(a.params, b.params) || a.checkedFamilyItem != b.checkedFamilyItem) return false;
    // The Custom family's texts matter only while it is the curve; the
    // Random family's seed only while that is.
    if (a.params.family == Custom &&
        (a.kappa != b.kappa || a.tau != b.tau || !sameParameters(a.parameters, b.parameters))) {
        return false;
    }
    if (a.params.family == Random && (a.seedPending != b.seedPending || a.randomSeed != b.randomSeed)) return false;
    return true;
}

void restoreKeptCurve(WindowHandle window, const KeptCurve& state) {
    reinstallCustomTexts(state.kappa, state.tau, state.parameters);

    curveParams = state.params;
    randomFamilyState.seedPending = state.seedPending;
    randomFamilyState.randomSeed = state.randomSeed;
    // The old item is unmarked before checkedFamilyItem is overwritten, as that field tells which
    // item to clear.
    setCheckMark(window, appState.checkedFamilyItem, false);
    appState.checkedFamilyItem = state.checkedFamilyItem;
    setCheckMark(window, appState.checkedFamilyItem, true);
    showFrameChoices(window);
    appState.rebuildFlag = 1;
}

// The program's curve against a state, read in place: a build of the same
// curve (a slider's frame, a redraw) copies nothing. The same rules as
// sameCurve.
static bool isCurrentCurve(const KeptCurve& state) {
    if (!sameParams(curveParams, state.params) || appState.checkedFamilyItem != state.checkedFamilyItem) return false;
    if (state.params.family == Custom &&
        (customFamilyState.kappa.text() != state.kappa || customFamilyState.tau.text() != state.tau ||
         !sameParameters(customFamilyState.parameters, state.parameters))) {
        return false;
    }
    if (state.params.family == Random &&
        (randomFamilyState.seedPending != state.seedPending || randomFamilyState.randomSeed != state.randomSeed)) {
        return false;
    }
    return true;
}

void CurveHistory::noteBuilt() {
    // Taken before the early return, so a build that changes nothing still uses up the mark and it
    // cannot attach to a later change.
    const unsigned gesture = std::exchange(pendingGesture_, 0);
    if (known_ && isCurrentCurve(built_)) return;
    KeptCurve now = currentKeptCurve();
    if (!known_) {
        known_ = true;
        built_ = std::move(now);
        return;
    }
    ++changes_;
    // Dragging the width from 1 to 2 and then 3 in one gesture pushes the curve of width 1 at the
    // first build and only replaces built_ at the second, so one undo returns to 1.
    const bool joins = gesture != 0 && gesture == lastGesture_ && !undo_.empty();
    if (!joins) {
        undo_.push_back(std::move(built_));
        keepDepth(undo_);
    }
    redo_.clear();
    lastGesture_ = gesture;
    built_ = std::move(now);
}

bool CurveHistory::undo(WindowHandle window) {
    if (undo_.empty()) return false;
    redo_.push_back(currentKeptCurve());
    keepDepth(redo_);
    built_ = std::move(undo_.back());
    undo_.pop_back();
    restoreKeptCurve(window, built_);
    // Gesture 0 never joins, so the next change pushes the restored curve even when the same
    // gesture goes on.
    lastGesture_ = 0;
    ++changes_;
    return true;
}

bool CurveHistory::redo(WindowHandle window) {
    if (redo_.empty()) return false;
    undo_.push_back(currentKeptCurve());
    keepDepth(undo_);
    built_ = std::move(redo_.back());
    redo_.pop_back();
    restoreKeptCurve(window, built_);
    lastGesture_ = 0;
    ++changes_;
    return true;
}

void installCurveHistory(CurveHistory* history) { installedHistory() = history; }

CurveHistory* curveHistory() { return installedHistory(); }

void noteCurveBuilt() {
    if (CurveHistory* history = installedHistory()) history->noteBuilt();
}

}  // namespace vx
