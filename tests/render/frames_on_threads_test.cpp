// Heavy frames arranged and drawn on several threads against the same
// frames on one: the projected samples, the depth order (equal depths
// included) and every pixel of the surface must be one thread's, for any
// number of threads and either way of splitting the drawing.
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "app/custom_curve.h"
#include "curve/curve_params.h"
#include "render/arrangement_on_threads.h"
#include "render/banded_rungs.h"
#include "render/depth_sort_on_threads.h"
#include "render/draw_ribbon.h"
#include "render_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

constexpr int mostThreads = 8;

// One pool of each size for the whole run: threads start once.
BandPool& poolOf(int threads) {
    static std::unique_ptr<BandPool> pools[mostThreads + 1];
    if (pools[threads] == nullptr) pools[threads] = std::make_unique<BandPool>(threads);
    return *pools[threads];
}

bool sameRecords(const FrameRecords& a, const FrameRecords& b, int rungs) {
    for (int k = 0; k < rungs; ++k) {
        if (a.rungs[k].key != b.rungs[k].key || a.rungs[k].position != b.rungs[k].position ||
            a.rungs[k].fill != b.rungs[k].fill) {
            return false;
        }
    }
    for (int k = 0; k <= rungs; ++k) {
        const SampleProjection& p = a.samples[k];
        const SampleProjection& q = b.samples[k];
        if (std::memcmp(p.pixels, q.pixels, sizeof p.pixels) != 0 || p.rejected != q.rejected ||
            p.onWindow != q.onWindow) {
            return false;
        }
    }
    return true;
}

struct ThreadsCase {
    const char* name;
    int16 family;  // Custom: kappa = 2 sin(0.5 s), tau = 0.3, steps of 0.0006, Width 1
    int16 steps;
    uint8 twoColor;
    uint8 outlines;
    bool orthographic;
    bool marked;  // every seventh rung marked as an inflection
    int16 width, height;
};

void PrintTo(const ThreadsCase& c, std::ostream* os) { *os << c.name; }

class FramesOnThreads : public CanvasTest, public ::testing::WithParamInterface<ThreadsCase> {};

