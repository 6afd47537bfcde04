#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// volutrix-render run as a program, for tools_tests, which knows where the
// tool is (VOLUTRIX_RENDER_PATH).
namespace vx::test {

// The tool's exit status and what it wrote to its standard output and error.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file of this test process under the temporary directory.
inline std::string scratch(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/vx_tools_test_" + std::to_string(::getpid()) + "_" + name;
}

// Runs the tool with `arguments`, words of a shell command line.
inline ToolRun runTool(const std::string& arguments) {
    const std::string outFile = scratch("stdout");
    const std::string errFile = scratch("stderr");
    const std::string command =
        std::string("'") + VOLUTRIX_RENDER_PATH + "' " + arguments + " >'" + outFile + "' 2>'" + errFile + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    return run;
}

}  // namespace vx::test
