// The export actions on the running program: files whole or not at all,
// pictures and frames as the window draws them.
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/animation_export.h"
#include "app/mesh_export.h"
#include "app/picture_export.h"
#include "app/app_state.h"
#include "curve/curve_params.h"
#include "platform/window/window.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/png_pixels.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Runs the picture, animation and mesh exports on a started program and reads the files back with
// separate decoders: PNG pixels, giflib images and raw STL bytes. Pictures and frames are compared
// with the window's surface or with frames drawn by drawTumble, and solids with a volume worked
// out from the current ribbon. Failures are brought about by a WriteFault, an unusable path or
// size, or a progress callback that returns false, and counting the entries in folder_ then shows
// whether anything was left behind. The program has to be started first, because the exports take
// its current curve and colours.
class ExportsTest : public ShellTest {
protected:
    ScratchFolder folder_;
};

// Every frame of a tumble as the window would draw it, in order.
bool drawTumbleInto(int width, int height, int frames, std::vector<std::vector<ColorRef>>& drawn) {
    std::string error;
    return drawTumble(
        width, height, frames,
        [&](const PixelSurface& frame, int) {
            // Copies the pixels, so each frame outlives the callback. Frames are appended, so the
            // caller passes an empty vector; returning true lets the drawing go on.
            drawn.push_back(frame.pixels);
            return true;
        },
        error);
}

// Paints one decoded GIF image over what the frames before it left.
void paintGifImage(const SavedImage& image, int width, std::vector<ColorRef>& shown) {
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            // Colours come from the image's own map, which giflib leaves null when a frame has no
            // local colour table, so each frame must carry one. Rows in RasterBits are d.Width
            // long, not the width of the canvas.
            const GifColorType& c = d.ColorMap->Colors[image.RasterBits[static_cast<size_t>(y) * d.Width + x]];
            // An image may cover only part of the canvas: with Left 10 and Top 5 on a canvas 200
            // wide, its first pixel lands at 5 * 200 + 10 = 1010. Every pixel is painted; no index
            // is treated as transparent.
            shown[static_cast<size_t>(d.Top + y) * width + d.Left + x] = rgb(c.Red, c.Green, c.Blue);
        }
    }
}

TEST_F(ExportsTest, ASavedPictureAtTheWindowSizeIsTheWindowsSurface) {
    startAndSettle();
    sendMessage(window, Msg::Command, 666, 0);  // both faces' colours
    cycle();
    // Compression may change the file but not the pixels. Both passes write the same path, so the
    // second also replaces an existing file.
    for (const PngCompression compression : {PngCompression::Standard, PngCompression::Fast}) {
        const std::string path = folder_.pathOf("window.png");
        const ExportOutcome outcome = savePicture(path, 640, 480, compression);
        ASSERT_TRUE(outcome.written()) << outcome.message;
        unsigned w = 0, h = 0;
        // pngPixels fills in w and h, so the size checks have to follow it. Comparing inside
        // EXPECT_TRUE keeps a mismatch from printing 307200 pixels.
        EXPECT_TRUE(pngPixels(path, w, h) == window->surface.pixels);
        EXPECT_EQ(w, 640u);
        EXPECT_EQ(h, 480u);
    }
}

TEST_F(ExportsTest, AnimationFramesAreTheDrawnFramesAndTheGifLoops) {
    startAndSettle();
    std::vector<std::vector<ColorRef>> drawn;
    // Drawn before the export, so the later match also requires a tumble to start from the same
    // state each time and not to move the program's own view.
    ASSERT_TRUE(drawTumbleInto(200, 150, framesPerTurn, drawn));
    const std::string path = folder_.pathOf("turn.gif");
    AnimationSettings settings;
    settings.width = 200;
    settings.height = 150;
    int calls = 0;
    GifColourReport colours;
    // The callback returns true only if the calls count up one by one to the expected total. Any
    // other call returns false and cancels the export, which the ASSERT below reports.
    const ExportOutcome outcome = saveAnimation(
        path, settings, [&](int done, int total) { return ++calls == done && total == framesPerTurn; }, {}, &colours);
    ASSERT_TRUE(outcome.written()) << outcome.message;
    EXPECT_EQ(calls, framesPerTurn);
    EXPECT_EQ(colours.quantisedFrames, 0) << "one colour's shades and the outline are under 256 colours";

    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    ASSERT_NE(gif, nullptr);
    // Reads every image into memory; SavedImages stays valid until the file is closed.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 200);
    EXPECT_EQ(gif->SHeight, 150);
    ASSERT_EQ(gif->ImageCount, framesPerTurn);
    // One canvas is kept for all frames, because an image may hold only what changed since the one
    // before it.
    std::vector<ColorRef> shown(200 * 150, 0);
    for (int k = 0; k < gif->ImageCount; ++k) {
        paintGifImage(gif->SavedImages[k], 200, shown);
        EXPECT_TRUE(shown == drawn[static_cast<size_t>(k)]) << "frame " << k;
    }
    DGifCloseFile(gif, &code);
}

