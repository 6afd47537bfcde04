#pragma once

#include <string>

#include "io/curve_file.h"
#include "platform/window/window_services.h"

// Open and save: the program's curve and view to and from a curve file's
// record. Shared by the window, the headless tool and the tests.
namespace vx {

// The curve and the view the window shows now, with the curve's name and
// description (see CurveWords).
CurveFileRecord curveRecordOfProgram(WindowHandle window);

// A curve's name and description. A curve opened from a file or the gallery
// keeps the file's for as long as the program shows that curve: the same
// family (and, for the Random family, the same seed), or the Custom family
// with the same κ and τ, a, b and c. Turning it, the view's settings, the
// five numbers and choosing its family again leave them; choosing another
// family, a fresh Random curve or other expressions or parameters typed make
// a new curve, which has none until it is given some. Saving writes them.
struct CurveWords {
    std::string name;
    std::string description;
};

// The name and description of the curve shown now; empty when it has none.
CurveWords curveWordsOfProgram();
// Gives the curve shown now that name and description.
void setCurveWords(const CurveWords& words);
// The curve shown has none, as when the program starts.
void forgetCurveWords();

// Whether the program can show the record: the numbers in range, the view a
// rotation and a lens the program has, the Custom family's expressions
// compiling and giving finite values.
bool checkCurveRecord(const CurveFileRecord& record, CurveFileError& error);

// Checks the record, then makes it the program's curve and view, with its
// name and description, and draws it: the picture is the one that was
// saved. On refusal nothing changes.
bool applyCurveRecord(WindowHandle window, const CurveFileRecord& record, CurveFileError& error);

struct CurveFileOutcome {
    bool ok = false;
    std::string message;  // when !ok: the file, the field and the reason
};

// Reads the file and applies it.
CurveFileOutcome openCurveFile(WindowHandle window, const std::string& path);
// Writes the program's curve and view to the file, whole or not at all. A view that cannot be drawn (a curve whose
// size overflows gives no finite centre or distance) is saved without the
// parts that are not finite: opened again, the build fits them as it does
// for this curve now, so the file means the same state.
CurveFileOutcome saveCurveFile(WindowHandle window, const std::string& path, WriteFault fault = {});

// "The curve file PATH: the field F should be ..." in one line.
std::string curveFileMessage(const std::string& path, const CurveFileError& error);

}  // namespace vx
