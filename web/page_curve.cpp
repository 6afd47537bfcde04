/*
 * Answers the page's curve commands and carries text between the page's numbered fields and the
 * shell's curve actions. A menu command is offered to the study first, then to the curve edits,
 * then to the cases here, several of which only ask the page to open a panel, dialog or file
 * chooser. The apply and open methods read the fields back, hand the result to the shell, and on
 * refusal send the page the reason and return false. Opening the Custom Curve panel and closing it
 * share one snapshot, which is what Cancel restores.
 */
#include "web/page_curve.h"

#include <string>

#include "app/curve_file_actions.h"
#include "app/exact_values.h"
#include "platform/web/page.h"
#include "resources/command_ids.h"
#include "web/page_gallery.h"

namespace vx {

namespace {

// The returned length is taken as that of the whole text, even when it did not fit. Up to 255
// bytes fit in the first call with the terminator; a text of 300 bytes makes a second call with
// room for 301.
std::string pageText(int field) {
    std::string text(256, '\0');
    int length = vx_page_text(field, text.data(), static_cast<int>(text.size()));
    if (length >= static_cast<int>(text.size())) {
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        length = vx_page_text(field, text.data(), static_cast<int>(text.size()));
    }
    // Cuts off the terminator and the unused zeros; a negative length gives an empty text.
    text.resize(static_cast<std::size_t>(length < 0 ? 0 : length));
    return text;
}

// Both ends are included, so a caller's fields must be numbered consecutively: kappaField to
// tauValueLine covers 0 to 3.
void clearRefusals(int first, int last) {
    for (int field = first; field <= last; ++field) vx_page_refusal(field, 0, "");
}

}  // namespace

// The study is built from window_ by its member initializer, so window_ must stay declared ahead
// of it. The gallery has to be complete before the menu is made from it.
PageCommands::PageCommands(WindowHandle window) : window_(window), gallery_(builtInGallery()) {
    installGalleryMenu(window_, gallery_);
}

// The ranges rest on the order of the command ids: an added command whose id falls inside one is
// shown without being named here, and one outside them all is hidden until it is listed.
bool pageHasCommand(uint16 commandId) {
    return !cmd::isAddedCommand(commandId) || commandId == cmd::customCurve || commandId == cmd::setValues ||
           commandId == cmd::savePicture || commandId == cmd::copyPicture || commandId == cmd::openCurve ||
           commandId == cmd::saveCurveAs ||
           (commandId >= cmd::firstGalleryCurve && commandId <= cmd::lastGalleryCurve) ||
           (commandId >= cmd::outlines && commandId <= cmd::lastViewCommand) ||
           (commandId >= cmd::fitWholeRibbon && commandId <= cmd::redoCurve) ||
           (commandId >= cmd::integratorClassic && commandId <= cmd::closeCurve) ||
           (commandId >= cmd::showCurveNumbers && commandId <= cmd::showIndicatrices);
}

bool PageCommands::onExtraCommand(WindowHandle, uint16 commandId) {
    if (study_.onCommand(window_, commandId)) return true;
    if (commandId == cmd::customCurve) {
        // Choosing the command again while the panel is open keeps the first snapshot, so Cancel
        // still goes back to the curve from before the panel opened.
        if (!panelOpen_) snapshot_ = takeCustomCurveSnapshot();
        panelOpen_ = true;
        const CustomCurve start = currentCustomCurve();
        vx_page_open_custom_curve(start.kappa.c_str(), start.tau.c_str(), start.parameters.a, start.parameters.b,
                                  start.parameters.c);
        return true;
    }
    if (edits_.onCommand(window_, commandId)) {
        // An open panel follows the curve an undo or redo put back.
        if (panelOpen_ && (commandId == cmd::undoCurve || commandId == cmd::redoCurve)) {
            const CustomCurve now = currentCustomCurve();
            vx_page_follow_custom_curve(now.kappa.c_str(), now.tau.c_str(), now.parameters.a, now.parameters.b,
                                        now.parameters.c);
        }
        return true;
    }
    if (commandId == cmd::savePicture || commandId == cmd::copyPicture) {
        vx_page_picture(commandId == cmd::copyPicture ? 1 : 0);
        return true;
    }
    // A null result means the id is no gallery entry and the search goes on. A refused curve still
    // counts as a handled command.
    if (const GalleryCurve* curve = galleryCurveOf(gallery_, commandId)) {
        const CurveFileOutcome outcome = openGalleryCurve(window_, *curve);
        if (!outcome.ok) vx_page_curve_refused(outcome.message.c_str());
        return true;
    }
    if (commandId == cmd::openCurve) {
        vx_page_choose_curve_file();
        return true;
    }
    if (commandId == cmd::saveCurveAs) {
        sendCurveText(1);
        return true;
    }
    if (commandId == cmd::setValues) {
        const ExactValues now = currentExactValues();
        vx_page_open_set_values(now.numSteps, now.width, now.stepSize, now.kappaMultiplier, now.tauMultiplier);
        return true;
    }
    return false;
}

bool PageCommands::applyCurve(double a, double b, double c) {
    const CustomCurve curve{pageText(kappaField), pageText(tauField), ExpressionParameters{a, b, c}};
    CustomCurveRefusal refusal;
    // All four marks go before the new attempt, so one left by an earlier refusal cannot stand
    // beside an accepted curve.
    clearRefusals(kappaField, tauValueLine);
    if (applyCustomCurve(window_, curve, refusal)) {
        // Reached only on success: a refused curve leaves the history's gesture as it was.
        edits_.curveApplied();
        return true;
    }
    const std::string reason = describeRefusal(refusal);
    // An expression error has a position in the text, so it marks the input field itself; the
    // other kinds concern values and go to the panel's separate line for that function.
    if (refusal.kind == CustomCurveRefusal::Kind::Expression) {
        vx_page_refusal(refusal.function == CurveFunction::Kappa ? kappaField : tauField, refusal.expression.position,
                        reason.c_str());
    } else {
        vx_page_refusal(refusal.function == CurveFunction::Kappa ? kappaValueLine : tauValueLine, 0, reason.c_str());
    }
    return false;
}

void PageCommands::closeCurve(bool restore) {
    // Without an open panel the snapshot may be stale or never taken, so a stray close must not
    // restore it.
    if (!panelOpen_) return;
    panelOpen_ = false;
    if (restore) restoreCustomCurveSnapshot(window_, snapshot_);
}

bool PageCommands::applyValues() {
    ExactValues values;
    std::string reasons[5];
    bool ok = parseStepsText(pageText(firstValueField), values.numSteps, reasons[0]);
    // The parse stands to the left of && so that it runs even after an earlier failure. With both
    // steps and width wrong, both fields get their reason in one go.
    ok = parseRealText(pageText(firstValueField + 1), values.width, reasons[1]) && ok;
    ok = parseRealText(pageText(firstValueField + 2), values.stepSize, reasons[2]) && ok;
    ok = parseRealText(pageText(firstValueField + 3), values.kappaMultiplier, reasons[3]) && ok;
    ok = parseRealText(pageText(firstValueField + 4), values.tauMultiplier, reasons[4]) && ok;
    // Fields 10 to 14 in the order parsed above; 15 and 16 are the lines for a custom curve the
    // values would break.
    for (int k = 0; k < 5; ++k) vx_page_refusal(firstValueField + k, 0, reasons[k].c_str());
    clearRefusals(setValuesKappaLine, setValuesTauLine);
    if (!ok) return false;
    CustomCurveRefusal refusal;
    if (applyExactValues(values, refusal)) return true;
    vx_page_refusal(refusal.function == CurveFunction::Kappa ? setValuesKappaLine : setValuesTauLine, 0,
                    describeRefusal(refusal).c_str());
    return false;
}

bool PageCommands::openCurveText() {
    const CurveFileRead read = parseCurveFile(pageText(curveTextField));
    CurveFileError error = read.error;
    // The record is applied only if the text parsed; otherwise error still holds the parser's
    // reason. A refusal here passes its own reason out through the same variable.
    if (read.ok && applyCurveRecord(window_, read.record, error)) return true;
    vx_page_curve_refused(curveFileMessage(pageText(curveSourceField), error).c_str());
    return false;
}

// The purpose goes to the page unchanged along with the text; Save Curve As passes 1.
void PageCommands::sendCurveText(int purpose) {
    std::string text;
    CurveFileError error;
    if (formatCurveFile(curveRecordOfProgram(window_), text, error)) vx_page_curve_text(text.c_str(), purpose);
}

}  // namespace vx