TEST_F(ExportsTest, APictureTellsItsRowsAsItWritesThemAndCancellingLeavesNoFile) {
    startAndSettle();
    std::vector<int> told;
    const ExportOutcome saved =
        savePicture(folder_.pathOf("p.png"), 200, 150, PngCompression::Fast, {}, [&told](int rows, int total) {
            // The total is the picture's height on every call, while rows is a running count: 64,
            // 128, then 150 for the shorter last part.
            EXPECT_EQ(total, 150);
            told.push_back(rows);
            return true;
        });
    ASSERT_TRUE(saved.written()) << saved.message;
    EXPECT_EQ(told, (std::vector<int>{64, 128, 150})) << "every 64 rows and the last";
    // The callback accepts 64 rows and refuses at 128, so the picture is abandoned when part of it
    // has already been produced.
    const ExportOutcome cancelled = savePicture(folder_.pathOf("c.png"), 200, 150, PngCompression::Fast, {},
                                                [](int rows, int) { return rows < 128; });
    EXPECT_EQ(cancelled.result, ExportOutcome::Result::Cancelled);
    EXPECT_FALSE(fs::exists(folder_.pathOf("c.png")));
    // The one entry is p.png from the first save, so the cancelled picture left no temporary file
    // under another name either.
    EXPECT_EQ(folder_.entries(), 1);
}

TEST_F(ExportsTest, CancellingOrFailingLeavesNoFileAndTheProgramGoesOn) {
    startAndSettle();
    AnimationSettings settings;
    settings.width = 64;
    settings.height = 48;
    // The target has no extension, so the format comes from the settings alone. Each format has to
    // clean up after a cancel and after a failed write.
    for (const AnimationFormat format : {AnimationFormat::Gif, AnimationFormat::Mp4, AnimationFormat::WebM}) {
        settings.format = format;
        // Lets four frames through and stops at the fifth, when encoding is under way.
        const ExportOutcome cancelled = saveAnimation(folder_.pathOf("a"), settings, [](int done, int) { return done < 5; });
        EXPECT_EQ(cancelled.result, ExportOutcome::Result::Cancelled);
        EXPECT_EQ(folder_.entries(), 0);
        // With no progress callback, only the write fault can end this export. It must be reported
        // as Failed, not Cancelled, with both the target path and the system's reason in the
        // message.
        const ExportOutcome full = saveAnimation(folder_.pathOf("a"), settings, {}, WriteFault{200});
        EXPECT_EQ(full.result, ExportOutcome::Result::Failed);
        EXPECT_NE(full.message.find(folder_.pathOf("a")), std::string::npos) << full.message;
        EXPECT_NE(full.message.find("No space left on device"), std::string::npos) << full.message;
        EXPECT_EQ(folder_.entries(), 0);
    }
    const ExportOutcome picture = savePicture(folder_.pathOf("p.png"), 640, 480, PngCompression::Fast, WriteFault{100});
    EXPECT_NE(picture.message.find("No space left on device"), std::string::npos) << picture.message;
    // The folder in the path does not exist. The export reports that and does not create it.
    const ExportOutcome nowhere = savePicture(folder_.pathOf("missing/p.png"), 640, 480);
    EXPECT_NE(nowhere.message.find("missing/p.png: No such file or directory"), std::string::npos)
        << nowhere.message;
    // The size is refused with a message that names it, so the user can tell which value was too
    // large.
    const ExportOutcome tooLarge = savePicture(folder_.pathOf("big.png"), 9000, 100);
    EXPECT_NE(tooLarge.message.find("9000x100"), std::string::npos) << tooLarge.message;
    // The height is still 48, so the odd width of 65 is the only thing for the Mp4 export to
    // refuse.
    settings.width = 65;
    settings.format = AnimationFormat::Mp4;
    EXPECT_NE(saveAnimation(folder_.pathOf("odd.mp4"), settings).message.find("even"), std::string::npos);
    // The OBJ format writes a second file for its materials, so a failure there must leave neither
    // of the two.
    for (const MeshFormat format : {MeshFormat::ObjWithMaterials, MeshFormat::SolidStl, MeshFormat::Glb}) {
        EXPECT_FALSE(exportMesh(folder_.pathOf("m.obj"), MeshSettings{format, 0.0, 10.0}, WriteFault{50}).written());
    }
    // Covers everything since the loop over the animation formats: pictures, the odd-sized video
    // and the meshes.
    EXPECT_EQ(folder_.entries(), 0);
    cycle();
    EXPECT_TRUE(isWindow(window));
}

