/*
 * Turns the last build's ribbon into a mesh file as OBJ with materials, solid STL or GLB. The
 * export starts from a view of the built samples, optionally swaps in a copy laid flat, then
 * checks and writes what the chosen format needs. Thickness and scale are in step with each other:
 * thickness is in world units, and the scale converts the printable limits from millimetres. The
 * build, the viewer and the canvas are only read here.
 */
#include "app/mesh_export.h"

#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "geometry/mat3.h"
#include "geometry/principal_axes.h"
#include "io/ribbon_glb.h"
#include "io/solid_ribbon_stl.h"
#include "app/window_bitmap.h"

namespace vx {

// The samples are borrowed from shellRibbon, so the view must be used before the next build. An
// empty shellRibbon yields a default RibbonView.
RibbonView currentRibbon() {
    RibbonView ribbon;
    if (shellRibbon.empty()) return ribbon;
    ribbon.samples = shellRibbon.samples();
    ribbon.count = shellRibbon.count();
    ribbon.mean = theViewer.center;
    ribbon.radius = theViewer.size;
    return ribbon;
}

// Entry 255 of each ramp stands for the face. Without a complete canvas the faces fall back to
// yellow in front and magenta behind.
FaceColors currentFaceColors() {
    const WindowBitmap* canvas = appState.canvas;
    if (canvas == nullptr || !canvas->isComplete()) return FaceColors{rgb(255, 255, 0), rgb(255, 0, 255)};
    return FaceColors{canvas->frontRamp[255], canvas->backRamp[255]};
}

// At 10 mm per unit the thinnest wall is 0.12 units, so a Width of 0.5 gets 0.12 instead of 0.05,
// while a Width of 2 gets 0.2. A scale that is not above 0 leaves the plain tenth.
double solidThickness(double asked, double scale) {
    if (asked > 0.0) return asked;
    const double tenth = curveParams.width / 10.0;
    const double thinnest = printableThicknessMm / scale;
    return scale > 0.0 && tenth < thinnest ? thinnest : tenth;
}

// A Width of 0.1 would print 1 mm wide at the usual 10, so the scale becomes 20. A zero, infinite
// or NaN Width keeps the usual scale, which avoids dividing by it.
double printableScale() {
    constexpr double usual = 10.0;
    const double width = std::fabs(curveParams.width);
    if (!(width > 0.0) || !std::isfinite(width) || width * usual >= printableWidthMm) return usual;
    return printableWidthMm / width;
}

std::vector<RibbonSample> laidFlat(const RibbonView& ribbon, double thickness) {
    std::vector<RibbonSample> flat;
    if (ribbon.samples == nullptr || ribbon.count < 1) return flat;
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(ribbon.count));
    for (int i = 0; i < ribbon.count; ++i) points.push_back(ribbon.samples[i].point);
    const PrincipalAxes axes = principalAxes(points);
    Mat3 turn;
    // With the axes as rows, the product gives a vector's components along each axis.
    for (int k = 0; k < 3; ++k) turn.row[k] = axes.axis[k];
    flat.reserve(points.size());
    double lowest = 0.0;
    for (int i = 0; i < ribbon.count; ++i) {
        const RibbonSample& s = ribbon.samples[i];
        RibbonSample t = s;
        t.point = turn * (s.point - axes.mean);
        t.edge = turn * (s.edge - axes.mean);
        // A direction is turned but not shifted by the mean.
        t.binormal = turn * s.binormal;
        // The solid's faces lie half the thickness either side along the
        // unit binormal.
        const double size = length(t.binormal);
        // Only the vertical part of the half thickness lowers the solid: thickness 0.2 with a unit
        // binormal whose z is 0.6 reaches 0.06 down. A zero binormal adds nothing and avoids a
        // division by zero.
        const double reach = size > 0.0 ? 0.5 * thickness * std::fabs(t.binormal.z) / size : 0.0;
        const double low = std::min(t.point.z, t.edge.z) - reach;
        if (i == 0 || low < lowest) lowest = low;
        flat.push_back(t);
    }
    for (RibbonSample& t : flat) {
        t.point.z -= lowest;
        t.edge.z -= lowest;
    }
    return flat;
}

