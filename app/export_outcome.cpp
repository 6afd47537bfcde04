/*
 * Writes one export, alone or into a batch, and sorts the result into written, cancelled or failed
 * with a message.
 */
#include "app/export_outcome.h"

namespace vx {

ExportOutcome writeExport(const std::string& path, const char* what,
                          const std::function<bool(std::FILE*, std::string& why, bool& cancelled)>& content,
                          const WriteFault& fault, FileBatch* batch) {
    std::string why;
    bool cancelled = false;
    // A cancelled export counts as failed content even if `content` returned true, so the writer
    // does not report it as ok; the flag then tells it apart from a real failure.
    const ContentWriter write = [&](std::FILE* out) { return content(out, why, cancelled) && !cancelled; };
    const WriteOutcome outcome = batch != nullptr ? batch->add(path, write, fault) : writeFileWhole(path, write, fault);
    if (outcome.ok) return ExportOutcome{ExportOutcome::Result::Written, {}};
    if (cancelled) return ExportOutcome{ExportOutcome::Result::Cancelled, {}};
    return ExportOutcome{ExportOutcome::Result::Failed,
                         "could not write the " + std::string(what) + " to " + path + ": " +
                             (why.empty() ? outcome.reason : why)};
}

}  // namespace vx