TEST_F(ExportsTest, TheObjAndItsMtlAreWrittenSideBySide) {
    startAndSettle();
    const ExportOutcome outcome = exportMesh(folder_.pathOf("ribbon.obj"), MeshSettings{});
    ASSERT_TRUE(outcome.written()) << outcome.message;
    // The OBJ names its material file without a folder, so the two still find each other when they
    // are moved together.
    EXPECT_NE(fileContents(folder_.pathOf("ribbon.obj")).find("mtllib ribbon.mtl\n"), std::string::npos);
    EXPECT_NE(fileContents(folder_.pathOf("ribbon.mtl")).find("newmtl back\n"), std::string::npos);
    // Only a dot in the file name itself starts an extension. The one in the folder b.c does not
    // count, so .mtl is appended; in x.obj the extension is replaced; and a name that only begins
    // with a dot, such as .obj, is kept whole.
    EXPECT_EQ(materialPathFor("a/b.c/ribbon"), "a/b.c/ribbon.mtl");
    EXPECT_EQ(materialPathFor("x.obj"), "x.mtl");
    EXPECT_EQ(materialPathFor("dir/.obj"), "dir/.obj.mtl");
}

// The program's own ribbon, thickened along the binormal: each rung is a
// slanted prism, whose volume is the thickness times the rung's area seen
// along the binormal (a twisting ribbon's rungs lean against it).
TEST_F(ExportsTest, TheSolidOfTheProgramsRibbonHasTheVolumeItsThicknessPredicts) {
    startAndSettle();
    const std::string path = folder_.pathOf("solid.stl");
    const double thickness = curveParams.width / 10.0;
    ASSERT_TRUE(exportMesh(path, MeshSettings{MeshFormat::SolidStl, thickness, 10.0}).written());
    const std::string bytes = fileContents(path);
    ASSERT_GT(bytes.size(), 84u);
    double volume6 = 0.0;
    for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        float c[9];
        std::memcpy(c, bytes.data() + at + 12, sizeof c);
        const Vec3 a{c[0], c[1], c[2]}, b{c[3], c[4], c[5]}, d{c[6], c[7], c[8]};
        volume6 += dot(a, cross(b, d));
    }
    double area = 0.0;
    const RibbonView ribbon = currentRibbon();
    for (int j = 0; j + 1 < ribbon.count; ++j) {
        const RibbonSample& s0 = ribbon.samples[j];
        const RibbonSample& s1 = ribbon.samples[j + 1];
        const Vec3 vectorArea = 0.5 * (cross(s1.point - s0.point, s1.edge - s0.point) +
                                       cross(s1.edge - s0.point, s0.edge - s0.point));
        const Vec3 b = (0.5 / length(s0.binormal)) * s0.binormal + (0.5 / length(s1.binormal)) * s1.binormal;
        area += std::fabs(dot(vectorArea, (1.0 / length(b)) * b));
    }
    const double predicted = area * thickness * 1000.0;
    EXPECT_NEAR(volume6 / 6.0, predicted, 0.01 * predicted);
}

