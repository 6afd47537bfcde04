#pragma once

#include <string>

namespace vx {

// A module the program opens when it first needs it, and keeps open for the
// rest of the run: at the place the environment variable `variable` names
// when it is set (the tests, and a module kept elsewhere), else at
// `fromProgram` beside the program's own file, as installed and as built
// alike. Answers the module's entry `entry`; nullptr when it cannot be
// opened, or has no such entry, with the reason in `error` as "`what` could
// not be loaded: ..." (what: "the plot", say; kind: "plot").
void* programModuleEntry(const char* variable, const char* fromProgram, const char* entry, const char* what,
                         const char* kind, std::string& error);

}  // namespace vx
