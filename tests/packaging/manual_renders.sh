#!/bin/sh
# manual_renders.sh PAGE [--options PROGRAM] [--menu MENU_SOURCE]: the manual
# page renders without a single warning and has its NAME, SYNOPSIS and
# DESCRIPTION; with --options, every option PROGRAM's --help names is in the
# page; with --menu, every item of the menu resource in MENU_SOURCE is, by
# its text without the mnemonic's & and the shortcut after the tab.
page=$1
shift
program=
menu=
while [ $# -gt 0 ]; do
    case $1 in
        --options) program=$2; shift 2 ;;
        --menu) menu=$2; shift 2 ;;
        *) echo "manual_renders.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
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
if [ -n "$menu" ]; then
    [ -f "$menu" ] || { echo "no menu source $menu" >&2; exit 1; }
    # The page as one line, unhyphenated, so that an item's text broken
    # across lines or spread by justification still reads as written.
    flat=$(MANWIDTH=200 LC_ALL=C.UTF-8 man --nh --nj -E UTF-8 -l "$page" 2>/dev/null | tr -s ' \n' '  ')
    # The items' lines: {depth, "text", id, checked}; separators have no text.
    items=$(sed -n 's/^ *{[0-9], "\([^"]*\)", .*/\1/p' "$menu" |
        sed 's/\\b//; s/\\t.*//; s/&//g' | grep -v '^$' | sort -u)
    count=$(printf '%s\n' "$items" | grep -c .)
    if [ "$count" -lt 10 ]; then
        echo "$menu: only $count menu items were read; has the resource's layout changed?" >&2
        status=1
    fi
    printf '%s\n' "$items" | {
        missing=0
        while IFS= read -r item; do
            case $flat in
                *"$item"*) ;;
                *) echo "$page: the menu item \"$item\" is missing" >&2; missing=1 ;;
            esac
        done
        exit $missing
    } || status=1
fi
exit $status