// Both faces' shades of a ribbon of many rungs are more than a GIF frame's
// 256 colours: they are quantised, a level from the frame at most, and the
// background, the most frequent colour, stays exact.
TEST_F(ExportsTest, ManyShadesAreQuantisedCloseToTheFrame) {
    start();
    sendMessage(window, Msg::Command, 666, 0);  // both faces' colours
    curveParams.numSteps = 4000;
    // The step count was written directly into curveParams, which requests nothing, so the rebuild
    // has to be asked for by hand.
    appState.rebuildFlag = 1;
    cycle();
    AnimationSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.frames = 4;
    std::vector<std::vector<ColorRef>> drawn;
    ASSERT_TRUE(drawTumbleInto(640, 480, settings.frames, drawn));
    const std::string path = folder_.pathOf("shades.gif");
    GifColourReport colours;
    ASSERT_TRUE(saveAnimation(path, settings, {}, {}, &colours).written());
    RecordProperty("largestChannelError", colours.largestChannelError);
    // Every frame must have been quantised, or the bound on the error would say little about
    // quantising.
    EXPECT_EQ(colours.quantisedFrames, settings.frames);
    EXPECT_LE(colours.largestChannelError, 1);

    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, settings.frames);
    std::vector<ColorRef> shown(640 * 480, 0);
    int worst = 0;
    for (int k = 0; k < gif->ImageCount; ++k) {
        paintGifImage(gif->SavedImages[k], 640, shown);
        const std::vector<ColorRef>& frame = drawn[static_cast<size_t>(k)];
        // Takes the top left pixel as the background, so the ribbon must not reach that corner in
        // any of the frames.
        const ColorRef background = frame[0];
        for (size_t i = 0; i < frame.size(); ++i) {
            // Drops the top byte, which a GIF colour cannot carry, so that only red, green and
            // blue are compared.
            const ColorRef a = frame[i] & 0x00FFFFFFu;
            const ColorRef b = shown[i];
            // Keeps the largest difference in a single channel over all pixels and frames, the
            // same measure as largestChannelError.
            worst = std::max({worst, std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                              std::abs(blueOf(a) - blueOf(b))});
            if (frame[i] == background) {
                ASSERT_EQ(b, background & 0x00FFFFFFu) << "frame " << k << ", pixel " << i;
            }
        }
    }
    DGifCloseFile(gif, &code);
    // The reported error must equal the one measured from the decoded file. A report that merely
    // stayed within the limit of 1 would not be enough.
    EXPECT_EQ(worst, colours.largestChannelError);
}

// The OBJ and its MTL are one output: a fault at any byte of either, or at
// either rename, leaves both files as they were and nothing beside them.
TEST_F(ExportsTest, TheObjAndItsMtlAreInPlaceTogetherOrNotAtAll) {
    startAndSettle();
    const std::string obj = folder_.pathOf("ribbon.obj");
    const std::string mtl = folder_.pathOf("ribbon.mtl");
    ASSERT_TRUE(exportMesh(obj, MeshSettings{}).written());
    const std::size_t mtlSize = fileContents(mtl).size();
    const std::size_t objSize = fileContents(obj).size();
    std::ofstream(obj, std::ios::binary) << "OLD OBJ\n";
    std::ofstream(mtl, std::ios::binary) << "OLD MTL\n";
    std::vector<WriteFault> faults;
    // Every byte of the MTL and the start of the OBJ, then on through the OBJ.
    for (std::size_t n = 0; n < objSize; n += n < mtlSize + 256 ? 1 : 97) {
        faults.push_back(WriteFault{static_cast<long long>(n), -1});
    }
    faults.push_back(WriteFault{-1, 0});
    faults.push_back(WriteFault{-1, 1});
    for (const WriteFault& fault : faults) {
        const std::string at = "full after " + std::to_string(fault.failAfterBytes) + ", rename " +
                               std::to_string(fault.failAtRename);
        const ExportOutcome outcome = exportMesh(obj, MeshSettings{}, fault);
        ASSERT_EQ(outcome.result, ExportOutcome::Result::Failed) << at;
        ASSERT_NE(outcome.message.find(fault.failAtRename >= 0 ? obj : std::string(folder_.path())),
                  std::string::npos)
            << at << ": " << outcome.message;
        ASSERT_EQ(fileContents(obj), "OLD OBJ\n") << at;
        ASSERT_EQ(fileContents(mtl), "OLD MTL\n") << at;
        ASSERT_EQ(folder_.entries(), 2) << at;
    }
    ASSERT_TRUE(exportMesh(obj, MeshSettings{}).written());
    EXPECT_EQ(fileContents(mtl).size(), mtlSize);
    EXPECT_EQ(fileContents(obj).size(), objSize);
}

