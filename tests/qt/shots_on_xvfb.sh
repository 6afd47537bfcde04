#!/usr/bin/env bash
# Screenshots of the real window on a virtual display: a gallery curve
# fitted, and the Custom Curve panel beside the picture during a slider
# drag. Not part of ./test: it needs xvfb.
#   tests/qt/shots_on_xvfb.sh [build dir] [curve file] [out folder] [WxH]
set -euo pipefail
build=$(realpath "${1:-build}")
curve=$(realpath "${2:-resources/curves/08-trefoil.volutrix}")
out=$(realpath "${3:-.}")
screen=${4:-1600x900}
cmake --build "$build" --target window_shots >/dev/null
exec xvfb-run -a -s "-screen 0 ${screen}x24" env QT_QPA_PLATFORM=xcb \
    "$build/tests/qt/window_shots" "$curve" "$out/fitted.png" "$out/panel-slider-drag.png"
