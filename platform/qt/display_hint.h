#pragma once

#include <filesystem>
#include <string>

// What the window says when there is no display to open it on: the ways
// to run it all the same, written as the user would type them here. An
// installed program is named by its name; one run from a build tree (a
// clone) by its path there, relative to the working folder when it lies
// below it.
namespace vx {

std::string noDisplayHint(const std::filesystem::path& executable, const std::filesystem::path& workingFolder);

// The running program's own file, or `fallback` (argv[0]) where the system
// does not say.
std::filesystem::path runningExecutable(const char* fallback);

}  // namespace vx
