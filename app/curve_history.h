#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "curve/compiled_function.h"
#include "curve/curve_params.h"
#include "platform/window/window_services.h"

// Undo and redo for every change of the curve, whatever made it: a family,
// a typed curve or its parameters, the five numbers, a file opened. The
// history looks at the curve each time the ribbon is built; a build of a
// curve other than the last one built is a step.
namespace vx {

// Everything that makes the curve the one it is.
struct KeptCurve {
    CurveParams params;
    uint16 checkedFamilyItem = 0;
    std::string kappa;  // the Custom family's texts and parameters
    std::string tau;
    ExpressionParameters parameters;
    bool seedPending = true;  // the Random family's seed
    uint16 randomSeed = 0;
};

// The curve as the program has it now.
KeptCurve currentKeptCurve();
// Makes `state` the program's curve, with its marks; rebuild.
void restoreKeptCurve(WindowHandle window, const KeptCurve& state);
bool sameCurve(const KeptCurve& a, const KeptCurve& b);

class CurveHistory {
public:
    static constexpr std::size_t depth = 200;  // steps kept each way

    // A build happened: a curve other than the last one built becomes a
    // step. Changes of one gesture (a slider's drag, typing in one field)
    // are one step: see markGesture.
    void noteBuilt();
    // The next change belongs to gesture `id` (not 0): a change right
    // after another of the same gesture joins its step.
    void markGesture(unsigned id) { pendingGesture_ = id; }
    unsigned newGesture() { return ++gestureCount_; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Back to the curve before the last step (forward again); false when
    // there is none.
    bool undo(WindowHandle window);
    bool redo(WindowHandle window);
    std::size_t undoSteps() const { return undo_.size(); }
    // Counts every change seen and every undo and redo, for views that
    // follow the curve.
    unsigned long changes() const { return changes_; }

private:
    bool known_ = false;
    KeptCurve built_;  // the last curve built
    std::deque<KeptCurve> undo_;
    std::deque<KeptCurve> redo_;
    unsigned pendingGesture_ = 0;
    unsigned lastGesture_ = 0;
    unsigned gestureCount_ = 0;
    unsigned long changes_ = 0;
};

// The history the idle cycle tells of builds: installed by the window for
// a run, like the command extension; none in the headless tool.
void installCurveHistory(CurveHistory* history);
CurveHistory* curveHistory();
// The idle cycle's call after a rebuild; nothing without a history.
void noteCurveBuilt();

}  // namespace vx
