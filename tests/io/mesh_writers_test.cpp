// Meshes of the ribbon: a printable solid, binary glTF, OBJ with materials.
#include <tiny_gltf.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

#include "io/gif_animation.h"
#include "io/png_writer.h"
#include "io/ribbon_glb.h"
#include "io/video_animation.h"
#include "io/solid_ribbon_stl.h"
#include "io/whole_file_writer.h"
#include "tests/io/io_fixture.h"

namespace vx::test {
namespace {

// Writes each mesh format through writeFileWhole into a scratch folder, reads the bytes back and
// checks geometry, materials and refusals. The STL tests parse the binary file into StlTriangle
// records and judge closure, winding and volume from those alone; the glTF test loads through
// tinygltf, and the OBJ test searches the text. Later tests give the writers a full disk, through
// WriteFault, or a coordinate that does not fit, and look at the outcome, the reason and the
// folder's entries. A HelixRibbon's view points into its own samples, so the ribbon must outlive
// the write.
struct StlTriangle {
    float normal[3];
    float corner[3][3];
};

// A binary STL is an 80-byte header, a 32-bit count and 50 bytes a triangle: 12 of normal, 36 of
// corners and 2 of attributes, which are skipped. The count goes out through `declared` and does
// not steer the loop, so the caller can compare it with the records found.
std::vector<StlTriangle> readStl(const std::string& bytes, uint32_t& declared) {
    std::vector<StlTriangle> triangles;
    if (bytes.size() < 84) return triangles;
    std::memcpy(&declared, bytes.data() + 80, 4);
    // A cut-off last record is dropped: 84 + 50 + 20 bytes give one triangle, and the length check
    // in write() then fails, as 154 is not 134.
    for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        StlTriangle t;
        std::memcpy(t.normal, bytes.data() + at, 12);
        std::memcpy(t.corner, bytes.data() + at + 12, 36);
        triangles.push_back(t);
    }
    return triangles;
}

Vec3 vecOf(const float (&v)[3]) { return Vec3{v[0], v[1], v[2]}; }

using Key = std::tuple<float, float, float>;
// Corners are matched by exact float value, with no tolerance: two triangles share a corner only
// where the file holds the same three floats for both.
Key keyOf(const float (&v)[3]) { return Key{v[0], v[1], v[2]}; }

class SolidStlTest : public ScratchFolderTest {
protected:
    // Checks the file against itself before a test sees the triangles: its count, its exact length
    // and its first word. These are EXPECTs because GoogleTest's ASSERT macros need a function
    // that returns void.
    std::vector<StlTriangle> write(const HelixRibbon& ribbon, double thickness, double scale) {
        const std::string path = pathOf("solid.stl");
        EXPECT_TRUE(writeFileWhole(path, [&](std::FILE* out) {
                        return writeSolidRibbonStl(out, ribbon.view(), thickness, scale);
                    }).ok);
        // Zero matters for a file under 84 bytes, where readStl leaves this alone; the length
        // check below still fails such a file.
        uint32_t declared = 0;
        const std::string bytes = contents(path);
        std::vector<StlTriangle> triangles = readStl(bytes, declared);
        EXPECT_EQ(declared, triangles.size());
        EXPECT_EQ(bytes.size(), 84 + 50 * triangles.size());
        EXPECT_NE(bytes.rfind("solid", 0), 0u) << "a binary STL must not look like a text one";
        return triangles;
    }
};

TEST_F(SolidStlTest, IsWatertightFacesOutwardAndHasTheVolumeOfItsThickness) {
    // Both handednesses of the frame: the helix turning left and right.
    for (const double pitch : {0.3, -0.3}) {
        const HelixRibbon ribbon(200, 0.05, 1.0, pitch, 0.3);
        const double thickness = 0.03;
        const double scale = 10.0;
        const std::vector<StlTriangle> triangles = write(ribbon, thickness, scale);
        ASSERT_EQ(static_cast<long long>(triangles.size()), solidRibbonTriangles(200));

        // Every directed edge once, and its reverse once: closed and
        // consistently wound.
        std::map<std::pair<Key, Key>, int> edges;
        double volume6 = 0.0;
        int againstNormal = 0;
        for (const StlTriangle& t : triangles) {
            // The modulo closes the triangle: its edges run from corner 0 to 1, 1 to 2 and 2 to 0.
            for (int k = 0; k < 3; ++k) ++edges[{keyOf(t.corner[k]), keyOf(t.corner[(k + 1) % 3])}];
            const Vec3 a = vecOf(t.corner[0]);
            const Vec3 b = vecOf(t.corner[1]);
            const Vec3 c = vecOf(t.corner[2]);
            // Six times the signed volume of the tetrahedron between the origin and this triangle.
            // Over a closed mesh the parts outside the solid cancel, so the sum divided by 6 is
            // the volume wherever the origin lies, and positive when the faces wind outward.
            volume6 += dot(a, cross(b, c));
            if (dot(cross(b - a, c - a), vecOf(t.normal)) < 0.0) ++againstNormal;
        }
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            // Neighbours walk their shared edge in opposite directions. A hole leaves an edge
            // without its reverse; a flipped triangle makes a directed edge count 2.
            if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0) << "pitch " << pitch;
        EXPECT_EQ(againstNormal, 0) << "pitch " << pitch;
        const double volume = volume6 / 6.0;
        // The thickness is given before scaling, so all three dimensions grow: at scale 10 this is
        // area * 0.03 * 1000, or 30 times the area. Area times thickness is exact only for a flat
        // slab, hence the 1% margin below.
        const double predicted = ribbon.area() * thickness * scale * scale * scale;
        EXPECT_GT(volume, 0.0) << "the faces point outward";
        EXPECT_NEAR(volume, predicted, 0.01 * predicted) << "pitch " << pitch;
    }
}

