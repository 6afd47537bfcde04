#pragma once

#include <QString>
#include <cstddef>

namespace vx {

// The program's text as Latin-1, as its resource's and its classic messages
// are, unless it is UTF-8 that is not plain ASCII (a recent file's name, a
// gallery curve's, a message naming κ(s)): ASCII reads the same either way.
QString programText(const char* text, std::size_t size);
QString programText(const char* text);

}  // namespace vx
