// A frame's sorted rungs drawn farthest first sharing their common lines,
// and nearest first into the mask of what is drawn: every pixel is the one
// painting every rung farthest first with the drawing layer leaves, over
// whole heavy frames, clipped rows and hand-made rungs where the order
// within a rung, a tie of depths or a shared line would show.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "curve/curve_params.h"
#include "platform/gdi/gdi_objects.h"
#include "render/draw_ribbon.h"
#include "render/frame_arrangement.h"
#include "render/rung_cover.h"
#include "render_fixture.h"
#include "viewer/viewer.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

constexpr ColorRef background = rgb(0, 255, 0);
constexpr ColorRef pen = rgb(128, 0, 0);

PixelSurface blankSurface(int32 width, int32 height) {
    PixelSurface s;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), background);
    return s;
}

SurfaceView rowsOf(PixelSurface& s, int32 top, int32 end) { return SurfaceView{s.pixels.data(), s.width, end, top}; }

// The yardstick: every rung drawSortedRungs hands out, drawn in its turn.
// Answers the box of what it drew on a surface of the view's width and
// `height` rows.
Rect paint(const FrameRecords& records, int rungs, const std::uint8_t* marks, const SurfaceView& view, int32 height,
           PenStyle style) {
    PenObject p;
    p.live = true;
    p.style = style;
    p.color = pen;
    BrushObject brush;
    brush.live = true;
    DeviceContext dc;
    dc.live = true;
    dc.pen = &p;
    dc.brush = &brush;
    DrawnExtent extent;
    drawSortedRungs(records, rungs, [&](ColorRef fill, const RungCorners& corners, int position) {
        extent.add(corners.corner);
        brush.color = marks != nullptr && marks[position] != 0 ? inflectionFill : fill;
        gdi::fast::drawOn(view, dc, corners.corner, 4);
    });
    return extent.on(view.width, height);
}

// The three drawings of the same rungs on rows [top, end) of fresh
// surfaces, compared pixel for pixel.
void expectSamePixels(const FrameRecords& records, int rungs, const std::uint8_t* marks, int32 width, int32 height,
                      PenStyle style, int32 top, int32 end, const char* what) {
    PixelSurface painted = blankSurface(width, height);
    PixelSurface farthest = blankSurface(width, height);
    PixelSurface nearest = blankSurface(width, height);
    CoverScratch scratch(width, height, 1);
    // Leftovers of an earlier frame, which the mask must not keep.
    std::fill_n(scratch.mask().words, static_cast<size_t>(scratch.mask().wordsPerRow) * static_cast<size_t>(height),
                ~std::uint64_t{0});
    const Rect box = paint(records, rungs, marks, rowsOf(painted, top, end), height, style);
    DrawnExtent extent;
    const int handedOut =
        drawRungsFarthestFirst(records, rungs, marks, rowsOf(farthest, top, end), style, pen, &extent, scratch.reached(0));
    int counted = -1;
    const Rect reach = reachOfRungs(records, rungs, width, height, &counted);
    drawRungsNearestFirst(records, rungs, marks, rowsOf(nearest, top, end), style, pen, reach, scratch.mask(),
                          scratch.reached(0));
    EXPECT_EQ(extent.on(width, height), box) << what;
    EXPECT_EQ(reach, box) << what;
    EXPECT_EQ(handedOut, counted) << what;
    size_t farthestDiffer = 0, nearestDiffer = 0;
    for (size_t i = 0; i < painted.pixels.size(); ++i) {
        farthestDiffer += farthest.pixels[i] != painted.pixels[i] ? 1 : 0;
        nearestDiffer += nearest.pixels[i] != painted.pixels[i] ? 1 : 0;
    }
    EXPECT_EQ(farthestDiffer, 0u) << what << ": farthest first";
    EXPECT_EQ(nearestDiffer, 0u) << what << ": nearest first";
}

