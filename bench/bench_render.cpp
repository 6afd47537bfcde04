// The rendering pass against two yardsticks, each timed in the same run:
// - the memory floor of a frame: clearing the screen-sized canvas (memset)
//   and copying the client rectangle to the window (memcpy row by row);
// - QPainter filling and outlining the same projected quadrilaterals, with
//   the same colours and a 1-pixel pen, into a 1920x1080 RGB32 QImage.
// On a 1920x1080 screen with a 640x480 client area, for the start-up frame
// (one tumble turn) of five presets and of a Helix of 32767 steps, it prints
//   frame_vs_floor NAME RATIO            (renderFrame / floor; target <= 2)
//   rung_speedup_vs_qpainter NAME RATIO  (QPainter / ours per drawn rung; target >= 5)
// Each pair is timed alternately within one loop, so that both sides see the
// same machine. Our cost per drawn rung is that of drawRung after the shade,
// for every rung (its four culling projections, the brush pair and the
// polygon); renderFrame itself projects each sample once for the two rungs
// that share it, so its drawing half costs somewhat less. QPainter's cost is
// its drawing of the rungs that ours draws.
#include <benchmark/benchmark.h>

#include "bench/figure_reporter.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "curve/curve_params.h"
#include "curve/ribbon_builder.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "render/shade.h"
#include "render/window_bitmap.h"
#include "viewer/viewer_motion.h"

namespace vx {
namespace {

constexpr int16 screenWidth = 1920;
constexpr int16 screenHeight = 1080;
constexpr int16 clientWidth = 640;
constexpr int16 clientHeight = 480;

struct Preset {
    const char* name;
    int16 family;
    int16 numSteps;  // 0: the family's own
};

const Preset presets[] = {
    {"pseudobaseball", Pseudobaseball, 0}, {"helix", Helix, 0},         {"vortex", Vortex, 0},
    {"phone-cord", PhoneCord, 0},          {"ruffle", Ruffle, 0},       {"helix-32767", Helix, 32767},
};

LResult benchProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    return defWindowProc(window, message, wParam, lParam);
}

// A headless 640x480 window on a 1920x1080 screen, its canvas, and the
// preset's ribbon built after one tumble turn, as at start-up.
struct Scene {
    HeadlessBackend display;
    WindowHandle window = nullptr;
    std::unique_ptr<WindowBitmap> canvas;
    int16 numSteps = 0;

    explicit Scene(const Preset& preset) {
        resetWindowServices();
        display.setScreenSize(screenWidth, screenHeight);
        display.setClientSize(clientWidth, clientHeight);
        installWindowBackend(&display);
        if (!isClassRegistered("BenchRender")) {
            WindowClass c;
            c.className = "BenchRender";
            c.proc = benchProc;
            registerClass(c);
        }
        window = createWindow("BenchRender", "Bench", wsOverlappedWindow, useDefault, useDefault, useDefault,
                              useDefault, nullptr, nullptr, nullptr);
        showWindow(window, 1);
        initializeShellGlobals();
        resizeViewer(theViewer, clientWidth, clientHeight, 96, 96);
        selectFamily(preset.family);
        if (preset.numSteps > 0) curveParams.numSteps = preset.numSteps;
        numSteps = curveParams.numSteps;
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
        buildRibbon(window, numSteps, curveParams.stepSize, curveParams.width, curveParams.kappaFn,
                    curveParams.tauFn);
        canvas = std::make_unique<WindowBitmap>(window);
    }

    ~Scene() {
        canvas.reset();
        releaseRibbon();
        resetWindowServices();
        installWindowBackend(nullptr);
    }

