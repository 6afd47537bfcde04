#!/bin/sh
# curve_files_installed.sh BUILD_DIR SOURCE_DIR: `cmake --install` puts the
# gallery, the MIME type of curve files and the desktop entry that opens
# them in place; the MIME database takes the type and the entry validates.
set -u
build=$1
source=$2
for tool in cmake update-mime-database desktop-file-validate; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vx_curve_install.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

cmake --install "$build" --prefix "$scratch/usr" >/dev/null || exit 1
share=$scratch/usr/share

for curve in "$source"/resources/curves/*.volutrix; do
    cmp -s "$curve" "$share/volutrix/curves/$(basename "$curve")" || fail "gallery curve $(basename "$curve") not installed"
done
xml=$share/mime/packages/volutrix.xml
[ -f "$xml" ] || fail "no MIME type at /usr/share/mime/packages/volutrix.xml"
desktop=$share/applications/volutrix.desktop
grep -qx 'MimeType=application/x-volutrix+json;' "$desktop" || fail "the desktop entry names no MIME type"
grep -qx 'Exec=volutrix %f' "$desktop" || fail "the desktop entry passes no file"
said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"

# The database built from the installed type knows the extension and that
# the type is JSON.
XDG_DATA_DIRS=$share update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
grep -q '^[0-9]*:application/x-volutrix+json:\*\.volutrix$' "$share/mime/globs2" || fail "the MIME database has no *.volutrix"
grep -q '^application/x-volutrix+json application/json$' "$share/mime/subclasses" || fail "the type is no kind of JSON"
exit $status
