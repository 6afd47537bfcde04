#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a string of bytes as a curve file and opens it in a fresh program on
// the headless display (a small window and screen, so that even the largest
// ribbon draws in milliseconds). The curve file fuzz target and the
// robustness tests share it.
//
// Checked:
//   - reading never fails but with a field and a reason;
//   - for one input in eight (by its length), the bytes read from a file
//     read as the text does, and a FIFO fed them is refused as not a
//     regular file, without waiting;
//   - a file that is refused changes nothing: the curve, the Random and
//     Custom families' state, the view, the marks, the ribbon and the picture
//     are what they were;
//   - a file that is opened leaves Number of Steps between 10 and 32767, the
//     ribbon built with Number of Steps samples, no rebuild or redraw pending, an orientation orthonormal to 1e-9, a lens
//     the Lens commands reach, and the drawing layer's objects the canvas's own;
//   - the opened state, saved, reads back, and opened in a second fresh
//     program gives the same ribbon and the same picture, to the bit, and
//     saves again as the same text.
namespace vx::fuzz {

struct CurveFileReport {
    std::string broken;  // the first invariant that failed; empty if none
    bool read = false;   // the document was read
    bool opened = false; // and the program showed it
    std::string refusal; // why not, when it was not
};

CurveFileReport driveCurveFile(const std::uint8_t* data, std::size_t size);

}  // namespace vx::fuzz