// A dot counts as an extension only after the last slash and not as the first character there:
// "a.b/curve" gives "a.b/curve.mtl", and "out/.curve" gives "out/.curve.mtl".
std::string materialPathFor(const std::string& objPath) {
    const std::size_t slash = objPath.rfind('/');
    const std::size_t dot = objPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? objPath.substr(0, dot) : objPath) + ".mtl";
}

namespace {

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ExportOutcome failed(const std::string& message) { return ExportOutcome{ExportOutcome::Result::Failed, message}; }

}  // namespace

ExportOutcome exportMesh(const std::string& path, const MeshSettings& settings, const WriteFault& fault) {
    RibbonView ribbon = currentRibbon();
    if (ribbon.count < 2) return failed("cannot export the mesh: the ribbon has no rungs (fewer than 2 samples)");
    // A coordinate that is not finite is no shape a program could read.
    if (settings.format == MeshFormat::ObjWithMaterials) {
        if (const std::string problem = objCoordinateProblem(ribbon); !problem.empty()) {
            return failed("cannot export the mesh: " + problem);
        }
    }
    // Declared outside the branch because ribbon.samples points into it until the file is written.
    std::vector<RibbonSample> flat;
    if (settings.layFlat) {
        // The STL case below computes the same thickness again; the two must agree, or the solid
        // would not rest on z = 0.
        flat = laidFlat(ribbon, settings.format == MeshFormat::SolidStl
                                    ? solidThickness(settings.thickness, settings.scale)
                                    : 0.0);
        Vec3 sum;
        for (const RibbonSample& s : flat) sum = sum + s.point;
        ribbon.samples = flat.data();
        // The lift moved the points, so the viewer's centre no longer fits. At least two samples
        // are certain here, so the division is sound.
        ribbon.mean = (1.0 / static_cast<double>(flat.size())) * sum;
    }
    switch (settings.format) {
        case MeshFormat::ObjWithMaterials: {
            const std::string mtl = materialPathFor(path);
            // Happens when the chosen path already ends in .mtl; the two outputs would overwrite
            // each other.
            if (mtl == path) return failed("cannot export the mesh: " + path + " would be its own material file");
            // The two files are one output: both are in place, or neither
            // is touched.
            FileBatch together;
            const FaceColors colors = currentFaceColors();
            ExportOutcome outcome = writeExport(
                mtl, "materials", [&](std::FILE* out, std::string&, bool&) { return writeRibbonMtl(out, colors); },
                fault, &together);
            if (!outcome.written()) return outcome;
            // The OBJ names its material file without a directory, so the pair can be moved
            // together.
            const std::string library = baseName(mtl);
            outcome = writeExport(
                path, "mesh",
                [&](std::FILE* out, std::string&, bool&) { return writeRibbonObjWithMaterials(out, ribbon, library); },
                fault, &together);
            if (!outcome.written()) return outcome;
            const WriteOutcome committed = together.commit(fault);
            if (!committed.ok) return failed("could not write the mesh to " + path + ": " + committed.reason);
            return outcome;
        }
        case MeshFormat::SolidStl: {
            const double thickness = solidThickness(settings.thickness, settings.scale);
            // Written as a negated comparison so that NaN is refused too, for instance from a NaN
            // Width.
            if (!(thickness > 0.0) || !std::isfinite(thickness)) {
                return failed("cannot export the mesh: the thickness must be above 0");
            }
            if (!(settings.scale > 0.0) || !std::isfinite(settings.scale)) {
                return failed("cannot export the mesh: the scale must be above 0 millimetres per unit");
            }
            if (const std::string problem = stlCoordinateProblem(ribbon, thickness, settings.scale);
                !problem.empty()) {
                return failed("cannot export the mesh: " + problem);
            }
            return writeExport(
                path, "solid",
                [&](std::FILE* out, std::string&, bool&) {
                    return writeSolidRibbonStl(out, ribbon, thickness, settings.scale);
                },
                fault);
        }
        case MeshFormat::Glb: {
            if (const std::string problem = glbCoordinateProblem(ribbon); !problem.empty()) {
                return failed("cannot export the mesh: " + problem);
            }
            const FaceColors colors = currentFaceColors();
            return writeExport(
                path, "mesh",
                [&](std::FILE* out, std::string& why, bool&) { return writeRibbonGlb(out, ribbon, colors, why); },
                fault);
        }
    }
    return failed("cannot export the mesh: unknown format");
}

}  // namespace vx
