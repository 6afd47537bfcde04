#pragma once

// Marks a function that the page's script calls, so that the module keeps
// and exports it. Only this folder sees the toolchain's headers.
#include <emscripten/emscripten.h>

#define VX_PAGE_EXPORT EMSCRIPTEN_KEEPALIVE
