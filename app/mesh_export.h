#pragma once

#include <string>
#include <vector>

#include "app/export_outcome.h"
#include "io/ribbon_export.h"

namespace vx {

enum class MeshFormat {
    ObjWithMaterials,  // the OBJ, and beside it an MTL of the two faces
    SolidStl,          // the ribbon thickened into a printable solid
    Glb,               // binary glTF with the two faces as materials
};

struct MeshSettings {
    MeshFormat format = MeshFormat::ObjWithMaterials;
    double thickness = 0.0;  // world units along the binormal; 0: solidThickness's
    double scale = 10.0;     // millimetres per world unit, for the STL
    // The curve turned onto its largest principal plane, the XY plane (a
    // plane curve lies in it), centred on the z axis and resting on z = 0,
    // as a printer's bed wants it.
    bool layFlat = false;
};

// What a printer makes well: walls of at least 1.2 mm, bands at least 2 mm
// wide.
constexpr double printableThicknessMm = 1.2;
constexpr double printableWidthMm = 2.0;

// The last build's ribbon, with the viewer's centre and size as its mean and
// radius (the builder fitted them; they are only exact until the view moves).
RibbonView currentRibbon();

// The front and back colours the window draws the two faces with.
FaceColors currentFaceColors();

// The thickness a solid gets, in world units: `asked`, or when 0 a tenth of
// the Width but no thinner than printableThicknessMm at `scale` millimetres
// per unit.
double solidThickness(double asked, double scale);

// The scale a solid of the current curve is offered with: 10 millimetres per
// unit, or more where the Width would be narrower than printableWidthMm.
double printableScale();

// The samples of `ribbon` laid flat (MeshSettings::layFlat): turned by the
// principal axes of its points, axis[0] to x, axis[1] to y, axis[2] to z,
// about their mean, then lifted so that the lowest point of the solid that
// is `thickness` thick along the binormals (0 for a surface) is at z = 0.
std::vector<RibbonSample> laidFlat(const RibbonView& ribbon, double thickness);

// The MTL file beside an OBJ: its extension replaced by .mtl (added when it has none).
std::string materialPathFor(const std::string& objPath);

// Writes the last build's ribbon as the settings ask. The files are written
// whole or not at all, the OBJ and its MTL together: when either fails,
// neither is touched.
ExportOutcome exportMesh(const std::string& path, const MeshSettings& settings, const WriteFault& fault = {});

}  // namespace vx
