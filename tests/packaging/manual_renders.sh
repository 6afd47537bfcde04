#!/bin/sh
# manual_renders.sh PAGE [PROGRAM]: the manual page renders without a single
# warning and has its NAME, SYNOPSIS and DESCRIPTION; with PROGRAM, every
# option its --help names is in the page.
page=$1
program=$2
if ! command -v man >/dev/null 2>&1; then
    echo "skipped: man is not installed"
    exit 77
fi
[ -f "$page" ] || { echo "no manual page $page" >&2; exit 1; }
warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" >&2
    exit 1
fi
text=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -E UTF-8 -l "$page" 2>/dev/null)
status=0
for section in NAME SYNOPSIS DESCRIPTION; do
    printf '%s\n' "$text" | grep -q "^$section" || { echo "$page: no $section section" >&2; status=1; }
done
if [ -n "$program" ]; then
    for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        printf '%s\n' "$text" | grep -q -- "$option" || { echo "$page: $option is missing" >&2; status=1; }
    done
fi
exit $status
