#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the whole program on the headless display from a string of bytes read
// as the user's input, and checks after every event what must always hold.
// The fuzz target and the robustness tests share it, so every input the
// fuzzer ever found can be replayed as an ordinary test.
//
// The bytes: two header bytes, then events.
//   header 0: bits 0-2 the screen, bits 3-5 the client size, bits 6-7 the density
//   header 1: bits 0-2 an allocation that fails from the start (1..5, one per
//             site; 0, 6, 7 none), bits 3-7 the calendar time for the Random family
//   each event: one byte, its high nibble the kind and its low nibble a small
//   argument, followed by the kind's own bytes (see eventKinds in the source).
// A menu command's byte is the index of a command in the menu's own order,
// read from the menu resource (menuCommands in tools/command_names.h), so a
// command added to the menu is chosen too; a byte past them is followed by
// a 16-bit identifier, any at all. Custom Curve... or Set Values..., chosen
// either way, is answered as its dialog would be: the bytes after it are
// what is typed into the fields (see typeCustomCurve and typeExactValues).
// Missing bytes read as 0. At the end of the input the program is closed
// through its File Exit command and the real message loop.
//
// Checked after every event:
//   - the viewer's orientation is orthonormal to 1e-9 whenever it is finite;
//   - Number of Steps is at least 10 (it is a 16-bit value: at most 32767);
//   - once built and with no rebuild pending, the ribbon holds Number of
//     Steps samples;
//   - the window's pixels are exactly its client area (or none, when their
//     memory was refused), so no drawing can land outside it, and the
//     sanitizer catches any write past them; after a frame the window shows
//     the canvas's picture (a grid of samples compared);
//   - the live device contexts and drawing objects are the canvas's own (none
//     once it is gone), no window context is out, no misuse was reported;
//   - a custom curve or typed values are applied whole, or refused with a
//     reason (an expression's position within its text) and change nothing;
//     an applied curve is finite at every sample; Cancel puts it all back;
//   - a "Memory Problems!" box is followed by the Quit at the very next poll,
//     status 0, and the window's pixels are those it had at the report.
// At the end: status 0, no canvas, no context or object left.
namespace vx::fuzz {

// What one input may cost: a few milliseconds as a rule, a quarter of a
// second at the very worst under the sanitizers (one frame of 32767 steps on
// the smallest screen). Work is counted in pixels, at the worst each event
// can cost: a resize or a paint its client area, an idle cycle every rung
// filling the whole canvas, plus each rung's own overhead (projection, sort,
// selections), which costs about as much as 8192 pixels. An event that would
// pass the budget is left out.
inline constexpr int maxEvents = 400;
inline constexpr int maxIdleCycles = 48;
inline constexpr double maxWorkPixels = 5.0e8;
inline constexpr double rungOverheadPixels = 8192.0;

struct DriveReport {
    std::string broken;       // the first invariant that failed, with the event; empty if none
    int events = 0;           // events applied
    int idleCycles = 0;       // idle cycles run by events
    int builds = 0;           // ribbon builds that completed
    int skippedEvents = 0;    // events left out by the cost limits
    int curvesApplied = 0;    // custom curves and typed values the dialogs' actions took
    int curvesRefused = 0;    // and those they refused
    bool failureReported = false;  // a "Memory Problems!" box ended the program
    bool endedByInput = false;     // the input itself closed the program (Exit, Close, a failure)
    int exitCode = -1;             // the wParam of the Quit that ended the loop
};

DriveReport driveProgram(const std::uint8_t* data, std::size_t size);

}  // namespace vx::fuzz
