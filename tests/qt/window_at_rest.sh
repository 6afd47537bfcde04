#!/usr/bin/env bash
# The window at rest on a 1920x1080 virtual display: how long it takes from
# the start to the first frame on the screen, what it holds in memory once it
# has tumbled for a while, and which libraries it maps. It fails when one of
# them is a video codec library or Qt Charts: those belong to the encoder
# module, which only a video export opens, and to the plot module, which
# only a plot shown opens.
#   tests/qt/window_at_rest.sh PROGRAM [RUNS]
# Prints, one per line: window_first_frame_ms (the median of RUNS starts),
# window_rest_rss_mb, window_rest_libraries, and the five libraries that
# hold the most of it.
set -euo pipefail
program=$(realpath "$1")
runs=${2:-5}
command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is not installed (Debian package xvfb)"; exit 77; }
scratch=$(mktemp -d)
# A display of its own, on the first free number (told by the server itself,
# so that displays started beside it do not take the same one).
Xvfb -displayfd 4 -nolisten tcp -screen 0 1920x1080x24 4>"$scratch/display" 2>"$scratch/xvfb.log" & server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$server" 2>/dev/null || { echo "skipped: Xvfb could not start: $(tail -n 3 "$scratch/xvfb.log")"; exit 77; }
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "skipped: Xvfb did not start within 10 s"; exit 77; }
export DISPLAY=":$(cat "$scratch/display")"
export QT_LOGGING_RULES="volutrix.frames.debug=true"
codecs='/lib(avcodec|avformat|avutil|swscale|swresample|x264|x265|vpx|dav1d|aom)[.-]'
charts='/libQt6Charts[.-]|/volutrix-plot\.so$'

# start N: starts the program, waits for its first frame on the screen and
# appends the milliseconds it took to times; the program is left running as
# $pid, its log read on by a reader of its own so that it never waits to write.
start() {
    local fifo="$scratch/log$1" began line now
    mkfifo "$fifo"
    began=$(date +%s%N)
    "$program" 2>"$fifo" >/dev/null & pid=$!
    exec 3<"$fifo"
    while IFS= read -r line <&3; do
        case $line in *"first frame on the screen"*) break ;; esac
    done
    now=$(date +%s%N)
    cat <&3 >/dev/null & reader=$!
    times+=($(((now - began) / 1000000)))
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exec 3<&-
    wait "$reader" 2>/dev/null || true
}

times=()
for run in $(seq "$runs"); do
    start "$run"
    if [ "$run" -lt "$runs" ]; then stop; fi
done
# The last one tumbles on: its memory once the first frames are long past.
sleep 3
kill -0 "$pid" 2>/dev/null || { echo "the window ended by itself"; exit 1; }
rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
libraries=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$pid/maps" | sort -u)
mapped_codecs=$(grep -E "$codecs" <<<"$libraries" || true)
mapped_charts=$(grep -E "$charts" <<<"$libraries" || true)
top=$(awk '/^[0-9a-f]+-[0-9a-f]+ / {name = NF >= 6 ? $6 : "[anonymous]"}
           /^Rss:/ {rss[name] += $2}
           END {for (n in rss) printf "%d %s\n", rss[n], n}' "/proc/$pid/smaps" | sort -rn | head -5)
stop

median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
echo "window_first_frame_ms median $median (of ${times[*]})"
echo "window_rest_rss_mb 1920x1080 $rss"
echo "window_rest_libraries 1920x1080 $(wc -l <<<"$libraries")"
while read -r kb name; do echo "    ${kb} kB ${name}"; done <<<"$top"
status=0
if [ -n "$mapped_codecs" ]; then
    echo "FAIL: the window at rest maps the video codec libraries" $mapped_codecs
    status=1
fi
if [ -n "$mapped_charts" ]; then
    echo "FAIL: the window at rest maps the plot's libraries" $mapped_charts
    status=1
fi
exit $status
