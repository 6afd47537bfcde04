/*
 * Works out a module's path, loads it with dlopen and looks up one symbol in it; either step
 * failing gives nullptr and fills error.
 */
#include "io/program_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace vx {

namespace {

std::string modulePath(const char* variable, const char* fromProgram) {
    // A variable set to an empty string counts as unset.
    const char* named = std::getenv(variable);
    if (named != nullptr && named[0] != '\0') return named;
    char program[4096];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return fromProgram;
    // readlink adds no terminating null, so the length it returns bounds the string.
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash + 1);
    return path + fromProgram;
}

}  // namespace

void* programModuleEntry(const char* variable, const char* fromProgram, const char* entry, const char* what,
                         const char* kind, std::string& error) {
    const std::string path = modulePath(variable, fromProgram);
    // RTLD_NODELETE keeps the code mapped, so the returned address stays valid; RTLD_NOW makes
    // unresolved functions fail here, not at a later call.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        const char* why = ::dlerror();
        error = std::string(what) + " could not be loaded: " + std::string(why != nullptr ? why : path);
        return nullptr;
    }
    void* found = ::dlsym(module, entry);
    if (found == nullptr) {
        error = std::string(what) + " could not be loaded: " + path + " is not this program's " + kind;
        return nullptr;
    }
    return found;
}

}  // namespace vx
