#pragma once

class QMessageBox;

namespace vx {

// Widens a box whose text is one line so that the line shows whole, as far
// as the screen allows (Qt would wrap anything wider than about 500 pixels).
// The text itself is not touched.
void fitOneLineText(QMessageBox& box);

}  // namespace vx