    void frame(int16 steps) {
        canvas->renderFrame(theViewer, appState.lightDirection, ribbonArrays.ribbon, ribbonArrays.ladder, steps);
    }
};

// The quadrilaterals a frame draws, in drawing order, with their fills.
struct DrawnRung {
    QPoint corners[4];
    ColorRef fill;
};

std::vector<DrawnRung> drawnRungs(Scene& scene) {
    scene.frame(scene.numSteps);
    std::vector<DrawnRung> out;
    for (int j = 0; j + 1 < scene.numSteps; ++j) {
        const Quadrilateral& q = ribbonArrays.ladder[j];
        DrawnRung d{};
        bool rejected = false, anyOn = false;
        for (int k = 0; k < 4; ++k) {
            int16 x = 0, y = 0;
            const ProjectionResult r = projectPoint(theViewer, q.corners[k].x, q.corners[k].y, q.corners[k].z, x, y);
            rejected = rejected || r == Rejected;
            anyOn = anyOn || r == OnWindow;
            d.corners[k] = QPoint(x, y);
        }
        if (rejected || !anyOn) continue;
        d.fill = scene.canvas->greyRamp[q.shade];
        out.push_back(d);
    }
    return out;
}

QColor qColorOf(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// --- the benchmarks -----------------------------------------------------------

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor and the frame, alternately, so that both see the same machine.
void frameVsFloor(benchmark::State& state, Preset preset) {
    Scene scene(preset);
    const size_t canvasPixels = static_cast<size_t>(screenWidth) * screenHeight;
    std::vector<ColorRef> floorCanvas(canvasPixels, 0);
    std::vector<ColorRef> floorWindow(static_cast<size_t>(clientWidth) * clientHeight, 0);
    double floorSeconds = 0.0, frameSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        std::memset(floorCanvas.data(), 0x5A, canvasPixels * sizeof(ColorRef));
        for (int y = 0; y < clientHeight; ++y) {
            std::memcpy(floorWindow.data() + static_cast<size_t>(y) * clientWidth,
                        floorCanvas.data() + static_cast<size_t>(y) * screenWidth, clientWidth * sizeof(ColorRef));
        }
        benchmark::DoNotOptimize(floorCanvas.data());
        benchmark::DoNotOptimize(floorWindow.data());
        benchmark::ClobberMemory();
        floorSeconds += secondsSince(t0);

        const Clock::time_point t1 = Clock::now();
        scene.frame(scene.numSteps);
        benchmark::ClobberMemory();
        frameSeconds += secondsSince(t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_us"] = floorSeconds / n * 1e6;
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["figure"] = frameSeconds / floorSeconds;
}

// Our drawing of a frame's rungs after its sort, rung by rung with drawRung
// (the pen pair, then for every rung its shade, the culling projections,
// the brush pair and the polygon), against QPainter drawing the rungs that
// ours draws, alternately.
void rungsVsQPainter(benchmark::State& state, Preset preset) {
    Scene scene(preset);
    const std::vector<DrawnRung> rungs = drawnRungs(scene);
    WindowBitmap& canvas = *scene.canvas;
    const Vec3 light = appState.lightDirection;
    const int count = scene.numSteps - 1;

    QImage image(screenWidth, screenHeight, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    const QPen pen(qColorOf(rgb(128, 0, 0)), 1.0, Qt::SolidLine);

    double oursSeconds = 0.0, qpainterSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        DcHandle windowDC = getDC(scene.window);
        canvas.selectPenPair(windowDC, canvas.outlineColor, 1, PenStyle::Solid);
        for (int j = 0; j < count; ++j) {
            Quadrilateral& rung = ribbonArrays.ladder[j];
            rung.shade = shadeIndex(dot(rung.normal, light));
            canvas.drawRung(windowDC, theViewer, rung);
        }
        canvas.releasePenPair(windowDC);
        releaseDC(scene.window, windowDC);
        benchmark::ClobberMemory();
        oursSeconds += secondsSince(t0);

        const Clock::time_point t1 = Clock::now();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(pen);
        for (const DrawnRung& r : rungs) {
            painter.setBrush(qColorOf(r.fill));
            painter.drawPolygon(r.corners, 4);
        }
        painter.end();
        benchmark::ClobberMemory();
        qpainterSeconds += secondsSince(t1);
    }
    const double n = static_cast<double>(state.iterations());
    const double drawn = static_cast<double>(rungs.size());
    state.counters["drawn"] = drawn;
    state.counters["ours_ns"] = oursSeconds / n / drawn * 1e9;
    state.counters["qpainter_ns"] = qpainterSeconds / n / drawn * 1e9;
    state.counters["figure"] = qpainterSeconds / oursSeconds;
}



}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    using namespace vx;
    for (const Preset& p : presets) {
        benchmark::RegisterBenchmark((std::string("frame_vs_floor/") + p.name).c_str(), frameVsFloor, p)
            ->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
    }
    for (const Preset& p : presets) {
        benchmark::RegisterBenchmark((std::string("rung_speedup_vs_qpainter/") + p.name).c_str(), rungsVsQPainter, p)
            ->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
    }
    return bench::runPrintingFigures(argc, argv);
}
