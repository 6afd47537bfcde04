// The rendering pass against two yardsticks, each timed in the same run:
// - the memory floor of a frame: the fastest of three ways to write the
//   screen-sized canvas and copy the client rectangle to the window, timed
//   beside the frame: streaming stores over the whole canvas; a memset; and
//   the frame's own clear (the rows the window shows through the cache, the
//   rest past it);
// - QPainter filling and outlining the same projected quadrilaterals, with
//   the same colours and a 1-pixel pen, into a 1920x1080 RGB32 QImage.
// On a 1920x1080 screen with a 640x480 client area, for the start-up frame
// (one tumble turn) of five presets and of a Helix of 32767 steps, it prints
//   frame_vs_floor NAME RATIO            (renderFrame / the fastest floor; target <= 1.3)
//   floor_ms NAME MS                     (the fastest floor)
//   memset_floor_ms NAME MS, frame_ms NAME MS
//   rung_speedup_vs_qpainter NAME RATIO  (QPainter / ours per drawn rung; target >= 6)
//   rebuild_frame_ms helix-32767 MS      (a rebuild of the same Number of Steps, then a frame)
// bench.log also has each floor's own time (stream_ms, memset_ms, own_clear_ms)
// and which one was the fastest (fastest_floor: 0, 1, 2 in that order).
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
#include "app/curve_state.h"
#include "app/shell_build.h"
#include "tests/support/ladder_oracle.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_surface.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "render/depth_order.h"
#include "render/shade.h"
#include "app/window_bitmap.h"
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
        buildShellRibbon(window);
        ladder.resize(static_cast<size_t>(numSteps > 1 ? numSteps - 1 : 0));
        canvas = std::make_unique<WindowBitmap>(window);
    }

    ~Scene() {
        canvas.reset();
        shellRibbon.release();
        resetWindowServices();
        installWindowBackend(nullptr);
    }

    void frame() { canvas->renderFrame(theViewer, appState.lightDirection, shellRibbon); }

    // The rungs as the oracle arranges them, for drawRung.
    std::vector<Quadrilateral> ladder;
};

// The quadrilaterals a frame draws, in drawing order, with their fills.
struct DrawnRung {
    QPoint corners[4];
    ColorRef fill;
};

// The ladder is left as a frame draws it (arrangeLadder), for drawRung.
std::vector<DrawnRung> drawnRungs(Scene& scene) {
    arrangeLadder(theViewer, appState.lightDirection, shellRibbon.samples(), scene.ladder.data(), scene.numSteps);
    std::vector<DrawnRung> out;
    for (int j = 0; j + 1 < scene.numSteps; ++j) {
        const Quadrilateral& q = scene.ladder[static_cast<size_t>(j)];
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

// Writes every pixel of the canvas in streaming stores, which neither read a
// line first nor keep it in the cache.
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

// The three floors and the frame, in an order that turns by one every
// iteration. The floors share a canvas like the scene's and a window of
// their own, and each copies with the frame's own copy, so that they differ
// only in the clear. Each of the four is run once untimed just before it is
// timed, so that it finds the cache as it leaves it itself, as in a run of
// frames, and not as the others leave it. The floor is the floor with the
// lowest median time; the frame is divided by it pair by pair.
void frameVsFloor(benchmark::State& state, Preset preset) {
    Scene scene(preset);
    WindowBitmap floorCanvas(scene.window, screenWidth, screenHeight);
    PixelSurface floorWindow{clientWidth, clientHeight,
                             std::vector<ColorRef>(static_cast<size_t>(clientWidth) * clientHeight, 0)};
    DcHandle floorWindowDC = createSurfaceDC(floorWindow);
    if (!floorCanvas.isComplete() || floorWindowDC == nullptr) {
        if (floorWindowDC != nullptr) deleteDC(floorWindowDC);
        state.SkipWithError("no canvas for the floors");
        return;
    }
    ColorRef* const canvasPixels = gdi::targetOf(*floorCanvas.memoryDC).pixels;
    const size_t canvasCount = static_cast<size_t>(screenWidth) * screenHeight;
    const ColorRef background = floorCanvas.backgroundColor;

    enum { Stream, Memset, OwnClear, Frame, Parts };
    auto run = [&](int part) {
        switch (part) {
        case Frame:
            scene.frame();
            benchmark::ClobberMemory();
            return;
        case Stream:
            streamFill(canvasPixels, canvasCount, background);
            break;
        case Memset:
            std::memset(canvasPixels, 0x5A, canvasCount * sizeof(ColorRef));
            break;
        default:
            floorCanvas.clearCanvas(clientHeight);
            break;
        }
        bitBlt(floorWindowDC, 0, 0, clientWidth, clientHeight, floorCanvas.memoryDC, 0, 0, RasterOp::SrcCopy);
        benchmark::DoNotOptimize(canvasPixels);
        benchmark::DoNotOptimize(floorWindow.pixels.data());
        benchmark::ClobberMemory();
    };

    std::vector<double> seconds[Parts];
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < Parts; ++k) {
            const int part = (turn + k) % Parts;
            run(part);
            const Clock::time_point t0 = Clock::now();
            run(part);
            seconds[part].push_back(secondsSince(t0));
        }
        turn = (turn + 1) % Parts;
    }
    deleteDC(floorWindowDC);

    double medians[Parts];
    for (int part = 0; part < Parts; ++part) medians[part] = median(seconds[part]);
    int fastest = Stream;
    for (int part : {Memset, OwnClear}) {
        if (medians[part] < medians[fastest]) fastest = part;
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < seconds[Frame].size(); ++i) ratios.push_back(seconds[Frame][i] / seconds[fastest][i]);

    state.counters["figure"] = median(ratios);
    state.counters["figure:floor_ms"] = medians[fastest] * 1e3;
    state.counters["figure:memset_floor_ms"] = medians[Memset] * 1e3;
    state.counters["figure:frame_ms"] = medians[Frame] * 1e3;
    state.counters["stream_ms"] = medians[Stream] * 1e3;
    state.counters["memset_ms"] = medians[Memset] * 1e3;
    state.counters["own_clear_ms"] = medians[OwnClear] * 1e3;
    state.counters["fastest_floor"] = fastest;
}

// A rebuild of the ribbon with the Number of Steps it has, as a change of
// Width or Step Size asks, and the frame that follows it.
void rebuildFrame(benchmark::State& state, Preset preset) {
    Scene scene(preset);
    std::vector<double> times;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        buildShellRibbon(scene.window);
        scene.frame();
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
            Quadrilateral& rung = scene.ladder[static_cast<size_t>(j)];
            rung.shade = shadeIndex(dot(rung.normal, light));
            drawRung(canvas, windowDC, theViewer, rung);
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
