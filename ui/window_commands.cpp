#include "ui/window_commands.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <cstdio>
#include <span>

#include "platform/qt/qt_backend.h"
#include "platform/window/window_backend.h"
#include "resources/command_ids.h"
#include "app/curve_file_actions.h"
#include "app/curve_state.h"
#include "ui/close_curve_dialog.h"
#include "ui/custom_curve_panel.h"
#include "ui/export_dialogs.h"
#include "ui/set_values_dialog.h"
#include "ui/study_panel.h"
#include "app/app_state.h"
#include "app/curve_state.h"
#include "platform/window/window.h"
#include "study/numbers_text.h"

namespace vx {

namespace {

// The installed backend when it is the Qt window's; nullptr for any other
// (the headless display) or none.
QtWindowBackend* qtWindowBackend() { return dynamic_cast<QtWindowBackend*>(windowBackend()); }

}  // namespace

QWidget* dialogParent(WindowHandle window) {
    QtWindowBackend* backend = qtWindowBackend();
    return backend != nullptr ? backend->frameOf(window) : nullptr;
}

bool raiseOpenDialog(QWidget* parent, const char* objectName) {
    auto* open = parent->findChild<QDialog*>(QString::fromLatin1(objectName));
    if (open == nullptr) return false;
    open->raise();
    open->activateWindow();
    return true;
}

void wakeMessageLoop() {
    if (QtWindowBackend* backend = qtWindowBackend()) backend->noteActivity();
}

namespace {

StudiedRibbon lastBuild() {
    StudiedRibbon ribbon;
    if (!shellRibbon.empty()) ribbon.samples = {shellRibbon.samples(), static_cast<size_t>(shellRibbon.count())};
    ribbon.stepSize = curveParams.stepSize;
    ribbon.width = curveParams.width;
    ribbon.bandAlongNormal = curveParams.frame.ribbonFrame == RibbonFrame::Frenet;
    return ribbon;
}

void askForFrame() {
    appState.redrawFlag = 1;
    wakeMessageLoop();
}

// The curve's numbers in a box beside the picture, as Show Current Params
// shows the parameters, but modeless: it stays open while the curve changes,
// and the command shows the numbers of the curve of the moment in it.
void showCurveNumbersBox(WindowHandle window) {
    QWidget* parent = dialogParent(window);
    if (parent == nullptr) return;
    const StudiedRibbon ribbon = lastBuild();
    const QString report = QString::fromStdString(
        curveNumbersReport(curveNumbers(
            ribbon.samples, frameProfile(ribbon.samples, ribbon.stepSize, ribbon.width, ribbon.bandAlongNormal))));
    auto* box = parent->findChild<QMessageBox*>(QStringLiteral("curveNumbersBox"));
    if (box == nullptr) {
        box = new QMessageBox(QMessageBox::Information, QStringLiteral("Curve Numbers"), report, QMessageBox::Ok,
                              parent);
        box->setObjectName("curveNumbersBox");
        box->setModal(false);
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    box->setText(report);
    box->show();
    box->raise();
}

// The Types menu's names of the families, as the title shows them.
const char* familyTitle(int16 family) {
    static constexpr const char* titles[] = {"Pseudobaseball", "Helix", "Vortex", "Phone-cord", "Ruffle", "Random"};
    if (family >= 0 && family < 6) return titles[family];
    return "Custom Curve";
}

}  // namespace

void WindowCommands::startUp(WindowHandle window, const std::string& fileToOpen) {
    curveFiles.startUp(window, fileToOpen);
    if (auto* frame = qobject_cast<QMainWindow*>(dialogParent(window))) study = new StudyPanel(frame, askForFrame);
    // The title follows the curve, whatever changed it.
    titleTimer_.setInterval(200);
    QObject::connect(&titleTimer_, &QTimer::timeout, [this, window] { showTitle(window); });
    titleTimer_.start();
    showTitle(window);
}

void WindowCommands::showTitle(WindowHandle window) {
    QWidget* frame = dialogParent(window);
    if (frame == nullptr) return;
    const CurveWords words = curveWordsOfProgram();
    QString curve = QString::fromStdString(words.name);
    if (curve.isEmpty()) curve = QString::fromLatin1(familyTitle(curveParams.family));
    // The program's own title, then the curve's name.
    const QString title = QString::fromLatin1(window->title.c_str()) + QString::fromUtf8(" \xe2\x80\x94 ") + curve;
    if (frame->windowTitle() != title) frame->setWindowTitle(title);
}

bool WindowCommands::onExtraCharacter(WindowHandle, uint16 character) {
    if (study == nullptr || (character != '[' && character != ']')) return false;
    study->follow(lastBuild());
    study->step(character == '[' ? -1 : 1);
    return true;
}

void WindowCommands::onFrameShown(WindowHandle window) {
    if (study == nullptr || (!study->isVisible() && !study->marks().any() && !study->indicatricesShown())) return;
    study->follow(lastBuild());
    if (!study->marks().any() && !study->indicatricesShown()) return;
    DcHandle dc = getDC(window);
    if (dc == nullptr) return;
    study->drawMarks(window->surface, theViewer);
    releaseDC(window, dc);
}

void WindowCommands::toggleMark(WindowHandle window, uint16 commandId) {
    StudyMarks marks = study->marks();
    bool on = false;
    switch (commandId) {
        case cmd::showFrameArrows: on = marks.frame = !marks.frame; break;
        case cmd::showOsculatingCircle: on = marks.circle = !marks.circle; break;
        case cmd::showOsculatingPlane: on = marks.plane = !marks.plane; break;
        case cmd::showIndicatrices:
            on = !study->indicatricesShown();
            study->setIndicatricesShown(on);
            break;
        default: return;
    }
    if (commandId != cmd::showIndicatrices) study->setMarks(marks);
    study->follow(lastBuild());
    checkMenuItem(getMenu(window), commandId, on ? MenuCheck::Checked : MenuCheck::Unchecked);
    askForFrame();
}

bool WindowCommands::onExtraCommand(WindowHandle window, uint16 commandId) {
    // Every command here may open a dialog or a message box over the Qt
    // window (a curve file that cannot be read says so in one): on another
    // display there is no window of Qt's to open it over, so the command is
    // left undone, and said so.
    if (qtWindowBackend() == nullptr) {
        if (cmd::isAddedCommand(commandId)) {
            std::fprintf(stderr, "volutrix: command %u opens its dialog over the Qt window, and this display has "
                                 "none; nothing was done\n",
                         static_cast<unsigned>(commandId));
        }
        return false;
    }
    // The curve files' commands include the ranges of recent files and
    // gallery curves.
    if (curveFiles.onCommand(window, commandId)) return true;
    switch (commandId) {
        // One case per command of the dialogs; each calls its dialog's entry.
        case cmd::customCurve: openCustomCurvePanel(window); return true;
        case cmd::undoCurve:
        case cmd::redoCurve:
            if (commandId == cmd::undoCurve ? history.undo(window) : history.redo(window)) {
                refreshCustomCurvePanel(window);
                wakeMessageLoop();
            }
            return true;
        case cmd::setValues: openSetValuesDialog(window); return true;
        case cmd::closeCurve: openCloseCurveDialog(window); return true;
        case cmd::savePicture: savePictureFromWindow(window); return true;
        case cmd::copyPicture: copyPictureFromWindow(window); return true;
        case cmd::saveAnimation: saveAnimationFromWindow(window); return true;
        case cmd::exportMesh: exportMeshFromWindow(window); return true;
        case cmd::showCurveNumbers: showCurveNumbersBox(window); return true;
        case cmd::studyFrame:
            if (study == nullptr) return true;
            study->follow(lastBuild());
            study->open();
            return true;
        case cmd::showFrameArrows:
        case cmd::showOsculatingCircle:
        case cmd::showOsculatingPlane:
        case cmd::showIndicatrices:
            if (study != nullptr) toggleMark(window, commandId);
            return true;
        default: return false;
    }
}

}  // namespace vx
