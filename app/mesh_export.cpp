#include "app/mesh_export.h"

#include <cmath>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "io/ribbon_glb.h"
#include "io/solid_ribbon_stl.h"
#include "app/window_bitmap.h"

namespace vx {

RibbonView currentRibbon() {
    RibbonView ribbon;
    if (shellRibbon.empty()) return ribbon;
    ribbon.samples = shellRibbon.samples();
    ribbon.count = shellRibbon.count();
    ribbon.mean = theViewer.center;
    ribbon.radius = theViewer.size;
    return ribbon;
}

FaceColors currentFaceColors() {
    const WindowBitmap* canvas = appState.canvas;
    if (canvas == nullptr || !canvas->isComplete()) return FaceColors{rgb(255, 255, 0), rgb(255, 0, 255)};
    return FaceColors{canvas->frontRamp[255], canvas->backRamp[255]};
}

double solidThickness(double asked) { return asked > 0.0 ? asked : curveParams.width / 10.0; }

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
    const RibbonView ribbon = currentRibbon();
    if (ribbon.count < 2) return failed("cannot export the mesh: the ribbon has no rungs (fewer than 2 samples)");
    // A coordinate that is not finite is no shape a program could read.
    if (settings.format == MeshFormat::ObjWithMaterials) {
        if (const std::string problem = objCoordinateProblem(ribbon); !problem.empty()) {
            return failed("cannot export the mesh: " + problem);
        }
    }
    switch (settings.format) {
        case MeshFormat::ObjWithMaterials: {
            const std::string mtl = materialPathFor(path);
            if (mtl == path) return failed("cannot export the mesh: " + path + " would be its own material file");
            // The two files are one output: both are in place, or neither
            // is touched.
            FileBatch together;
            const FaceColors colors = currentFaceColors();
            ExportOutcome outcome = writeExport(
                mtl, "materials", [&](std::FILE* out, std::string&, bool&) { return writeRibbonMtl(out, colors); },
                fault, &together);
            if (!outcome.written()) return outcome;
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
            const double thickness = solidThickness(settings.thickness);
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