struct CoverCase {
    const char* name;
    int16 family;
    int16 steps;  // 0: the family's own
    uint8 twoColor = 0;
    uint8 outlines = 1;
    bool marked = false;  // every seventh rung an inflection
    int16 panX = 0, panY = 0;
    int32 top = 0, end = 1080;  // the rows drawn
    double widthScale = 1.0;
    double distanceScale = 1.0;  // below 1: the eye among the rungs, some corners rejected
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class RungCover : public CanvasTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(RungCover, DrawsThePaintedPixels) {
    const CoverCase& t = GetParam();
    openFamilyWindow(t.family, t.steps);
    curveParams.width *= t.widthScale;
    buildCurrentRibbon();
    WindowBitmap& c = makeCanvas();
    std::vector<std::uint8_t> marks;
    if (t.marked) {
        marks.assign(static_cast<size_t>(shellRibbon.count() - 1), 0);
        for (size_t k = 0; k < marks.size(); k += 7) marks[k] = 1;
    }
    panViewer(theViewer, t.panX, t.panY);
    if (t.distanceScale != 1.0) setViewerDistance(theViewer, theViewer.distance * t.distanceScale);
    const auto records = std::make_unique<FrameRecords>();
    const FrameColours colours{appState.lightDirection, c.greyRamp, c.frontRamp, c.backRamp, t.twoColor != 0};
    for (int frame = 0; frame < 3; ++frame) {
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0131 * frame);
        const int rungs = arrangeFrame(theViewer, colours, shellRibbon.samples(), shellRibbon.count(), *records);
        ASSERT_GT(rungs, 0);
        expectSamePixels(*records, rungs, marks.empty() ? nullptr : marks.data(), 1920, 1080,
                         t.outlines != 0 ? PenStyle::Solid : PenStyle::Null, t.top, t.end, t.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RungCover,
    ::testing::Values(CoverCase{"PseudobaseballHeavy", Pseudobaseball, 32767},
                      CoverCase{"VortexHeavyTwoColour", Vortex, 32767, 1},
                      CoverCase{"HelixLongInSmallQuadrilaterals", Helix, 32767},
                      CoverCase{"RuffleUnoutlined", Ruffle, 0, 0, 0},
                      CoverCase{"RuffleInflectionsMarked", Ruffle, 0, 0, 1, true},
                      CoverCase{"PhoneCordRowsCut", PhoneCord, 0, 1, 1, false, 0, 0, 131, 301},
                      CoverCase{"HelixOverTheWindowsCorner", Helix, 0, 0, 1, false, 300, 220},
                      CoverCase{"PseudobaseballWideOnABandOfRows", Pseudobaseball, 2000, 0, 1, false, 0, 0, 200,
                                263, 4.0},
                      CoverCase{"VortexWithTheEyeAmongTheRungs", Vortex, 0, 0, 1, false, 0, 0, 0, 1080, 1.0, 0.3}),
    [](const ::testing::TestParamInfo<CoverCase>& p) { return p.param.name; });

// --- hand-made rungs ---------------------------------------------------------

// Rungs laid out by hand: sample pixels, and the sorted rungs' positions,
// depths and fills. As in a frame, every position of the ladder is sorted.
struct HandMade {
    std::unique_ptr<FrameRecords> records = std::make_unique<FrameRecords>();
    int rungs = 0;

    void sample(int j, Point16 point, Point16 edge, uint8 rejected = 0) {
        records->samples[j] = SampleProjection{{point, edge}, rejected, static_cast<uint8>(rejected != 0 ? 0 : 3)};
    }
    void rung(int position, std::uint64_t key, ColorRef fill) {
        records->rungs[rungs++] = FrameRung{key, position, fill};
    }
};

constexpr int32 fixtureW = 70;
constexpr int32 fixtureH = 40;

TEST(RungCoverFixture, EqualDepthsKeepTheSortedOrder) {
    // Rungs 0 and 3 on the same pixels with the same key (sample 2 is
    // rejected, so rungs 1 and 2 are not drawn): the one sorted later is
    // seen, its outline over its fill.
    HandMade m;
    m.sample(0, {5, 5}, {30, 8});
    m.sample(1, {8, 30}, {28, 28});
    m.sample(2, {0, 0}, {0, 0}, 1);
    m.sample(3, {6, 6}, {29, 7});
    m.sample(4, {9, 31}, {27, 29});
    m.rung(1, 7, rgb(40, 40, 40));
    m.rung(3, 7, rgb(10, 10, 10));
    m.rung(0, 7, rgb(200, 200, 200));
    m.rung(2, 7, rgb(70, 70, 70));
    for (PenStyle style : {PenStyle::Solid, PenStyle::Null}) {
        expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, style, 0, fixtureH, "tie");
    }
    PixelSurface s = blankSurface(fixtureW, fixtureH);
    CoverScratch scratch(fixtureW, fixtureH, 1);
    drawRungsNearestFirst(*m.records, m.rungs, nullptr, rowsOf(s, 0, fixtureH), PenStyle::Null, pen,
                          reachOfRungs(*m.records, m.rungs, fixtureW, fixtureH), scratch.mask(), scratch.reached(0));
    EXPECT_EQ(s.at(18, 18), rgb(200, 200, 200));
    drawRungsNearestFirst(*m.records, m.rungs, nullptr, rowsOf(s, 0, fixtureH), PenStyle::Solid, pen,
                          reachOfRungs(*m.records, m.rungs, fixtureW, fixtureH), scratch.mask(), scratch.reached(0));
    EXPECT_EQ(s.at(5, 5), pen);
}

TEST(RungCoverFixture, ASharedLineIsSeenWhereTheLaterOfItsRungsIsDrawn) {
    // Rungs 3 and 4 share the line of sample 4; rung 0 covers it, sorted
    // before both, between them, or after both (sample 2 is rejected, so
    // rungs 1 and 2 are not drawn).
    for (int order = 0; order < 3; ++order) {
        HandMade m;
        m.sample(0, {20, 12}, {60, 14});
        m.sample(1, {22, 28}, {58, 30});
        m.sample(2, {0, 0}, {0, 0}, 1);
        m.sample(3, {4, 4}, {40, 10});
        m.sample(4, {6, 18}, {42, 22});
        m.sample(5, {5, 33}, {41, 35});
        const ColorRef cover = rgb(0, 0, 200);
        m.rung(1, 0, rgb(1, 1, 1));
        if (order == 0) m.rung(0, 1, cover);
        m.rung(3, 2, rgb(90, 90, 90));
        if (order == 1) m.rung(0, 3, cover);
        m.rung(4, 4, rgb(160, 160, 160));
        if (order == 2) m.rung(0, 5, cover);
        m.rung(2, 6, rgb(2, 2, 2));
        expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, PenStyle::Solid, 0, fixtureH, "shared line");
        expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, PenStyle::Solid, 17, 23, "shared line, rows cut");
        PixelSurface s = blankSurface(fixtureW, fixtureH);
        CoverScratch scratch(fixtureW, fixtureH, 1);
        drawRungsFarthestFirst(*m.records, m.rungs, nullptr, rowsOf(s, 0, fixtureH), PenStyle::Solid, pen, nullptr,
                               scratch.reached(0));
        // Where the line of sample 4 crosses the covering rung.
        EXPECT_EQ(s.at(32, 21), order == 2 ? cover : pen) << "order " << order;
    }
}