// Each call breaks one condition and keeps the others good: a single sample, which has no
// neighbour to span a quad with, then a zero thickness, then a negative scale.
TEST_F(SolidStlTest, TooFewSamplesOrNoThicknessIsRefused) {
    const HelixRibbon one(1, 0.1);
    const HelixRibbon some(10, 0.1);
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    EXPECT_FALSE(writeSolidRibbonStl(sink, one.view(), 0.1, 10.0));
    EXPECT_FALSE(writeSolidRibbonStl(sink, some.view(), 0.0, 10.0));
    EXPECT_FALSE(writeSolidRibbonStl(sink, some.view(), 0.1, -1.0));
    std::fclose(sink);
}

using GlbTest = ScratchFolderTest;

TEST_F(GlbTest, LoadsBackWithItsTwoMaterialsAndPrimitives) {
    const HelixRibbon ribbon(50, 0.1);
    const std::string path = pathOf("ribbon.glb");
    std::string error;
    ASSERT_TRUE(writeFileWhole(path, [&](std::FILE* out) {
                    return writeRibbonGlb(out, ribbon.view(), FaceColors{rgb(255, 255, 0), rgb(255, 0, 255)}, error);
                }).ok)
        << error;
    const std::string bytes = contents(path);
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string err;
    std::string warn;
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<unsigned>(bytes.size())))
        << err;
    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.materials[0].name, "front");
    EXPECT_EQ(model.materials[1].name, "back");
    // Doubles can be compared exactly here because the channels are only 0 and 255, which become
    // 0.0 and 1.0. The first colour given belongs to the front, the second to the back.
    EXPECT_EQ(model.materials[0].pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(model.materials[1].pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1.0, 0.0, 1.0, 1.0}));
    ASSERT_EQ(model.meshes.size(), 1u);
    ASSERT_EQ(model.meshes[0].primitives.size(), 2u);
    for (int side = 0; side < 2; ++side) {
        const tinygltf::Primitive& primitive = model.meshes[0].primitives[side];
        EXPECT_EQ(primitive.material, side);
        // Each side has two vertices a sample, its point and its edge: 50 * 2 = 100.
        EXPECT_EQ(model.accessors[primitive.attributes.at("POSITION")].count, 100u);
        // 50 samples leave 49 quads between them, each of two triangles and so 6 indices: 294 a
        // side.
        EXPECT_EQ(model.accessors[primitive.indices].count, 49u * 6);
    }
}

using ObjMaterialsTest = ScratchFolderTest;

