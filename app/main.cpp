#include "app/entry_point.h"
#include "platform/qt/qt_main.h"

int main(int argc, char** argv) { return vx::runQtProgram(argc, argv, vx::programEntry); }
