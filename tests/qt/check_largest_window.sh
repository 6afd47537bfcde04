#!/usr/bin/env bash
# Checks the real program against sizes the machine cannot hold, on a
# virtual display with a window manager: it must survive a resize to
# 65535x65535, and to 32767x32767 under a 2.5 GB address-space limit, and
# after going back to 960x540 its resident size must be within 30 MB of
# where it started. Not part of ./test (it takes a minute and needs xvfb,
# openbox, xdotool and xwininfo); .ci/run runs it.
#   tests/qt/check_largest_window.sh [build dir]
set -euo pipefail
build=$(realpath "${1:-build}")
if [ -z "${VX_CHECK_INSIDE:-}" ]; then
    VX_CHECK_INSIDE=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build"
fi
openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 1
failed=0
rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$1/status"; }
client() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# run LABEL LIMIT SIZE: starts the program under `ulimit -v LIMIT`, resizes
# it to SIZE and back to 960x540, and reports what it did.
run() {
    local label=$1 limit=$2 size=$3 program win start during after back
    (ulimit -v "$limit"; exec "$build/app/volutrix") 2>"/tmp/vx_check_$$.err" & program=$!
    sleep 3
    win=$(xdotool search --sync --onlyvisible --pid "$program" --name "Volutrix" | head -1)
    xdotool windowsize "$win" 960 540; sleep 2
    start=$(rss "$program")
    xdotool windowsize "$win" ${size/x/ }; sleep 4
    if ! kill -0 "$program" 2>/dev/null; then
        echo "FAIL $label: the program ended at $size"; cat "/tmp/vx_check_$$.err"; failed=1; return
    fi
    after=$(client "$win")
    during=$(rss "$program")
    xdotool windowsize "$win" 960 540
    # The memory goes back once the smaller size has arrived and been drawn;
    # a slow machine takes longer, so look again for a while.
    for _ in $(seq 20); do
        sleep 1
        kill -0 "$program" 2>/dev/null || break
        back=$(rss "$program")
        [ $((back - start)) -le 30 ] && break
    done
    if ! kill -0 "$program" 2>/dev/null; then
        echo "FAIL $label: the program ended on the way back to 960x540"; cat "/tmp/vx_check_$$.err"; failed=1; return
    fi
    echo "$label: asked $size, got a ${after} window; resident ${start} MB before, ${during} MB at that size, ${back} MB after 960x540"
    sed 's/^/    stderr: /' "/tmp/vx_check_$$.err"
    if [ $((back - start)) -gt 30 ]; then echo "FAIL $label: kept $((back - start)) MB"; failed=1; fi
    kill "$program"; wait "$program" 2>/dev/null || true
}
run "no limit" unlimited 65535x65535
run "ulimit -v 2500000" 2500000 32767x32767
run "8000x8000 and back" unlimited 8000x8000
rm -f "/tmp/vx_check_$$.err"
exit $failed
