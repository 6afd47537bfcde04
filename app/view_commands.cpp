/*
 * Carries out the view commands by changing the canvas or theViewer, moving the menu marks and
 * raising redrawFlag. onViewCommand maps each command id to a setter or to a new orientation.
 * Outlines and background live on the canvas and need a complete one, while the projection belongs
 * to the viewer and can change without it. Looking along a principal axis depends on the curve's
 * points, so it may build the ribbon first.
 */
#include "app/view_commands.h"

#include <vector>

#include "app/app_state.h"
#include "app/shell_actions.h"
#include "app/curve_state.h"
#include "app/shell_build.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "viewer/look_along.h"

namespace vx {

namespace {

// The order must match the consecutive background command ids, because markBackground adds the
// index to the first id.
constexpr Background backgroundsInMenuOrder[] = {Background::ClassicGreen, Background::White, Background::Black};

void markBackground(WindowHandle window, Background chosen) {
    for (int k = 0; k < 3; ++k) {
        setCheckMark(window, static_cast<uint16>(cmd::backgroundClassicGreen + k),
                     backgroundsInMenuOrder[k] == chosen);
    }
}

void lookAlong(const Mat3& orientation) {
    orientViewer(theViewer, orientation);
    appState.redrawFlag = 1;
}

}  // namespace

void setOutlines(WindowHandle window, bool on) {
    WindowBitmap* canvas = appState.canvas;
    if (canvas == nullptr || !canvas->isComplete()) return;
    canvas->outlines = on ? 1 : 0;
    setCheckMark(window, cmd::outlines, on);
    appState.redrawFlag = 1;
}

void setBackground(WindowHandle window, Background background) {
    WindowBitmap* canvas = appState.canvas;
    if (canvas == nullptr || !canvas->isComplete()) return;
    canvas->setBackgroundColor(backgroundColorOf(background));
    // The mark is read back from the canvas rather than taken from the argument:
    // setBackgroundColor keeps the old colour when it cannot make the new brush.
    markBackground(window, currentBackground());
    appState.redrawFlag = 1;
}

void setProjection(WindowHandle window, bool orthographic) {
    theViewer.orthographic = orthographic ? 1 : 0;
    setCheckMark(window, cmd::perspectiveProjection, !orthographic);
    setCheckMark(window, cmd::orthographicProjection, orthographic);
    appState.redrawFlag = 1;
}

// Without a canvas this answers true, the value a new canvas starts with.
bool outlinesShown() { return appState.canvas == nullptr || appState.canvas->outlines != 0; }

// Finds the background by comparing colours, since the canvas stores only the colour. One that
// matches no menu entry is reported as ClassicGreen.
Background currentBackground() {
    if (appState.canvas == nullptr) return Background::ClassicGreen;
    for (Background background : backgroundsInMenuOrder) {
        if (backgroundColorOf(background) == appState.canvas->backgroundColor) return background;
    }
    return Background::ClassicGreen;
}

bool orthographicShown() { return theViewer.orthographic != 0; }

std::optional<PrincipalAxes> curvePrincipalAxes() {
    if (shellRibbon.empty() || shellRibbon.count() < 1) return std::nullopt;
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(shellRibbon.count()));
    for (int i = 0; i < shellRibbon.count(); ++i) points.push_back(shellRibbon.samples()[i].point);
    return principalAxes(points);
}

// True means the id belongs to this menu, even if nothing changed, for example when there is no
// canvas.
bool onViewCommand(WindowHandle window, uint16 commandId) {
    switch (commandId) {
        case cmd::outlines: setOutlines(window, !outlinesShown()); return true;
        case cmd::backgroundClassicGreen: setBackground(window, Background::ClassicGreen); return true;
        case cmd::backgroundWhite: setBackground(window, Background::White); return true;
        case cmd::backgroundBlack: setBackground(window, Background::Black); return true;
        case cmd::perspectiveProjection: setProjection(window, false); return true;
        case cmd::orthographicProjection: setProjection(window, true); return true;
        case cmd::lookAlongFirstAxis:
        case cmd::lookAlongSecondAxis:
        case cmd::lookAlongThirdAxis:
            // The axes are the curve's as it will be drawn: a rebuild still
            // pending is done first, and the next cycle only draws.
            if (appState.rebuildFlag) {
                // A refused ribbon has ended the program: nothing to look along.
                if (!buildShellRibbon(window)) return true;
                // Cleared only after the build succeeded, so that the next cycle does not build
                // the same curve again.
                appState.rebuildFlag = 0;
                appState.redrawFlag = 1;
            }
            // With no points there are no axes, and the orientation stays as it was.
            if (const std::optional<PrincipalAxes> axes = curvePrincipalAxes()) {
                // The three ids must be consecutive: the difference gives 0, 1 or 2 as the axis
                // index.
                lookAlong(lookingAlongPrincipalAxis(*axes, commandId - cmd::lookAlongFirstAxis));
            }
            return true;
        // This orientation takes nothing from the ribbon, so a pending rebuild stays flagged.
        case cmd::lookAlongTumbleAxis: lookAlong(lookingAlongTumbleAxis()); return true;
        default: return false;
    }
}

}  // namespace vx