// A ribbon the window accepts but whose coordinates a mesh file cannot hold
// (beyond a 32-bit float for STL and glTF, beyond a double for OBJ) is
// refused, naming the first coordinate, and no file is made.
TEST_F(ExportsTest, AMeshWithACoordinateThatIsNotFiniteIsRefusedNamingIt) {
    struct Case {
        MeshFormat format;
        double width;
        const char* said;
    };
    const Case cases[] = {
        {MeshFormat::SolidStl, 1e300, "cannot export the mesh: sample 0's edge's top has x = "},
        {MeshFormat::Glb, 1e300, "cannot export the mesh: sample 0's edge has x = "},
        {MeshFormat::ObjWithMaterials, 1.5e308 * 10.0, "cannot export the mesh: sample 0's edge has "},
        {MeshFormat::SolidStl, 1.5e308 * 10.0, "cannot export the mesh: sample 0's "},
        {MeshFormat::Glb, 1.5e308 * 10.0, "cannot export the mesh: sample 0's edge has "},
    };
    startAndSettle();
    for (const Case& c : cases) {
        curveParams.width = c.width;
        appState.rebuildFlag = 1;
        cycle();
        const ExportOutcome outcome = exportMesh(folder_.pathOf("m.obj"), MeshSettings{c.format, 0.1, 10.0});
        EXPECT_EQ(outcome.result, ExportOutcome::Result::Failed) << c.said;
        EXPECT_NE(outcome.message.find(c.said), std::string::npos) << outcome.message;
        EXPECT_EQ(folder_.entries(), 0) << c.said;
    }
    // A width a float holds is written.
    curveParams.width = 1e30;
    appState.rebuildFlag = 1;
    cycle();
    EXPECT_TRUE(exportMesh(folder_.pathOf("m.glb"), MeshSettings{MeshFormat::Glb, 0.1, 10.0}).written());
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// The frames of a whole turn in `frames` frames about `axis`.
std::vector<std::vector<ColorRef>> turnFrames(int frames, TurnAxis axis) {
    std::vector<std::vector<ColorRef>> drawn;
    std::string error;
    EXPECT_TRUE(drawTumble(
        160, 120, frames,
        [&](const PixelSurface& frame, int) {
            drawn.push_back(frame.pixels);
            return true;
        },
        error, axis))
        << error;
    return drawn;
}

// The share of pixels where two frames differ.
double differing(const std::vector<ColorRef>& a, const std::vector<ColorRef>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return static_cast<double>(n) / static_cast<double>(a.size());
}

// Whatever the number of frames, they make one whole turn: halfway through
// 64 frames is the half turn that the second of 2 frames shows (to rounding
// at a few edges), and not the start, which two turns would bring back.
TEST_F(ExportsTest, TheFramesOfAnAnimationMakeOneWholeTurnAboutTheChosenAxis) {
    startAndSettle();
    for (const TurnAxis axis : {TurnAxis::Tumble, TurnAxis::PrincipalAxis}) {
        SCOPED_TRACE(axis == TurnAxis::Tumble ? "tumble axis" : "principal axis");
        const std::vector<std::vector<ColorRef>> many = turnFrames(64, axis);
        const std::vector<std::vector<ColorRef>> two = turnFrames(2, axis);
        ASSERT_EQ(many.size(), 64u);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_TRUE(many[0] == two[0]);
        EXPECT_LT(differing(many[32], two[1]), 0.002);
        EXPECT_GT(differing(many[32], many[0]), 0.02);
    }
    // The two axes turn the curve differently.
    EXPECT_GT(differing(turnFrames(4, TurnAxis::Tumble)[1], turnFrames(4, TurnAxis::PrincipalAxis)[1]), 0.02);
}

TEST_F(ExportsTest, ThirtyTwoFramesTurnATumbleStepEachAndOthersShareTheWholeTurn) {
    EXPECT_EQ(turnPerFrame(framesPerTurn), tumbleStep);
    for (const int frames : {1, 3, 24, 64, 100, 10000}) {
        EXPECT_NEAR(frames * turnPerFrame(frames), framesPerTurn * tumbleStep, 1e-12) << frames;
    }
}

// The corners of an STL's triangles, in millimetres.
std::vector<Vec3> stlCorners(const std::string& path) {
    const std::string bytes = fileContents(path);
    std::vector<Vec3> corners;
    for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        float c[9];
        std::memcpy(c, bytes.data() + at + 12, sizeof c);
        for (int k = 0; k < 9; k += 3) corners.push_back(Vec3{c[k], c[k + 1], c[k + 2]});
    }
    return corners;
}

