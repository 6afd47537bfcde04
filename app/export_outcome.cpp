/*
 * Turns a whole-file write into one of three outcomes, with a message for a failure.
 */
#include "app/export_outcome.h"

namespace vx {

ExportOutcome writeExport(const std::string& path, const char* what,
                          const std::function<bool(std::FILE*, std::string& why, bool& cancelled)>& content,
                          const WriteFault& fault) {
    std::string why;
    bool cancelled = false;
    // Cancelling makes the callback return false even if `content` returned true, so the file is
    // not completed. `cancelled` then tells that apart from a real failure.
    const WriteOutcome outcome = writeFileWhole(
        path, [&](std::FILE* out) { return content(out, why, cancelled) && !cancelled; }, fault);
    if (outcome.ok) return ExportOutcome{ExportOutcome::Result::Written, {}};
    if (cancelled) return ExportOutcome{ExportOutcome::Result::Cancelled, {}};
    return ExportOutcome{ExportOutcome::Result::Failed,
                         "could not write the " + std::string(what) + " to " + path + ": " +
                             (why.empty() ? outcome.reason : why)};
}

}  // namespace vx
