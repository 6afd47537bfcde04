#pragma once

#include "platform/types.h"

// The identifiers of the items of the menu VolMenu: the wParam of a Command
// message. The window procedure and the menu resource both use these.
namespace vx::cmd {

constexpr uint16 showCurrentParams = 2;
constexpr uint16 resetParams = 3;
constexpr uint16 exitProgram = 101;

constexpr uint16 pseudobaseball = 102;  // the six families, in menu order
constexpr uint16 helix = 103;
constexpr uint16 vortex = 104;
constexpr uint16 phoneCord = 105;
constexpr uint16 ruffle = 106;
constexpr uint16 random = 107;
constexpr uint16 firstFamily = pseudobaseball;
constexpr uint16 lastFamily = random;

constexpr uint16 lightOnTop = 109;
constexpr uint16 fastShading = 111;
constexpr uint16 prettyShading = 117;
constexpr uint16 twoColor = 666;
constexpr uint16 tumble = 300;

constexpr uint16 xRotate = 114;
constexpr uint16 yRotate = 121;
constexpr uint16 zRotate = 120;

constexpr uint16 wideAngle = 113;
constexpr uint16 telephoto = 119;

constexpr uint16 stepsIncrease = 116;
constexpr uint16 stepsDecrease = 129;
constexpr uint16 widthIncrease = 127;
constexpr uint16 widthDecrease = 128;
constexpr uint16 stepSizeIncrease = 112;
constexpr uint16 stepSizeDecrease = 118;
constexpr uint16 kappaIncrease = 136;
constexpr uint16 kappaDecrease = 137;
constexpr uint16 tauIncrease = 138;
constexpr uint16 tauDecrease = 139;

constexpr uint16 about = 134;
constexpr uint16 helpContents = 135;

// The commands added after the classic ones. They are handled by the
// program's command extension (the dialogs of the window); without one
// installed they do nothing, like any identifier the menu does not have.
constexpr uint16 customCurve = 140;  // Types
constexpr uint16 setValues = 141;    // Parameters

constexpr uint16 openCurve = 150;  // File
constexpr uint16 saveCurveAs = 151;
constexpr uint16 savePicture = 152;
constexpr uint16 copyPicture = 153;
constexpr uint16 saveAnimation = 154;
constexpr uint16 exportMesh = 155;

constexpr uint16 firstRecentFile = 160;  // File: the four most recent curve files
constexpr uint16 lastRecentFile = 163;
constexpr uint16 firstGalleryCurve = 170;  // Types > Gallery: one per shipped curve file
constexpr uint16 lastGalleryCurve = 229;

// View: how the picture is drawn and from where.
constexpr uint16 outlines = 240;
constexpr uint16 backgroundClassicGreen = 241;  // View > Background, in menu order
constexpr uint16 backgroundWhite = 242;
constexpr uint16 backgroundBlack = 243;
constexpr uint16 perspectiveProjection = 244;  // View > Projection
constexpr uint16 orthographicProjection = 245;
constexpr uint16 lookAlongFirstAxis = 246;  // View > Look Along: the principal axes, greatest spread first
constexpr uint16 lookAlongSecondAxis = 247;
constexpr uint16 lookAlongThirdAxis = 248;
constexpr uint16 lookAlongTumbleAxis = 249;
constexpr uint16 lastViewCommand = lookAlongTumbleAxis;

constexpr uint16 fitWholeRibbon = 250;  // View; also the key 'f'
constexpr uint16 undoCurve = 251;       // Edit
constexpr uint16 redoCurve = 252;
constexpr uint16 saveCurve = 253;       // File: to the file the curve came from

// How the curve is stepped and the band laid: added after the classic
// commands, handled by the shell itself like them (no dialog).
constexpr uint16 integratorClassic = 260;  // Parameters > Integrator
constexpr uint16 integratorAccurate = 261;
constexpr uint16 frenetFrame = 262;  // View > Ribbon Frame
constexpr uint16 rotationMinimisingFrame = 263;
constexpr uint16 closeSeam = 264;
constexpr uint16 markInflections = 265;
// Parameters > Close the Curve...: a dialog, for the command extension.
constexpr uint16 closeCurve = 266;

// The curve studied: its numbers, the panel of the point s*, and what is
// drawn at s*.
constexpr uint16 showCurveNumbers = 280;  // File
constexpr uint16 studyFrame = 281;        // View
constexpr uint16 showFrameArrows = 282;   // View > Show
constexpr uint16 showOsculatingCircle = 283;
constexpr uint16 showOsculatingPlane = 284;
constexpr uint16 showIndicatrices = 285;
constexpr uint16 lastStudyCommand = 289;

// Whether the command is one of those added after the classic ones (the
// browser's page shows the classic ones only).
constexpr bool isAddedCommand(uint16 id) {
    return (id >= customCurve && id <= closeCurve) || (id >= showCurveNumbers && id <= lastStudyCommand);
}

}  // namespace vx::cmd
