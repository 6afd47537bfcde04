#!/bin/sh
# lintian.sh DEB: lintian finds no error in the package, and no warning but
# the ones accepted below.
#
# Accepted warnings:
#   initial-upload-closes-no-bugs  the package is built for users of the
#                                  project, not uploaded to Debian, so there
#                                  is no bug asking for it to close.
# (Lintian's informational notes are printed, not judged: the missing
# bindnow/fortify hardening comes from building with the project's own flags
# rather than dpkg-buildflags, and the help document lives in
# /usr/share/volutrix because the program reads it from there.)
deb=$1
accepted='initial-upload-closes-no-bugs'
command -v lintian >/dev/null 2>&1 || { echo "skipped: lintian is not installed"; exit 77; }
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }
said=$(lintian --display-info "$deb" 2>/dev/null)
printf '%s\n' "$said"
judged=$(printf '%s\n' "$said" | grep -E '^[EW]: ' | grep -v -E "^W: [^ ]+ ($accepted)( |$)")
if [ -n "$judged" ]; then
    echo "lintian found errors or warnings that are not accepted:" >&2
    printf '%s\n' "$judged" >&2
    exit 1
fi
