#!/usr/bin/env bash
# The frames a second while a slider of the Custom Curve dialog moves on a
# 32767-step custom curve (κ = a*sin(b*s), τ = c), on a virtual display and
# one core. Not part of ./test: it needs xvfb and util-linux's taskset.
#   tests/qt/measure_slider_on_xvfb.sh [build dir] [core] [--tumble]
# --tumble: the same length of ribbon tumbling, without the dialog.
set -euo pipefail
build=$(realpath "${1:-build}")
core=${2:-0}
cmake --build "$build" --target custom_slider_measure >/dev/null
# Only the program is bound to the core; the X server runs where it likes.
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    taskset -c "$core" env QT_QPA_PLATFORM=xcb "$build/tests/qt/custom_slider_measure" ${3:+"$3"}