TEST_P(FramesOnThreads, AreOneThreadsToTheBitAndThePixel) {
    const ThreadsCase& t = GetParam();
    openFamilyWindow(t.family == Custom ? int16{Pseudobaseball} : t.family, t.steps);
    if (t.family == Custom) {
        curveParams.width = 1.0;
        CustomCurveRefusal refusal;
        ASSERT_TRUE(applyCustomCurve(nullptr, {"2*sin(0.5*s)", "0.3", {1.0, 1.0, 1.0}}, t.steps, 0.0006, refusal));
        curveParams.numSteps = t.steps;
        curveParams.stepSize = 0.0006;
    }
    buildCurrentRibbon();
    ASSERT_EQ(shellRibbon.count(), t.steps);
    if (t.marked) {
        std::vector<std::uint8_t>& marks = shellRibbon.inflections();
        marks.assign(static_cast<size_t>(shellRibbon.count() - 1), 0);
        for (size_t k = 0; k < marks.size(); k += 7) marks[k] = 1;
    }
    const std::uint8_t* marks = shellRibbon.inflections().empty() ? nullptr : shellRibbon.inflections().data();
    WindowBitmap& c = makeCanvas();
    c.twoColor = t.twoColor;
    c.outlines = t.outlines;
    Look look = c.look(appState.lightDirection);
    Viewer camera = theViewer;
    resizeViewer(camera, t.width, t.height, 96, 96);
    camera.orthographic = t.orthographic ? 1 : 0;
    const FrameColours colours{look.light, look.greyRamp, look.frontRamp, look.backRamp, look.twoColor != 0};

    PixelSurface alone{t.width, t.height, {}};
    alone.pixels.assign(static_cast<size_t>(t.width) * t.height, 0);
    PixelSurface shared = alone;
    std::fill(shared.pixels.begin(), shared.pixels.end(), look.background);
    Rect stale;
    const auto one = std::make_unique<FrameRecords>();
    const auto many = std::make_unique<FrameRecords>();
    const BandSplit splits[] = {BandSplit::ByEstimate, BandSplit::ByRows, BandSplit::ByDepth,
                                BandSplit::ByDepthAndRows};
    for (int frame = 0; frame < 2; ++frame) {
        rotateViewer(camera, 0.0, 0.1963495408125 * (frame + 1), 0.0131 * frame);
        ASSERT_TRUE(drawRibbon(shellRibbon, camera, look, alone, *one));
        const int rungs = rungsOf(shellRibbon.samples(), shellRibbon.count());
        for (int threads = 1; threads <= mostThreads; ++threads) {
            BandPool& pool = poolOf(threads);
            BandScratch scratch(threads, t.width, t.height);
            ASSERT_EQ(arrangeFrameOnThreads(camera, colours, shellRibbon.samples(), shellRibbon.count(), *many,
                                            scratch.spare.get(), pool),
                      rungs);
            ASSERT_TRUE(sameRecords(*one, *many, rungs)) << "frame " << frame << " on " << threads;
            // drawRibbon on the threads, as the pictures and animations draw.
            PixelSurface picture{t.width, t.height, std::vector<ColorRef>(alone.pixels.size(), 0)};
            ASSERT_TRUE(drawRibbon(shellRibbon, camera, look, picture, *many, &pool, &scratch));
            ASSERT_TRUE(picture.pixels == alone.pixels) << "drawRibbon, frame " << frame << " on " << threads;
            for (BandSplit split : splits) {
                // Over the last picture drawn, whose box the threads clear.
                const SurfaceView target{shared.pixels.data(), t.width, t.height, 0};
                stale = drawSortedRungsInBands(*many, rungs, marks, target, stale, look.background,
                                               look.outlines != 0 ? PenStyle::Solid : PenStyle::Null, look.outline,
                                               pool, scratch, split)
                            .drawn;
                ASSERT_TRUE(shared.pixels == alone.pixels)
                    << "frame " << frame << " on " << threads << " split " << static_cast<int>(split);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeavyRibbons, FramesOnThreads,
    ::testing::Values(ThreadsCase{"Pseudobaseball", Pseudobaseball, 32767, 0, 1, false, false, 640, 480},
                      ThreadsCase{"VortexTwoColour", Vortex, 32767, 1, 1, false, false, 640, 480},
                      ThreadsCase{"HelixOnAWideSurface", Helix, 32767, 0, 1, false, false, 1920, 1080},
                      ThreadsCase{"RuffleUnoutlinedWithInflections", Ruffle, 6000, 0, 0, false, true, 640, 480},
                      ThreadsCase{"WideTypedCurve", Custom, 32767, 0, 1, false, false, 960, 540},
                      ThreadsCase{"PhoneCordParallelProjection", PhoneCord, 8000, 1, 1, true, false, 640, 480}),
    [](const ::testing::TestParamInfo<ThreadsCase>& p) { return p.param.name; });

// Runs of depth cut wherever the measured paces put them (the farthest or
// the nearest run four times slower than the rest, or every other run)
// give one thread's pixels: the paces move the work, never a pixel.
TEST_F(CanvasTest, RunsOfDepthCutByAnyPaceDrawOneThreadsPixels) {
    openFamilyWindow(Pseudobaseball, 32767);
    buildCurrentRibbon();
    WindowBitmap& c = makeCanvas();
    const Look look = c.look(appState.lightDirection);
    Viewer camera = theViewer;
    rotateViewer(camera, 0.0, 0.39, 0.0);
    PixelSurface alone{640, 480, std::vector<ColorRef>(size_t{640} * 480, 0)};
    const auto one = std::make_unique<FrameRecords>();
    ASSERT_TRUE(drawRibbon(shellRibbon, camera, look, alone, *one));
    const int rungs = rungsOf(shellRibbon.samples(), shellRibbon.count());
    for (int threads : {2, 3, 4, 8}) {
        BandPool& pool = poolOf(threads);
        BandScratch scratch(threads, 640, 480);
        for (int pattern = 0; pattern < 3; ++pattern) {
            for (BandSplit split : {BandSplit::ByDepth, BandSplit::ByDepthAndRows}) {
                const int runs = split == BandSplit::ByDepth ? threads : 2;
                scratch.measuredRuns = runs;
                for (int r = 0; r < runs; ++r) {
                    const bool slow = pattern == 0 ? r == 0 : pattern == 1 ? r == runs - 1 : r % 2 == 1;
                    scratch.runPace[r] = slow ? 2.0 : 0.5;
                }
                PixelSurface shared{640, 480, std::vector<ColorRef>(alone.pixels.size(), look.background)};
                const SurfaceView target{shared.pixels.data(), 640, 480, 0};
                drawSortedRungsInBands(*one, rungs, nullptr, target, Rect{}, look.background, PenStyle::Solid,
                                       look.outline, pool, scratch, split);
                ASSERT_TRUE(shared.pixels == alone.pixels)
                    << threads << " threads, pattern " << pattern << ", split " << static_cast<int>(split);
            }
        }
    }
}

// A canvas that takes its memory as the window shows it, drawing heavy
// frames on threads, shows what a canvas cleared whole shows on one: frames
// reaching past the part in use are kept and drawn again when the window
// grows over them, and a new background clears the whole canvas.
TEST_F(CanvasTest, AnOnDemandCanvasOnThreadsShowsWhatOneThreadShows) {
    openFamilyWindow(Vortex, 32767);
    buildCurrentRibbon();
    WindowHandle other = openSecondWindow("Whole");
    WindowBitmap lazy(window, CanvasMemory::OnDemand);
    WindowBitmap whole(other);
    lazy.bandPool = std::make_unique<BandPool>(4);
    lazy.bandScratch = std::make_unique<BandScratch>(4, lazy.screenWidth, lazy.screenHeight);
    whole.bandPool.reset();
    struct Move {
        int16 panX, panY;
        ColorRef background;
        int16 growW, growH;
    };
    const Move moves[] = {{0, 0, green, 0, 0}, {-250, 0, green, 900, 600}, {0, -200, rgb(0, 0, 255), 1920, 1080},
                          {250, 200, black, 0, 0}};
    int frame = 0;
    int lost = 0;
    for (const Move& m : moves) {
        panViewer(theViewer, m.panX, m.panY);
        for (int k = 0; k < 3; ++k, ++frame) {
            rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
            asIfHeavyOnOneThread(lazy, 1.0);
            lazy.showFrame(theViewer, appState.lightDirection, shellRibbon);
            ASSERT_EQ(lazy.lastDrawThreads, 4);
            whole.renderFrame(theViewer, appState.lightDirection, shellRibbon);
            ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "frame " << frame;
            if (m.growW == 0 || k != 0) continue;
            lazy.setBackgroundColor(m.background);
            whole.setBackgroundColor(m.background);
            lost += lazy.lostFrame.pending ? 1 : 0;
            for (int16 w : {m.growW, int16{640}}) {
                const int16 h = w == 640 ? int16{480} : m.growH;
                display.resizeClient(window, w, h);
                display.resizeClient(other, w, h);
                lazy.paintCanvas();
                whole.paintCanvas();
                ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "grown to " << w << " after " << frame;
            }
        }
    }
    EXPECT_GT(lost, 0);
}

// A client area as large as the screen is copied to the window on the
// pool's threads, a band of rows each: the window shows what one copy shows,
// for frames on one thread and on threads alike.
TEST_F(CanvasTest, AScreenSizedClientCopiedOnThreadsShowsOneCopysPixels) {
    openDisplay(1920, 1080, 1920, 1080);
    initializeShellGlobals();
    resizeViewer(theViewer, 1920, 1080, 96, 96);
    selectFamily(Helix);
    curveParams.numSteps = 32767;
    buildCurrentRibbon();
    WindowHandle other = openSecondWindow("One copy");
    WindowBitmap pooled(window);
    WindowBitmap alone(other);
    pooled.bandPool = std::make_unique<BandPool>(4);
    pooled.bandScratch = std::make_unique<BandScratch>(4, pooled.screenWidth, pooled.screenHeight);
    alone.bandPool.reset();
    for (int frame = 0; frame < 4; ++frame) {
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
        // Every other frame as if the last ones had taken long on one thread.
        pooled.heavyFramesInARow = frame % 2 == 0 ? 2 : 0;
        pooled.lastDrawThreads = 1;
        pooled.framesBeforeBands = 0;
        pooled.renderFrame(theViewer, appState.lightDirection, shellRibbon);
        ASSERT_EQ(pooled.lastDrawThreads, frame % 2 == 0 ? 4 : 1);
        alone.renderFrame(theViewer, appState.lightDirection, shellRibbon);
        ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "frame " << frame;
    }
}

// The sort on threads against sortByDepthKey, entries given in the order of
// their positions as a frame gives them.
std::vector<FrameRung> entriesOf(const std::vector<std::uint64_t>& keys) {
    std::vector<FrameRung> out(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        out[k] = FrameRung{keys[k], static_cast<std::int32_t>(k), static_cast<ColorRef>(k * 2654435761u)};
    }
    return out;
}

TEST(DepthSortOnThreads, GivesSortByDepthKeysOrderEqualKeysIncluded) {
    std::mt19937_64 random(24);
    std::vector<std::vector<std::uint64_t>> tables;
    auto add = [&tables](int n, auto key) {
        std::vector<std::uint64_t> keys(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) keys[static_cast<size_t>(k)] = key(k);
        tables.push_back(keys);
    };
    add(maxRungs, [&](int) { return random(); });                       // no two equal
    add(maxRungs, [&](int) { return random() % 50; });                  // many equal
    add(maxRungs, [&](int k) { return depthKey(k % 3 == 0 ? 0.0 : -0.0); });  // every key equal
    add(maxRungs, [&](int k) { return std::uint64_t(k) * 3 + (k % 97 == 0 ? 5 : 0); });  // nearly rising
    add(maxRungs, [&](int k) { return std::uint64_t(maxRungs - k); });  // falling
    add(maxRungs, [&](int k) { return std::uint64_t(k / 2); });         // rising in pairs of equals
    add(maxRungs - 1, [&](int k) { return k == 1000 ? random() : std::uint64_t(k); });  // one equal pair somewhere
    add(5000, [&](int k) { return depthKey(k % 11 == 0 ? 0.0 / 0.0 : std::sin(k * 0.37)); });  // NaN ones
    add(700, [&](int) { return random() % 1000; });                     // too few to share
    for (size_t i = 0; i < tables.size(); ++i) {
        std::vector<FrameRung> expected = entriesOf(tables[i]);
        sortByDepthKey(expected.data(), static_cast<int>(expected.size()));
        for (int threads = 1; threads <= mostThreads; ++threads) {
            std::vector<FrameRung> got = entriesOf(tables[i]);
            std::vector<FrameRung> spare(got.size());
            sortByDepthKeyOnThreads(got.data(), static_cast<int>(got.size()), spare.data(), poolOf(threads));
            bool same = true;
            for (size_t k = 0; k < got.size(); ++k) {
                same = same && got[k].key == expected[k].key && got[k].position == expected[k].position &&
                       got[k].fill == expected[k].fill;
            }
            EXPECT_TRUE(same) << "table " << i << " on " << threads;
        }
    }
}

// Every piece of every job runs once, whichever thread takes it, job after
// job with no pause between them.
TEST(BandPoolTest, RunsEachPieceOnceJobAfterJob) {
    for (int threads = 1; threads <= mostThreads; ++threads) {
        struct Job {
            std::vector<int> runs;
        } job;
        for (int pieces : {1, 2, 3, 7, 16, 64}) {
            for (int round = 0; round < 50; ++round) {
                job.runs.assign(static_cast<size_t>(pieces), 0);
                poolOf(threads).run([](void* j, int piece) { ++static_cast<Job*>(j)->runs[static_cast<size_t>(piece)]; },
                                    &job, pieces);
                ASSERT_EQ(std::count(job.runs.begin(), job.runs.end(), 1), pieces)
                    << threads << " threads, " << pieces << " pieces";
            }
        }
    }
}

}  // namespace
}  // namespace vx::testing