TEST(RungCoverFixture, RungsThereAndBackAlongOneLineLeaveItToTheLastOfThem) {
    // Samples 3, 4 and 5 land on the same pixels: rungs 3 and 4 go along
    // their line and back, and rung 5 shares it as well. Rung 0 covers the
    // line; the four are sorted in every order (samples 2 and 7 are
    // rejected, so rungs 1, 2 and 6 are not drawn).
    int order[4] = {0, 3, 4, 5};
    do {
        HandMade m;
        m.sample(0, {20, 12}, {60, 14});
        m.sample(1, {22, 28}, {58, 30});
        m.sample(2, {0, 0}, {0, 0}, 1);
        for (int j = 3; j <= 5; ++j) m.sample(j, {6, 18}, {42, 22});
        m.sample(6, {5, 33}, {41, 35});
        m.sample(7, {0, 0}, {0, 0}, 1);
        const ColorRef cover = rgb(0, 0, 200);
        m.rung(1, 0, rgb(1, 1, 1));
        m.rung(2, 1, rgb(2, 2, 2));
        bool lineAfterCover = false;
        for (int k = 0; k < 4; ++k) {
            m.rung(order[k], static_cast<std::uint64_t>(2 + k), order[k] == 0 ? cover : rgb(90, 90, 30 * k));
            lineAfterCover = lineAfterCover || (order[k] != 0 && std::find(order, order + k, 0) != order + k);
        }
        m.rung(6, 6, rgb(3, 3, 3));
        const std::string what = "order " + std::to_string(order[0]) + std::to_string(order[1]) +
                                 std::to_string(order[2]) + std::to_string(order[3]);
        expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, PenStyle::Solid, 0, fixtureH, what.c_str());
        expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, PenStyle::Solid, 17, 23, what.c_str());
        PixelSurface s = blankSurface(fixtureW, fixtureH);
        CoverScratch scratch(fixtureW, fixtureH, 1);
        drawRungsFarthestFirst(*m.records, m.rungs, nullptr, rowsOf(s, 0, fixtureH), PenStyle::Solid, pen, nullptr,
                               scratch.reached(0));
        // Where the shared line crosses the covering rung.
        EXPECT_EQ(s.at(32, 21), lineAfterCover ? pen : cover) << what;
    } while (std::next_permutation(order, order + 4));
}

