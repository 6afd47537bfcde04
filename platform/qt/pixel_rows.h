#pragma once

#include <QRgb>

#include "platform/types.h"

namespace vx {

// One row of a surface (0x00BBGGRR) in the order widgets are backed by
// (0xFFRRGGBB), so that painting it is a plain copy. The rows must not
// overlap.
void toDisplayOrder(const ColorRef* from, QRgb* to, int count);

}  // namespace vx
