/*
 * Writes values unlike the start ones into several fields of the shared appState and theViewer,
 * calls initializeShellGlobals and checks what it leaves. A field that the call failed to reset
 * would still show its old value.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

TEST(ShellGlobals, InitializeRestoresTheStartValues) {
    appState.rebuildFlag = 0;
    appState.redrawFlag = 1;
    appState.tumbleOn = 0;
    appState.checkedFamilyItem = 107;
    appState.lightOnTop = 0;
    appState.lightDirection = {0.0, -1.0, 0.0};
    appState.scrollSpanX = 5;
    appState.scrollPosY = 9;
    std::strcpy(appState.paramsText, "old");
    theViewer.center = {1.0, 2.0, 3.0};
    rotateX(theViewer.orientation, 0.4);

    initializeShellGlobals();
    EXPECT_EQ(appState.rebuildFlag, 1);
    EXPECT_EQ(appState.redrawFlag, 0);
    EXPECT_EQ(appState.tumbleOn, 1);
    EXPECT_EQ(appState.checkedFamilyItem, 102);
    EXPECT_EQ(appState.lightOnTop, 1);
    EXPECT_EQ(appState.lightDirection, (Vec3{0.0, 1.0, 0.0}));
    EXPECT_EQ(appState.canvas, nullptr);
    EXPECT_EQ(appState.scrollSpanX, 0);
    EXPECT_EQ(appState.scrollSpanY, 0);
    EXPECT_EQ(appState.scrollPosX, 0);
    EXPECT_EQ(appState.scrollPosY, 0);
    EXPECT_STREQ(appState.paramsText, "");

    // A second viewer set up with size 4.0 supplies the expected focal length, so that number is
    // not repeated here. The other viewer fields are checked against literals, with the eye on the
    // z axis at the distance, 6.0.
    Viewer expected;
    initViewer(expected, 4.0);
    EXPECT_EQ(theViewer.size, 4.0);
    EXPECT_EQ(theViewer.distance, 6.0);
    EXPECT_EQ(theViewer.center, Vec3{});
    EXPECT_EQ(theViewer.eye, (Vec3{0.0, 0.0, 6.0}));
    EXPECT_EQ(theViewer.orientation, Mat3{});
    EXPECT_EQ(theViewer.focalLength, expected.focalLength);
    EXPECT_EQ(theViewer.clientWidth, 1);
    EXPECT_EQ(theViewer.pixelCenterY, 1);
}

}  // namespace
}  // namespace vx::testing
