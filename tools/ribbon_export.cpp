/*
 * Writes one built ribbon to an open stream as CSV or OBJ text; each writer stops at its first
 * failed print, succeeds only if the closing flush does too, and leaves the stream open.
 */
#include "tools/ribbon_export.h"

namespace vx {

namespace {

// Seventeen significant digits are enough for a double to read back as the same value.
bool printVec(std::FILE* out, const char* prefix, const Vec3& v) {
    return std::fprintf(out, "%s %.17g %.17g %.17g\n", prefix, v.x, v.y, v.z) > 0;
}

}  // namespace

bool writeRibbonCsv(std::FILE* out, const RibbonView& ribbon) {
    bool ok = std::fputs("i,px,py,pz,ex,ey,ez,bx,by,bz\n", out) >= 0;
    for (int i = 0; i < ribbon.count && ok; ++i) {
        const RibbonSample& s = ribbon.samples[i];
        ok = std::fprintf(out, "%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", i, s.point.x,
                          s.point.y, s.point.z, s.edge.x, s.edge.y, s.edge.z, s.binormal.x, s.binormal.y,
                          s.binormal.z) > 0;
    }
    ok = ok && std::fprintf(out, "mean,%.17g,%.17g,%.17g\n", ribbon.mean.x, ribbon.mean.y, ribbon.mean.z) > 0;
    ok = ok && std::fprintf(out, "radius,%.17g\n", ribbon.radius) > 0;
    // A print may only fill the buffer, so a full disk can first show at this flush.
    return ok && std::fflush(out) == 0;
}

bool writeRibbonObj(std::FILE* out, const RibbonView& ribbon) {
    bool ok = std::fprintf(out, "# Volutrix ribbon: %d samples, %d rungs\n", ribbon.count,
                           ribbon.count > 0 ? ribbon.count - 1 : 0) > 0;
    for (int i = 0; i < ribbon.count && ok; ++i) {
        ok = printVec(out, "v", ribbon.samples[i].point) && printVec(out, "v", ribbon.samples[i].edge);
    }
    for (int i = 0; i < ribbon.count && ok; ++i) ok = printVec(out, "vn", ribbon.samples[i].binormal);
    for (int j = 0; j + 1 < ribbon.count && ok; ++j) {
        // For j = 1 the vertices are 3 to 6 and the line is f 3//2 5//3 6//3 4//2: a sample's
        // point and edge share its normal.
        const int p0 = 2 * j + 1;
        const int e0 = 2 * j + 2;
        const int p1 = 2 * j + 3;
        const int e1 = 2 * j + 4;
        ok = std::fprintf(out, "f %d//%d %d//%d %d//%d %d//%d\n", p0, j + 1, p1, j + 2, e1, j + 2, e0, j + 1) > 0;
    }
    return ok && std::fflush(out) == 0;
}

}  // namespace vx
