#include "tools/progress_bar.h"

#include <unistd.h>

namespace vx {

ProgressBar::ProgressBar(std::FILE* terminal, std::string label)
    : out_(terminal),
      label_(std::move(label)),
      terminal_(terminal != nullptr && ::isatty(::fileno(terminal)) == 1),
      start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    if (shown_) std::fputc('\n', out_);
}

bool ProgressBar::update(int done, int total) {
    if (!terminal_ || total <= 0) return true;
    if (!shown_ && std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return true;
    shown_ = true;
    constexpr int cells = 30;
    const int filled = static_cast<int>(static_cast<long long>(cells) * done / total);
    char bar[cells + 1];
    for (int k = 0; k < cells; ++k) bar[k] = k < filled ? '#' : '.';
    bar[cells] = '\0';
    std::fprintf(out_, "\r%s [%s] %d/%d", label_.c_str(), bar, done, total);
    std::fflush(out_);
    return true;
}

}  // namespace vx
