/*
 * Writes a ribbon as text: a CSV table, an OBJ mesh with or without materials, and the MTL file
 * that defines those materials. Both OBJ writers run objCoordinateProblem first and return false
 * before any output when it finds something; the CSV writer has no such check. Within a writer one
 * failed print stops the ones after it, and the final flush counts towards the result. Face lines
 * refer to vertices and normals by their position in the file, so the order of the writing steps
 * fixes the numbers that writeObjFaces computes.
 */
#include "io/ribbon_export.h"

#include "io/mesh_coordinates.h"
#include "platform/c_numbers.h"

namespace vx {

namespace {

bool printVec(std::FILE* out, const char* prefix, const Vec3& v) {
    // 17 significant digits are enough to read back the same double.
    return std::fprintf(out, "%s %.17g %.17g %.17g\n", prefix, v.x, v.y, v.z) > 0;
}

}  // namespace

bool writeRibbonCsv(std::FILE* out, const RibbonView& ribbon) {
    const CNumberFormat cNumbers;
    bool ok = std::fputs("i,px,py,pz,ex,ey,ez,bx,by,bz\n", out) >= 0;
    for (int i = 0; i < ribbon.count && ok; ++i) {
        const RibbonSample& s = ribbon.samples[i];
        ok = std::fprintf(out, "%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", i, s.point.x,
                          s.point.y, s.point.z, s.edge.x, s.edge.y, s.edge.z, s.binormal.x, s.binormal.y,
                          s.binormal.z) > 0;
    }
    ok = ok && std::fprintf(out, "mean,%.17g,%.17g,%.17g\n", ribbon.mean.x, ribbon.mean.y, ribbon.mean.z) > 0;
    ok = ok && std::fprintf(out, "radius,%.17g\n", ribbon.radius) > 0;
    return ok && std::fflush(out) == 0;
}

namespace {

bool writeObjHeader(std::FILE* out, const RibbonView& ribbon) {
    return std::fprintf(out, "# Volutrix ribbon: %d samples, %d rungs\n", ribbon.count,
                        ribbon.count > 0 ? ribbon.count - 1 : 0) > 0;
}

bool writeObjVertices(std::FILE* out, const RibbonView& ribbon) {
    bool ok = true;
    for (int i = 0; i < ribbon.count && ok; ++i) {
        ok = printVec(out, "v", ribbon.samples[i].point) && printVec(out, "v", ribbon.samples[i].edge);
    }
    // One normal per sample, shared by its point and its edge, so there are half as many normals
    // as vertices.
    for (int i = 0; i < ribbon.count && ok; ++i) ok = printVec(out, "vn", ribbon.samples[i].binormal);
    return ok;
}

// The quads of the rungs; `back` winds them the other way about the
// negated normals, which follow the binormals.
bool writeObjFaces(std::FILE* out, const RibbonView& ribbon, bool back) {
    bool ok = true;
    // The negated normals are numbered after the first set, so the back faces skip count entries.
    // They must already be in the file when back is true.
    const int flip = back ? ribbon.count : 0;
    // A ribbon of no samples or one has no rung: nothing is written and the result is still true.
    for (int j = 0; j + 1 < ribbon.count && ok; ++j) {
        // OBJ numbers from 1. For rung 0 of 3 samples the front is "1//1 3//2 4//2 2//1" and the
        // back, with flip 3, is "1//4 2//4 4//5 3//5".
        const int p0 = 2 * j + 1;
        const int e0 = 2 * j + 2;
        const int p1 = 2 * j + 3;
        const int e1 = 2 * j + 4;
        const int n0 = j + 1 + flip;
        const int n1 = j + 2 + flip;
        ok = back ? std::fprintf(out, "f %d//%d %d//%d %d//%d %d//%d\n", p0, n0, e0, n0, e1, n1, p1, n1) > 0
                  : std::fprintf(out, "f %d//%d %d//%d %d//%d %d//%d\n", p0, n0, p1, n1, e1, n1, e0, n0) > 0;
    }
    return ok;
}

bool printMaterial(std::FILE* out, const char* name, ColorRef color) {
    return std::fprintf(out, "newmtl %s\nKa 0 0 0\nKd %.6g %.6g %.6g\nKs 0 0 0\nd 1\nillum 1\n", name,
                        redOf(color) / 255.0, greenOf(color) / 255.0, blueOf(color) / 255.0) > 0;
}

}  // namespace

std::string objCoordinateProblem(const RibbonView& ribbon) {
    for (int i = 0; i < ribbon.count; ++i) {
        const RibbonSample& s = ribbon.samples[i];
        const std::string sample = "sample " + std::to_string(i);
        for (std::string problem : {coordinateProblem(s.point, sample + "'s point", CoordinateType::Double),
                                    coordinateProblem(s.edge, sample + "'s edge", CoordinateType::Double),
                                    coordinateProblem(s.binormal, sample + "'s binormal", CoordinateType::Double)}) {
            if (!problem.empty()) return problem;
        }
    }
    return {};
}

bool writeRibbonObj(std::FILE* out, const RibbonView& ribbon) {
    if (!objCoordinateProblem(ribbon).empty()) return false;
    const CNumberFormat cNumbers;
    const bool ok = writeObjHeader(out, ribbon) && writeObjVertices(out, ribbon) && writeObjFaces(out, ribbon, false);
    // Output is buffered, so a full disk may show only at this flush.
    return ok && std::fflush(out) == 0;
}

bool writeRibbonObjWithMaterials(std::FILE* out, const RibbonView& ribbon, const std::string& materialLibrary) {
    if (!objCoordinateProblem(ribbon).empty()) return false;
    const CNumberFormat cNumbers;
    bool ok = writeObjHeader(out, ribbon) && std::fprintf(out, "mtllib %s\n", materialLibrary.c_str()) > 0 &&
              writeObjVertices(out, ribbon);
    // Has to follow writeObjVertices, whose normals take the numbers 1 to count; these become
    // count + 1 to 2 * count.
    for (int i = 0; i < ribbon.count && ok; ++i) ok = printVec(out, "vn", Vec3{-ribbon.samples[i].binormal.x, -ribbon.samples[i].binormal.y, -ribbon.samples[i].binormal.z});
    ok = ok && std::fputs("usemtl front\n", out) >= 0 && writeObjFaces(out, ribbon, false);
    ok = ok && std::fputs("usemtl back\n", out) >= 0 && writeObjFaces(out, ribbon, true);
    return ok && std::fflush(out) == 0;
}

bool writeRibbonMtl(std::FILE* out, const FaceColors& colors) {
    const CNumberFormat cNumbers;
    // The two names must match the usemtl lines of writeRibbonObjWithMaterials.
    const bool ok = std::fputs("# Volutrix ribbon: the two faces\n", out) >= 0 &&
                    printMaterial(out, "front", colors.front) && printMaterial(out, "back", colors.back);
    return ok && std::fflush(out) == 0;
}

}  // namespace vx
