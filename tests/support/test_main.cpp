#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/gdi.h"

namespace {

void failOnMisuse(const char* what) { ADD_FAILURE() << "drawing layer misuse: " << what; }

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    vx::setGdiMisuseHandler(failOnMisuse);
    // Where this build's plot module is, unless a test run names another.
    if (VX_PLOT_MODULE_FILE[0] != '\0') ::setenv("VOLUTRIX_PLOT_MODULE", VX_PLOT_MODULE_FILE, 0);
    return RUN_ALL_TESTS();
}
