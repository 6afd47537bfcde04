/*
 * Asks in a modal dialog for the format, thickness, scale, lay and file of a mesh, then hands them
 * to exportMesh. The boxes get their defaults and their connections first, then go through
 * recallDialogFields, and are read into MeshSettings once Save has closed the dialog. Cancel
 * returns before anything is remembered or written. A missing name and a failed export both end in
 * reportExportFailure over the main window; a success shows nothing.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include <memory>

#include "app/mesh_export.h"
#include "ui/dialog_memory.h"
#include "ui/export_dialogs.h"
#include "ui/export_fields.h"
#include "ui/window_commands.h"

namespace vx {

namespace {

// The extension given to a name typed without one. The last return is reached by a value that is
// none of the cases, so a format added to MeshFormat needs a case here as well as a row in the
// box.
const char* extensionOf(MeshFormat format) {
    switch (format) {
        case MeshFormat::ObjWithMaterials: return ".obj";
        case MeshFormat::SolidStl: return ".stl";
        case MeshFormat::Glb: return ".glb";
    }
    return "";
}

}  // namespace

void exportMeshFromWindow(WindowHandle window) {
    QWidget* parent = dialogParent(window);
    QDialog dialog(parent);
    dialog.setObjectName("exportMeshDialog");
    dialog.setWindowTitle("Export Mesh");
    auto* format = new QComboBox(&dialog);
    format->setObjectName("format");
    // Each row carries its MeshFormat as data, and the data is what is read back, so the choice
    // depends neither on the label nor on the row's place.
    format->addItem("Wavefront OBJ with its materials (.obj, .mtl)", static_cast<int>(MeshFormat::ObjWithMaterials));
    format->addItem("Solid for 3D printing, binary STL (.stl)", static_cast<int>(MeshFormat::SolidStl));
    format->addItem("Binary glTF (.glb)", static_cast<int>(MeshFormat::Glb));
    auto* thickness = new QDoubleSpinBox(&dialog);
    thickness->setObjectName("thickness");
    thickness->setDecimals(4);
    // The decimals are set before the range because the box rounds its limits to them: at Qt's
    // default of two, 0.0001 would become 0.
    thickness->setRange(0.0001, 1000.0);
    thickness->setSuffix(" units");
    thickness->setToolTip("Along the binormal; a tenth of the Width, and at least 1.2 mm, unless changed");
    auto* scale = new QDoubleSpinBox(&dialog);
    scale->setObjectName("scale");
    scale->setDecimals(3);
    scale->setRange(0.001, 100000.0);
    // Printable as offered: the band at least 2 mm wide, its wall at least
    // 1.2 mm thick at the scale; the thickness follows the scale until it
    // is typed.
    scale->setValue(printableScale());
    scale->setSuffix(" mm per unit");
    // Worked out from the box's value, not from printableScale() again, so that it fits the scale
    // as rounded to three decimals.
    thickness->setValue(solidThickness(0.0, scale->value()));
    // Both handlers hold the flag by value through the pointer. A plain local bool, declared after
    // the dialog, would be gone before the dialog and its connections are.
    auto thicknessTyped = std::make_shared<bool>(false);
    QObject::connect(thickness, &QDoubleSpinBox::valueChanged, &dialog, [thicknessTyped, thickness] {
        // valueChanged also comes when code sets the value. The focus tells the two apart: a new
        // thickness set by the scale's handler, while the user is in the scale box, does not count
        // as typed.
        if (thickness->hasFocus()) *thicknessTyped = true;
    });
    QObject::connect(scale, &QDoubleSpinBox::valueChanged, &dialog, [thicknessTyped, thickness](double mm) {
        if (!*thicknessTyped) thickness->setValue(solidThickness(0.0, mm));
    });
    auto* layFlat = new QCheckBox("&Lay Flat", &dialog);
    layFlat->setObjectName("layFlat");
    layFlat->setToolTip("Onto the curve's largest principal plane, the XY plane (a plane curve lies in it), "
                        "resting on z = 0");
    auto* file = new OutputFileField("Export Mesh", "Meshes (*.obj *.stl *.glb)", &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow("F&ormat:", format);
    form->addRow("&Thickness:", thickness);
    form->addRow("S&cale:", scale);
    form->addRow("", layFlat);
    form->addRow("&File:", file);
    form->addRow(buttons);
    const auto follow = [format, thickness, scale] {
        // Thickness and scale can be edited for the STL alone. A disabled box keeps its value,
        // which still goes into the settings.
        const bool solid = static_cast<MeshFormat>(format->currentData().toInt()) == MeshFormat::SolidStl;
        thickness->setEnabled(solid);
        scale->setEnabled(solid);
    };
    QObject::connect(format, &QComboBox::currentIndexChanged, &dialog, follow);
    // The first row became current before the connection was made, so no signal has set the boxes'
    // state yet.
    follow();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Comes after the connections, so that any field it changes runs the same handlers as a change
    // by the user.
    recallDialogFields(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    rememberDialogFields(dialog);

    MeshSettings settings;
    settings.format = static_cast<MeshFormat>(format->currentData().toInt());
    settings.thickness = thickness->value();
    settings.scale = scale->value();
    settings.layFlat = layFlat->isChecked();
    // The extension follows the format box: "ribbon" with Binary glTF chosen becomes "ribbon.glb".
    const std::string path = file->pathWith(extensionOf(settings.format));
    if (path.empty()) {
        reportExportFailure(parent, "cannot export the mesh: no file name was given");
        return;
    }
    const ExportOutcome outcome = exportMesh(path, settings);
    if (!outcome.written()) reportExportFailure(parent, outcome.message);
}

}  // namespace vx
