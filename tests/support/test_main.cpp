/*
 * Runs the tests with a handler that turns each reported drawing-layer misuse into a test failure.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace {

void failOnMisuse(const char* what) { ADD_FAILURE() << "drawing layer misuse: " << what; }

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    vx::setGdiMisuseHandler(failOnMisuse);
    return RUN_ALL_TESTS();
}
