#pragma once

#include <functional>
#include <string>

#include "io/whole_file_writer.h"

namespace vx {

// What became of an export: written, cancelled (no file), or failed with a
// message naming what and where (no file either; one already there is left
// as it was).
struct ExportOutcome {
    enum class Result { Written, Cancelled, Failed };
    Result result = Result::Failed;
    std::string message;

    bool written() const { return result == Result::Written; }
};

// Told how much of a long export is done; answers false to cancel it.
using ExportProgress = std::function<bool(int done, int total)>;

// Writes `path` whole through the one writer; `content` may leave its own
// reason in `why` (an encoder's), which is preferred to the file system's.
// `what` names the output in the message ("picture", "animation", ...).
// Given a batch, the file is added to it and is in place only once the
// batch is committed with the others.
ExportOutcome writeExport(const std::string& path, const char* what,
                          const std::function<bool(std::FILE*, std::string& why, bool& cancelled)>& content,
                          const WriteFault& fault, FileBatch* batch = nullptr);

}  // namespace vx