TEST_F(ObjMaterialsTest, TheObjAndItsMtlNameEachOther) {
    const HelixRibbon ribbon(5, 0.1);
    const std::string obj = pathOf("ribbon.obj");
    const std::string mtl = pathOf("ribbon.mtl");
    ASSERT_TRUE(writeFileWhole(mtl, [&](std::FILE* out) {
                    return writeRibbonMtl(out, FaceColors{rgb(255, 255, 0), rgb(255, 0, 255)});
                }).ok);
    ASSERT_TRUE(writeFileWhole(obj, [&](std::FILE* out) {
                    return writeRibbonObjWithMaterials(out, ribbon.view(), "ribbon.mtl");
                }).ok);
    const std::string objText = contents(obj);
    const std::string mtlText = contents(mtl);
    // The leading newline ties the match to the start of a line. The MTL searches below leave it
    // out, so a material may open that file.
    EXPECT_NE(objText.find("\nmtllib ribbon.mtl\n"), std::string::npos);
    for (const char* name : {"front", "back"}) {
        EXPECT_NE(objText.find(std::string("\nusemtl ") + name + "\n"), std::string::npos) << name;
        EXPECT_NE(mtlText.find(std::string("newmtl ") + name + "\n"), std::string::npos) << name;
    }
    EXPECT_NE(mtlText.find("newmtl front\nKa 0 0 0\nKd 1 1 0\n"), std::string::npos);
    EXPECT_NE(mtlText.find("newmtl back\nKa 0 0 0\nKd 1 0 1\n"), std::string::npos);
    // Each rung twice, once a side: the back one wound the other way round.
    EXPECT_NE(objText.find("usemtl front\nf 1//1 3//2 4//2 2//1\n"), std::string::npos) << objText;
    // The two corners of a rung share one normal. With 5 samples the front uses normals 1 to 5, so
    // the back's first is 6; its corners run 1, 2, 4, 3 against the front's 1, 3, 4, 2.
    EXPECT_NE(objText.find("usemtl back\nf 1//6 2//6 4//7 3//7\n"), std::string::npos) << objText;
}

// Every writer, made to meet a full disk after some bytes: no file is left.
struct FaultCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<bool(std::FILE*)> write;
};

class WriterFaultTest : public ScratchFolderTest, public ::testing::WithParamInterface<FaultCase> {};

// A case must write more than 100 bytes, since a fault only bites when the output is longer than
// its limit. The folder count covers both the target and a forgotten temporary.
TEST_P(WriterFaultTest, AFullDiskLeavesNoFile) {
    for (const long long after : {0LL, 10LL, 100LL}) {
        const WriteOutcome outcome = writeFileWhole(pathOf("out"), GetParam().write, WriteFault{after});
        EXPECT_FALSE(outcome.ok) << "after " << after;
        EXPECT_EQ(entries(), 0) << "after " << after;
    }
}

// Built on first use and kept until the program ends, so the views taken in the cases below point
// at samples that are still there when the tests run.
const HelixRibbon& sharedRibbon() {
    static const HelixRibbon ribbon(100, 0.05);
    return ribbon;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, WriterFaultTest,
    ::testing::Values(
        FaultCase{"Stl", [](std::FILE* out) { return writeSolidRibbonStl(out, sharedRibbon().view(), 0.03, 10.0); }},
        FaultCase{"Glb",
                  [](std::FILE* out) {
                      // Needed by the call but dropped: the fault test looks only at the outcome
                      // of the whole write.
                      std::string error;
                      return writeRibbonGlb(out, sharedRibbon().view(), FaceColors{}, error);
                  }},
        FaultCase{"Obj", [](std::FILE* out) { return writeRibbonObjWithMaterials(out, sharedRibbon().view(), "a.mtl"); }},
        FaultCase{"Gif",
                  [](std::FILE* out) {
                      GifAnimationWriter gif;
                      std::string error;
                      // The first failing step stops the chain, so no frame is added and finish is
                      // not called after an error.
                      bool ok = gif.begin(out, 64, 64, 25, error);
                      // The square moves 3 pixels a frame, to x = 0, 3, 6 and 9, so each frame
                      // differs from the one before.
                      for (int k = 0; k < 4 && ok; ++k) ok = gif.addFrame(testFrame(64, 64, k, 50), error);
                      return ok && gif.finish(error);
                  }},
        FaultCase{"Mp4",
                  [](std::FILE* out) {
                      VideoAnimationWriter video;
                      std::string error;
                      bool ok = video.begin(out, VideoSettings{VideoFormat::Mp4, 64, 64, 25, 1}, error);
                      for (int k = 0; k < 4 && ok; ++k) ok = video.addFrame(testFrame(64, 64, k, 50), error);
                      return ok && video.finish(error);
                  }},
        FaultCase{"Png", [](std::FILE* out) { return writePng(out, testFrame(64, 64, 0, 50), PngCompression::Fast); }}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.name); });

