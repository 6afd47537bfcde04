#pragma once

#include <string>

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
    double thickness = 0.0;  // world units along the binormal; 0: a tenth of the Width
    double scale = 10.0;     // millimetres per world unit, for the STL
};

// The last build's ribbon, with the viewer's centre and size as its mean and
// radius (the builder fitted them; they are only exact until the view moves).
RibbonView currentRibbon();

// The front and back colours the window draws the two faces with.
FaceColors currentFaceColors();

// The thickness a solid gets: `asked`, or a tenth of the Width when 0.
double solidThickness(double asked);

// The MTL file beside an OBJ: its extension replaced by .mtl (added when it has none).
std::string materialPathFor(const std::string& objPath);

// Writes the last build's ribbon as the settings ask. The files are written
// whole or not at all, the OBJ and its MTL together: when either fails,
// neither is touched.
ExportOutcome exportMesh(const std::string& path, const MeshSettings& settings, const WriteFault& fault = {});

}  // namespace vx
