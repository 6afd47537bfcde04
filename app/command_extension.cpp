/*
 * Keeps one process-wide pointer to the command extension, null until installed; the caller keeps
 * ownership of the object.
 */
#include "app/command_extension.h"

namespace vx {

namespace {
CommandExtension*& installedExtension() {
    static CommandExtension* extension = nullptr;
    return extension;
}
}  // namespace

void installCommandExtension(CommandExtension* extension) { installedExtension() = extension; }

CommandExtension* commandExtension() { return installedExtension(); }

}  // namespace vx
