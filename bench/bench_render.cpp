// The rendering pass against two yardsticks, each timed in the same run:
// - the memory floor of a frame: the fastest way to write the screen-sized
//   canvas (streaming stores, as the frame's own clear) and copy the client
//   rectangle to the window; the plain memset and row copies beside it;
// - QPainter filling and outlining the same projected quadrilaterals, with
//   the same colours and a 1-pixel pen, into a 1920x1080 RGB32 QImage.
// On a 1920x1080 screen with a 640x480 client area, for the start-up frame
// (one tumble turn) of five presets and of a Helix of 32767 steps, it prints
//   frame_vs_floor NAME RATIO            (renderFrame / floor; target <= 1.3)
//   floor_ms NAME MS, memset_floor_ms NAME MS, frame_ms NAME MS
//   frame_vs_fastest_floor NAME RATIO    (renderFrame / the faster floor of the pair: where
//                                        the canvas stays in the cache, memset can beat
//                                        streaming stores)
//   rung_speedup_vs_qpainter NAME RATIO  (QPainter / ours per drawn rung; target >= 6)
//   rebuild_frame_ms helix-32767 MS      (a rebuild of the same Number of Steps, then a frame)
// Each pair is timed alternately within one loop, so that both sides see the
// same machine, and each figure is the median of the pairs' own ratios, so
// that a pair the machine interrupted weighs no more than any other. Our
// cost per drawn rung is that of drawRung after the shade, for every rung
// (its four culling projections, the brush pair and the polygon);
// renderFrame itself projects each sample once for the two rungs that share
// it, so its drawing half costs somewhat less. QPainter's cost is its
// drawing of the rungs that ours draws.
#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bench/figure_reporter.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
#include "render/depth_order.h"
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

// The ladder is left as a frame draws it (arrangeLadder), for drawRung.
std::vector<DrawnRung> drawnRungs(Scene& scene) {
    arrangeLadder(theViewer, appState.lightDirection, ribbonArrays.ribbon, ribbonArrays.ladder, scene.numSteps);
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

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Writes every pixel of the canvas as the frame's own clear does, in
// streaming stores that neither read a line first nor keep it in the cache.
void streamFill(ColorRef* pixels, size_t count, ColorRef color) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    size_t i = 0;
    for (; i < count && reinterpret_cast<std::uintptr_t>(pixels + i) % 16 != 0; ++i) pixels[i] = color;
    for (; i + 16 <= count; i += 16) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        _mm_stream_si128(at, four);
        _mm_stream_si128(at + 1, four);
        _mm_stream_si128(at + 2, four);
        _mm_stream_si128(at + 3, four);
    }
    _mm_sfence();
    for (; i < count; ++i) pixels[i] = color;
#else
    std::fill(pixels, pixels + count, color);
#endif
}

// The client rectangle of the canvas into the window, row by row.
void copyClient(ColorRef* window, const ColorRef* canvas) {
    for (int y = 0; y < clientHeight; ++y) {
        std::memcpy(window + static_cast<size_t>(y) * clientWidth, canvas + static_cast<size_t>(y) * screenWidth,
                    clientWidth * sizeof(ColorRef));
    }
}

// The floor, the frame and the memset floor, in turn, so that all three see
// the same machine, each on a canvas of its own that the others never touch.
void frameVsFloor(benchmark::State& state, Preset preset) {
    Scene scene(preset);
    const size_t canvasPixels = static_cast<size_t>(screenWidth) * screenHeight;
    std::vector<ColorRef> floorCanvas(canvasPixels, 0);
    std::vector<ColorRef> memsetCanvas(canvasPixels, 0);
    std::vector<ColorRef> floorWindow(static_cast<size_t>(clientWidth) * clientHeight, 0);
    std::vector<double> ratios, fastest, floors, frames, memsets;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        streamFill(floorCanvas.data(), canvasPixels, 0x005A5A5Au);
        copyClient(floorWindow.data(), floorCanvas.data());
        benchmark::DoNotOptimize(floorCanvas.data());
        benchmark::DoNotOptimize(floorWindow.data());
        benchmark::ClobberMemory();
        const double floorSeconds = secondsSince(t0);

        const Clock::time_point t1 = Clock::now();
        scene.frame(scene.numSteps);
        benchmark::ClobberMemory();
        const double frameSeconds = secondsSince(t1);

        const Clock::time_point t2 = Clock::now();
        std::memset(memsetCanvas.data(), 0x5A, canvasPixels * sizeof(ColorRef));
        copyClient(floorWindow.data(), memsetCanvas.data());
        benchmark::DoNotOptimize(memsetCanvas.data());
        benchmark::DoNotOptimize(floorWindow.data());
        benchmark::ClobberMemory();
        const double memsetSeconds = secondsSince(t2);

        ratios.push_back(frameSeconds / floorSeconds);
        fastest.push_back(frameSeconds / std::min(floorSeconds, memsetSeconds));
        floors.push_back(floorSeconds * 1e3);
        frames.push_back(frameSeconds * 1e3);
        memsets.push_back(memsetSeconds * 1e3);
    }
    state.counters["figure"] = median(ratios);
    state.counters["figure:frame_vs_fastest_floor"] = median(fastest);
    state.counters["figure:floor_ms"] = median(floors);
    state.counters["figure:memset_floor_ms"] = median(memsets);
    state.counters["figure:frame_ms"] = median(frames);
}

// A rebuild of the ribbon with the Number of Steps it has, as a change of
// Width or Step Size asks, and the frame that follows it.
void rebuildFrame(benchmark::State& state, Preset preset) {
    Scene scene(preset);
    std::vector<double> times;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        buildRibbon(scene.window, scene.numSteps, curveParams.stepSize, curveParams.width, curveParams.kappaFn,
                    curveParams.tauFn);
        scene.frame(scene.numSteps);
        benchmark::ClobberMemory();
        times.push_back(secondsSince(t0) * 1e3);
    }
    state.counters["figure"] = median(times);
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

    std::vector<double> ratios, ours, theirs;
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
        const double oursSeconds = secondsSince(t0);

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
        const double qpainterSeconds = secondsSince(t1);

        ratios.push_back(qpainterSeconds / oursSeconds);
        ours.push_back(oursSeconds);
        theirs.push_back(qpainterSeconds);
    }
    const double drawn = static_cast<double>(rungs.size());
    state.counters["drawn"] = drawn;
    state.counters["ours_ns"] = median(ours) / drawn * 1e9;
    state.counters["qpainter_ns"] = median(theirs) / drawn * 1e9;
    state.counters["figure"] = median(ratios);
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
    benchmark::RegisterBenchmark("rebuild_frame_ms/helix-32767", rebuildFrame, presets[5])
        ->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
    return bench::runPrintingFigures(argc, argv);
}
