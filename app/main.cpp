#include "platform/qt/qt_main.h"
#include "ui/ui_entry.h"

int main(int argc, char** argv) { return vx::runQtProgram(argc, argv, vx::uiProgramEntry); }
