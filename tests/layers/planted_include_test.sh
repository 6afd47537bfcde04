#!/usr/bin/env bash
# The layer check on small trees: each planted include against a layer fails
# it, naming the file; includes that follow the layers pass.
set -uo pipefail
check=${1:?path to check_layers.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# plant EXPECT FILE INCLUDE: a tree of one file; EXPECT is pass or fail.
plant() {
    local expect=$1 file=$2 include=$3
    local tree="$scratch/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\n%s\n' "$include" >"$tree/$file"
    local out rc
    out=$("$check" "$tree" 2>&1)
    rc=$?
    if [ "$expect" = fail ]; then
        if [ $rc = 0 ] || [[ $out != *"$file:3:"* ]]; then
            echo "not caught: $include in $file"; echo "$out"; failures=$((failures + 1))
        fi
    elif [ $rc != 0 ]; then
        echo "refused wrongly: $include in $file"; echo "$out"; failures=$((failures + 1))
    fi
}

plant fail curve/planted.h '#include "app/app_state.h"'
plant fail curve/planted.cpp '  #  include "app/curve_state.h"'
plant fail render/planted.h '#include "platform/window/window_services.h"'
plant fail geometry/planted.h '#include "io/curve_file.h"'
plant fail viewer/planted.h '#include "ui/custom_curve_dialog.h"'
plant fail render/planted.h '#include "tools/render_options.h"'
plant fail curve/planted.h '#include "platform/qt/qt_backend.h"'
plant fail viewer/planted.h '#include "platform/web/page.h"'
plant fail io/planted.h '#include "app/app_state.h"'
plant fail platform/web/planted.cpp '#include "app/entry_point.h"'
plant fail app/planted.cpp '#include <QWidget>'
plant fail curve/planted.cpp '#include <emscripten/emscripten.h>'
plant pass curve/planted.h '#include "platform/types.h"'
plant pass render/planted.h '#include "platform/gdi/pixel_surface.h"'
plant pass io/planted.h '#include "curve/ribbon.h"'
plant pass app/planted.h '#include "render/draw_ribbon.h"'
plant pass ui/planted.cpp '#include <QWidget>'
plant pass platform/web/planted.cpp '#include <emscripten/emscripten.h>'
plant pass curve/planted.h '// #include "app/app_state.h" is what the core never does'

[ $failures = 0 ] && echo "every planted include was judged right"
exit $failures
