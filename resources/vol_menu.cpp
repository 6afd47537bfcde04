#include "resources/vol_menu.h"

#include <iterator>

#include "resources/command_ids.h"

namespace vx {

namespace {

// Depth 0: the menu bar; 1: an item of its drop-down; 2: an item of a
// sub-menu. A line followed by deeper lines opens a drop-down (id 0).
constexpr MenuTemplateItem volMenuItems[] = {
    {0, "File", 0, false},
    {1, "&Show Current Params", cmd::showCurrentParams, false},
    {1, "&Reset Params", cmd::resetParams, false},
    // Curve files.
    {1, "", 0, false},
    {1, "&Open Curve...\tCtrl+O", cmd::openCurve, false},
    {1, "&Save Curve\tCtrl+S", cmd::saveCurve, false},
    {1, "Save Curve &As...\tCtrl+Shift+S", cmd::saveCurveAs, false},
    // The view taken out of the window.
    {1, "", 0, false},
    {1, "Save &Picture...", cmd::savePicture, false},
    {1, "&Copy Picture\tCtrl+C", cmd::copyPicture, false},
    {1, "Save &Animation...", cmd::saveAnimation, false},
    {1, "Export &Mesh...", cmd::exportMesh, false},
    // The curve's numbers, in a box as its parameters are.
    {1, "", 0, false},
    {1, "Show Curve &Numbers", cmd::showCurveNumbers, false},
    // The recent curve files go in below this separator while the program
    // runs, with a separator of their own above Exit.
    {1, "", 0, false},
    {1, "E&xit", cmd::exitProgram, false},

    {0, "Types", 0, false},
    {1, "&1: Pseudobaseball", cmd::pseudobaseball, true},
    {1, "&2: Helix", cmd::helix, false},
    {1, "&3: Vortex", cmd::vortex, false},
    {1, "&4: Phone-cord", cmd::phoneCord, false},
    {1, "&5: Ruffle", cmd::ruffle, false},
    {1, "&6: Random", cmd::random, false},
    {1, "", 0, false},
    {1, "&Custom Curve...", cmd::customCurve, false},

    {0, "View", 0, false},
    {1, "&Two Color", cmd::twoColor, false},
    {1, "&Shading", 0, false},
    {2, "&Fast Shading", cmd::fastShading, false},
    {2, "&Pretty Shading", cmd::prettyShading, true},
    {1, "Tumble", cmd::tumble, true},
    {1, "&Rotate Viewer", 0, false},
    {2, "&X-Rotate", cmd::xRotate, false},
    {2, "&Y-Rotate", cmd::yRotate, false},
    {2, "&Z-Rotate", cmd::zRotate, false},
    {1, "&Lens", 0, false},
    {2, "&Wide Angle", cmd::wideAngle, false},
    {2, "&Telephoto", cmd::telephoto, false},
    {1, "&Light on Top", cmd::lightOnTop, true},
    // How the picture is drawn: a handout's, a projector's; and views set by
    // the curve's own axes.
    {1, "", 0, false},
    {1, "&Outlines", cmd::outlines, true},
    {1, "&Background", 0, false},
    {2, "&Classic green", cmd::backgroundClassicGreen, true},
    {2, "&White", cmd::backgroundWhite, false},
    {2, "&Black", cmd::backgroundBlack, false},
    {1, "&Projection", 0, false},
    {2, "&Perspective (classic)", cmd::perspectiveProjection, true},
    {2, "&Orthographic", cmd::orthographicProjection, false},
    {1, "Look &Along", 0, false},
    {2, "&First Principal Axis", cmd::lookAlongFirstAxis, false},
    {2, "&Second Principal Axis", cmd::lookAlongSecondAxis, false},
    {2, "&Third Principal Axis", cmd::lookAlongThirdAxis, false},
    {2, "T&umble Axis", cmd::lookAlongTumbleAxis, false},
    // The view placed for the whole curve.
    {1, "&Fit Whole Ribbon", cmd::fitWholeRibbon, false},  // also the key f
    {1, "", 0, false},
    {1, "Ribbon &Frame", 0, false},
    {2, "&Frenet", cmd::frenetFrame, true},
    {2, "&Rotation-minimising", cmd::rotationMinimisingFrame, false},
    {2, "", 0, false},
    {2, "Close the &Seam", cmd::closeSeam, false},
    {2, "Mark &Inflections", cmd::markInflections, false},
    // The point s* on the curve and what is drawn there.
    {1, "", 0, false},
    {1, "Stu&dy the Frame...", cmd::studyFrame, false},
    {1, "S&how", 0, false},
    {2, "&Frame Arrows (T, N, B)", cmd::showFrameArrows, false},
    {2, "Osculating &Circle", cmd::showOsculatingCircle, false},
    {2, "Osculating &Plane", cmd::showOsculatingPlane, false},
    {2, "&Indicatrices", cmd::showIndicatrices, false},

    {0, "&Parameters", 0, false},
    {1, "&Number of Steps", 0, false},
    {2, "&Increase", cmd::stepsIncrease, false},
    {2, "&Decrease", cmd::stepsDecrease, false},
    {1, "&Width", 0, false},
    {2, "&Increase", cmd::widthIncrease, false},
    {2, "&Decrease", cmd::widthDecrease, false},
    {1, "&Step Size", 0, false},
    {2, "&Increase", cmd::stepSizeIncrease, false},
    {2, "&Decrease", cmd::stepSizeDecrease, false},
    {1, "&Kappa Multiplier", 0, false},
    {2, "&Increase", cmd::kappaIncrease, false},
    {2, "&Decrease", cmd::kappaDecrease, false},
    {1, "&Tau Multiplier", 0, false},
    {2, "&Increase", cmd::tauIncrease, false},
    {2, "&Decrease", cmd::tauDecrease, false},
    {1, "", 0, false},
    {1, "Set &Values...", cmd::setValues, false},
    {1, "", 0, false},
    {1, "&Integrator", 0, false},
    {2, "&Classic", cmd::integratorClassic, true},
    {2, "&Accurate", cmd::integratorAccurate, false},
    {1, "&Close the Curve...", cmd::closeCurve, false},

    // Undo and redo of every change of the curve.
    {0, "&Edit", 0, false},
    {1, "&Undo\tCtrl+Z", cmd::undoCurve, false},
    {1, "&Redo\tCtrl+Shift+Z", cmd::redoCurve, false},

    // The backspace pushes Help to the right end of the bar.
    {0, "\b&Help", 0, false},
    {1, "&About", cmd::about, false},
    {1, "&Contents", cmd::helpContents, false},
};

}  // namespace

MenuResource volMenuResource() {
    return MenuResource{volMenuName, volMenuItems, static_cast<int>(std::size(volMenuItems))};
}

void registerProgramResources() { registerMenuResource(volMenuResource()); }

}  // namespace vx