// A coordinate a mesh file cannot hold (not finite, or beyond the float the
// format keeps it in) is named, and the writer writes nothing at all.
TEST_F(ScratchFolderTest, EveryMeshWriterRefusesACoordinateItCannotHold) {
    HelixRibbon ribbon(5, 0.2);
    struct Case {
        const char* name;
        int sample;
        // A pointer to member, so one table can spoil the point, the edge or the binormal of a
        // sample.
        Vec3 RibbonSample::*part;
        Vec3 value;
        // What names it for the OBJ writers, the STL writer and the GLB writer;
        // nullptr: that writer holds it.
        const char* obj;
        const char* stl;
        const char* glb;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"InfinitePoint", 3, &RibbonSample::point, {0.0, inf, 0.0}, "sample 3's point has y = inf",
         "sample 3's point's top has y = inf", "sample 3's point has y = inf"},
        {"NaNEdge", 0, &RibbonSample::edge, {0.0, 0.0, std::nan("")}, "sample 0's edge has z = nan",
         "sample 0's edge's top has z = nan", "sample 0's edge has z = nan"},
        {"EdgeBeyondAFloat", 4, &RibbonSample::edge, {1e39, 0.0, 0.0}, nullptr,
         "sample 4's edge's top has x = 9.9999999999999994e+38, beyond a 32-bit float",
         "sample 4's edge has x = 9.9999999999999994e+38, beyond a 32-bit float"},
        {"InfiniteBinormal", 2, &RibbonSample::binormal, {-inf, 0.0, 1.0}, "sample 2's binormal has x = -inf", nullptr,
         "sample 2's binormal has x = -inf"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one bad value from reaching the next. The view and the
        // lambdas below refer to this copy, so it must live to the end of the loop body.
        HelixRibbon bad = ribbon;
        bad.samples[c.sample].*c.part = c.value;
        const RibbonView view = bad.view();
        EXPECT_EQ(objCoordinateProblem(view), c.obj != nullptr ? c.obj : "") << c.name;
        // Scale 1.0 keeps 1e39 at its own size in the message. It is above the largest 32-bit
        // float, about 3.4e38, yet an ordinary double, so the text of an OBJ can hold it.
        EXPECT_EQ(stlCoordinateProblem(view, 0.01, 1.0), c.stl != nullptr ? c.stl : "") << c.name;
        // Gives the four writers one signature. Only the GLB writer fills the string; both OBJ
        // writers must refuse the same cases.
        const struct {
            const char* writer;
            bool refuses;
            std::function<bool(std::FILE*, std::string&)> write;
        } writers[] = {
            {"obj", c.obj != nullptr, [&](std::FILE* out, std::string&) { return writeRibbonObj(out, view); }},
            {"obj with materials", c.obj != nullptr,
             [&](std::FILE* out, std::string&) { return writeRibbonObjWithMaterials(out, view, "a.mtl"); }},
            {"stl", c.stl != nullptr,
             [&](std::FILE* out, std::string&) { return writeSolidRibbonStl(out, view, 0.01, 1.0); }},
            {"glb", c.glb != nullptr,
             [&](std::FILE* out, std::string& why) { return writeRibbonGlb(out, view, FaceColors{}, why); }},
        };
        for (const auto& w : writers) {
            std::string why;
            // Stays -1 if the callback never runs, which the check for 0 would catch. ftell counts
            // bytes still in the stream's buffer, so 0 means that nothing was even queued.
            long long written = -1;
            const WriteOutcome outcome = writeFileWhole(pathOf("mesh"), [&](std::FILE* out) {
                const bool ok = w.write(out, why);
                written = std::ftell(out);
                return ok;
            });
            EXPECT_EQ(outcome.ok, !w.refuses) << c.name << ", " << w.writer;
            if (w.refuses) {
                EXPECT_EQ(written, 0) << c.name << ", " << w.writer << ": bytes written before the refusal";
            }
            // An accepted mesh leaves a file, which goes before the next writer starts. After a
            // refusal there is nothing to remove, and the result is ignored.
            std::remove(pathOf("mesh").c_str());
        }
        std::string why;
        std::FILE* sink = std::fopen("/dev/null", "wb");
        ASSERT_NE(sink, nullptr);
        // Only the reason matters here, so the bytes go to the null device and the returned value
        // is not used.
        writeRibbonGlb(sink, view, FaceColors{}, why);
        std::fclose(sink);
        EXPECT_EQ(why, c.glb != nullptr ? c.glb : "") << c.name;
    }
}

// A glTF that cannot be written says why, as the other writers do.
TEST_F(ScratchFolderTest, AGlbWriteFailureGivesTheReason) {
    // 20 samples hold 40 positions of 12 bytes, 480 bytes in all, so the output is sure to pass
    // the 100-byte limit below.
    const HelixRibbon ribbon(20, 0.1);
    std::string why;
    const WriteOutcome outcome = writeFileWhole(
        pathOf("m.glb"), [&](std::FILE* out) { return writeRibbonGlb(out, ribbon.view(), FaceColors{}, why); },
        WriteFault{100});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(why, std::strerror(ENOSPC));
}

}  // namespace
}  // namespace vx::test