struct Extent {
    Vec3 low{1e300, 1e300, 1e300};
    Vec3 high{-1e300, -1e300, -1e300};
    void add(const Vec3& p) {
        low = Vec3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = Vec3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
};

double zeroTorsion(double) { return 0.0; }

// A plane curve laid flat lies in the XY plane: its solid rests on z = 0
// and is exactly as high as it is thick. Any other curve rests on z = 0
// with its least spread upward.
TEST_F(ExportsTest, LayFlatPutsTheCurveOnItsLargestPrincipalPlaneRestingOnZeroHeight) {
    startAndSettle();
    struct Case {
        const char* name;
        bool plane;
    };
    for (const Case c : {Case{"plane", true}, Case{"pseudobaseball", false}}) {
        SCOPED_TRACE(c.name);
        if (c.plane) {
            curveParams.tauFn = zeroTorsion;
            appState.rebuildFlag = 1;
            cycle();
        }
        const std::string path = folder_.pathOf(std::string(c.name) + ".stl");
        MeshSettings settings{MeshFormat::SolidStl, 0.05, 20.0, true};
        ASSERT_TRUE(exportMesh(path, settings).written());
        Extent extent;
        for (const Vec3& p : stlCorners(path)) extent.add(p);
        EXPECT_NEAR(extent.low.z, 0.0, 1e-4);
        if (c.plane) {
            EXPECT_NEAR(extent.high.z, 0.05 * 20.0, 1e-4);
        }
        EXPECT_LT(extent.high.z - extent.low.z, extent.high.y - extent.low.y);
        EXPECT_LT(extent.high.y - extent.low.y, extent.high.x - extent.low.x);
        // Centred over the origin, as a printer's bed expects it.
        EXPECT_LT(std::fabs(extent.low.x + extent.high.x), extent.high.x - extent.low.x);
        appState.rebuildFlag = 1;
        selectFamily(0);
        cycle();
    }
}

// A Width of 0.05 at the usual 10 mm a unit would be a 0.5 mm band with a
// 0.05 mm wall: the defaults raise the scale to make the band 2 mm wide and
// the wall to 1.2 mm; a wide ribbon keeps the usual scale and its tenth.
TEST_F(ExportsTest, TheSolidsDefaultsArePrintable) {
    startAndSettle();
    struct Case {
        double width;
        double scale;      // mm per unit offered
        double thickness;  // mm
    };
    for (const Case c : {Case{0.05, 40.0, 1.2}, Case{0.3, 10.0, 1.2}, Case{3.5, 10.0, 3.5}}) {
        SCOPED_TRACE(c.width);
        curveParams.width = c.width;
        const double scale = printableScale();
        EXPECT_NEAR(scale, c.scale, 1e-9);
        EXPECT_GE(c.width * scale, printableWidthMm - 1e-9);
        EXPECT_NEAR(solidThickness(0.0, scale) * scale, c.thickness, 1e-9);
        EXPECT_EQ(solidThickness(0.01, scale), 0.01) << "a thickness asked for is taken";
    }
}

}  // namespace
}  // namespace vx::test
