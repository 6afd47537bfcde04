#!/usr/bin/env bash
# Measures the real program on a virtual display: the share of a core it
# uses over 10 s while tumbling the start ribbon (125 steps) and a 910-step
# ribbon, and with Tumble off; the frames a second from the frame log; and
# screenshots of each state. The tests pace the loop through an injected
# clock and leave these real-time figures to this script: about the
# display's refresh rate in frames a second while tumbling, and next to no
# share of a core with Tumble off, when the loop waits for input.
# Not part of ./test: it needs xvfb, openbox (for the title bar in the
# pictures), xdotool and imagemagick.
#   tests/qt/measure_on_xvfb.sh [build dir] [output dir]
# Runs itself under xvfb-run with a 1920x1080 screen.
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-/tmp/volutrix-measure}")
if [ -z "${VX_MEASURE_INSIDE:-}" ]; then
    VX_MEASURE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$out"
fi
rm -rf "$out"; mkdir -p "$out"
openbox >/dev/null 2>&1 & wm=$!
sleep 1
QT_LOGGING_RULES="volutrix.frames.debug=true" QT_MESSAGE_PATTERN='%{time hh:mm:ss.zzz} %{message}' \
    "$build/app/volutrix" 2>"$out/frames.log" & program=$!
sleep 3
import -window root "$out/start.png"
win=$(xdotool search --name "Volutrix, Ver" | head -1)
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool windowfocus --sync "$win"
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
measure() {
    local a b t0 t1 from to
    a=$(ticks); t0=$(date +%s.%N); from=$(date +%T.%N | cut -c1-12)
    sleep 10
    b=$(ticks); t1=$(date +%s.%N); to=$(date +%T.%N | cut -c1-12)
    python3 - "$1" "$a" "$b" "$t0" "$t1" "$from" "$to" "$hz" "$out/frames.log" <<'PY'
import re, sys
name, a, b, t0, t1, start, end, hz, log = sys.argv[1:]
a, b, t0, t1, hz = int(a), int(b), float(t0), float(t1), int(hz)
cpu = 100.0 * (b - a) / hz / (t1 - t0)
def sec(t):
    h, m, s = t.split(':'); return int(h) * 3600 + int(m) * 60 + float(s)
lo, hi = sec(start), sec(end)
frames = seconds = 0
for line in open(log):
    m = re.match(r'(\S+) (\d+) presents, \d+ surface updates in ([\d.]+) s', line)
    if m and sec(m.group(1)) - float(m.group(3)) >= lo - 0.001 and sec(m.group(1)) <= hi + 0.001:
        frames += int(m.group(2)); seconds += float(m.group(3))
fps = ' %.2f frames a second' % (frames / seconds) if seconds else ' no frames'
print('%s: %.2f %% of a core (%d ticks in %.3f s),%s' % (name, cpu, b - a, t1 - t0, fps))
PY
}
measure "tumbling, 125 steps" | tee -a "$out/figures"
xdotool type --delay 60 "NnnnNNNNNnNNN"   # 125 -> 910 steps
sleep 3
import -window root "$out/tumbling-910.png"
measure "tumbling, 910 steps" | tee -a "$out/figures"
xdotool key space
sleep 2
measure "Tumble off" | tee -a "$out/figures"
import -window root "$out/still.png"
xdotool key alt+F4
wait "$program" && echo "exit status 0" | tee -a "$out/figures"
kill "$wm" 2>/dev/null || true