TEST(RungCoverFixture, RejectedAndOffWindowRungsLeaveTheirNeighboursWhole) {
    // Sample 2 has a rejected corner, so rungs 1 and 2 are not drawn; rung 3
    // reaches off the window and rung 4 lies wholly off it. The drawn
    // neighbours draw the lines they share with them.
    HandMade m;
    m.sample(0, {4, 4}, {40, 6});
    m.sample(1, {6, 14}, {42, 16});
    m.sample(2, {5, 24}, {41, 26}, 1);
    m.sample(3, {4, 34}, {44, 36});
    m.sample(4, {-90, 36}, {-60, 38});
    m.records->samples[4].onWindow = 0;
    m.sample(5, {-90, 39}, {-60, 39});
    m.records->samples[5].onWindow = 0;
    m.rung(1, 1, rgb(30, 30, 30));
    m.rung(3, 2, rgb(60, 60, 60));
    m.rung(0, 3, rgb(90, 90, 90));
    m.rung(2, 4, rgb(120, 120, 120));
    m.rung(4, 5, rgb(150, 150, 150));
    expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, PenStyle::Solid, 0, fixtureH, "rejected");
}

TEST(RungCoverFixture, SmallAndLargeRungsCutByTheRowsAndTheEdges) {
    // Rungs within 2 x 2 blocks among large ones, on the surface's edges,
    // at its corners and beyond them.
    HandMade m;
    const Point16 points[][2] = {{{-5, -5}, {80, 3}},  {{-3, 12}, {75, 9}},  {{0, 0}, {1, 1}},
                                 {{1, 0}, {0, 1}},     {{68, 38}, {69, 39}}, {{69, 38}, {70, 40}},
                                 {{30, -20}, {31, 60}}, {{33, -18}, {32, 62}}, {{10, 20}, {11, 21}}};
    const int n = static_cast<int>(sizeof points / sizeof points[0]);
    for (int j = 0; j < n; ++j) m.sample(j, points[j][0], points[j][1]);
    for (int j = 0; j + 1 < n; ++j) m.rung(j, static_cast<std::uint64_t>((j * 5) % 8), rgb(20 * j, 10, 200 - 20 * j));
    for (PenStyle style : {PenStyle::Solid, PenStyle::Null}) {
        expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, style, 0, fixtureH, "edges");
        expectSamePixels(*m.records, m.rungs, nullptr, fixtureW, fixtureH, style, 1, 39, "edges, rows cut");
    }
}

// --- the canvas -------------------------------------------------------------

struct CanvasCase {
    const char* name;
    int16 family;
    int threads;  // 1: no pool
    bool nearest;
    uint8 outlines = 1;
};

void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.name; }

