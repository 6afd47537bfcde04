#!/bin/sh
# Runs a test program in a locale that writes "0,3" for 0.3 (German's), made
# for the run from the system's locale sources, so no installed locale is
# needed. Exit status 77 (skipped) says why when it cannot be made.
set -u
folder=$(mktemp -d) || exit 77
trap 'rm -rf "$folder"' EXIT
if ! command -v localedef >/dev/null 2>&1; then
    echo "skipped: localedef is missing (Debian package locales)"
    exit 77
fi
if ! localedef -i de_DE -f UTF-8 "$folder/de_DE.UTF-8" >"$folder/log" 2>&1; then
    echo "skipped: the de_DE.UTF-8 locale could not be made:"
    cat "$folder/log"
    exit 77
fi
# The C library's own list of the locale folder is not the program's leak.
LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/comma_locale.supp
export LSAN_OPTIONS
LOCPATH=$folder LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "$@"
