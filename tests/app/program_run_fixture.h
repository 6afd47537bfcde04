#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "io/png_writer.h"
#include "io/ribbon_export.h"
#include "platform/window/window.h"
#include "tests/app/shell_fixture.h"
#include "viewer/viewer.h"

namespace vx::test {

// What `write` writes, as bytes.
inline std::string bytesWrittenBy(const std::function<bool(std::FILE*)>& write) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    EXPECT_TRUE(write(file));
    std::fflush(file);
    std::rewind(file);
    std::string bytes;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

// A shell test whose program can end and start again, as a second run
// would, and whose state is compared through the tool's two outputs.
class ProgramRunTest : public ShellTest {
protected:
    // The program ends and a new one starts.
    void restart() {
        if (window != nullptr && isWindow(window)) destroyWindow(window);
        shellRibbon.release();
        resetWindowServices();
        initializeShellGlobals();
        restoreCurveStartValues();
        start();
    }

    // The ribbon as CSV and the client area as PNG.
    std::string csv() const {
        RibbonView ribbon{shellRibbon.samples(), shellRibbon.count(), theViewer.center, theViewer.size};
        return bytesWrittenBy([&](std::FILE* out) { return writeRibbonCsv(out, ribbon); });
    }
    std::string png() const {
        return bytesWrittenBy([&](std::FILE* out) { return writePng(out, window->surface); });
    }
};

}  // namespace vx::test