class CoveredCanvas : public CanvasTest, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(CoveredCanvas, DrawsTheFramesOfTheRibbonPicture) {
    const CanvasCase& t = GetParam();
    openFamilyWindow(t.family, 32767);
    buildCurrentRibbon();
    WindowBitmap& c = makeCanvas();
    c.outlines = t.outlines;
    c.bandPool.reset();
    if (t.threads > 1) {
        c.bandPool = std::make_unique<BandPool>(t.threads);
        c.bandScratch = std::make_unique<BandScratch>(t.threads, c.screenWidth, c.screenHeight);
        c.coverScratch = std::make_unique<CoverScratch>(c.screenWidth, c.screenHeight, t.threads);
    }
    PixelSurface alone = blankSurface(640, 480);
    const auto scratch = std::make_unique<FrameRecords>();
    for (int frame = 0; frame < 4; ++frame) {
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0173 * frame);
        // As if the last frames had taken very long (so that nearest first
        // pays however slowly this build runs), and nearest first had paid
        // (or not).
        asIfHeavyOnOneThread(c, 1.0e6);
        c.framesBeforeNearest = t.nearest ? 0 : 5;
        c.framesNearest = 0;
        c.nearestPays = t.nearest;
        c.mostlyLarge = true;
        c.renderFrame(theViewer, appState.lightDirection, shellRibbon);
        ASSERT_EQ(c.lastDrawThreads, t.threads);
        ASSERT_EQ(c.framesNearest, t.nearest && t.threads == 1 ? 1 : 0) << "drawn nearest first";
        ASSERT_TRUE(drawRibbon(shellRibbon, theViewer, c.look(appState.lightDirection), alone, *scratch));
        ASSERT_TRUE(window->surface.pixels == alone.pixels) << "frame " << frame;
    }
    EXPECT_EQ(gdiCounts().misuses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ribbons, CoveredCanvas,
    ::testing::Values(CanvasCase{"PseudobaseballNearestFirstOnOne", Pseudobaseball, 1, true},
                      CanvasCase{"VortexFarthestFirstOnOne", Vortex, 1, false},
                      CanvasCase{"RuffleNearestFirstOnOneUnoutlined", Ruffle, 1, true, 0},
                      CanvasCase{"PseudobaseballNearestFirstOnThree", Pseudobaseball, 3, true},
                      CanvasCase{"VortexFarthestFirstOnFour", Vortex, 4, false}),
    [](const ::testing::TestParamInfo<CanvasCase>& p) { return p.param.name; });

// A canvas taking its memory as the window shows it, drawing in bands, keeps
// a frame that reached past what it has shown and draws it again when the
// window grows over that before the next frame, as one thread does.
TEST_F(CanvasTest, AFrameInBandsPastTheShownPartIsDrawnAgainWhenTheWindowGrows) {
    openFamilyWindow(Vortex);
    buildCurrentRibbon();
    WindowHandle other = openSecondWindow("Whole");
    WindowBitmap lazy(window, CanvasMemory::OnDemand);
    WindowBitmap whole(other);
    ASSERT_TRUE(lazy.isComplete() && whole.isComplete());
    lazy.bandPool = std::make_unique<BandPool>(3);
    lazy.bandScratch = std::make_unique<BandScratch>(3, lazy.screenWidth, lazy.screenHeight);
    lazy.coverScratch = std::make_unique<CoverScratch>(lazy.screenWidth, lazy.screenHeight, 3);
    whole.bandPool.reset();
    panViewer(theViewer, -200, 0);
    for (int frame = 0; frame < 3; ++frame) {
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
        asIfHeavyOnOneThread(lazy, 1.0e6);
        lazy.showFrame(theViewer, appState.lightDirection, shellRibbon);
        whole.renderFrame(theViewer, appState.lightDirection, shellRibbon);
        ASSERT_EQ(lazy.lastDrawThreads, 3);
        ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "frame " << frame;
        // The first frame reaches past the 640 columns shown.
        if (frame == 0) {
            ASSERT_TRUE(lazy.lostFrame.pending);
        }
        for (const Rect size : {Rect{0, 0, 900, 600}, Rect{0, 0, 640, 480}}) {
            display.resizeClient(window, static_cast<int16>(size.right), static_cast<int16>(size.bottom));
            display.resizeClient(other, static_cast<int16>(size.right), static_cast<int16>(size.bottom));
            lazy.paintCanvas();
            whole.paintCanvas();
            ASSERT_TRUE(window->surface.pixels == other->surface.pixels) << "grown to " << size.right;
        }
    }
    EXPECT_EQ(gdiCounts().misuses, 0);
}

}  // namespace
}  // namespace vx::testing
