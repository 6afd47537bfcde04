#!/bin/sh
# deb_layout.sh DEB BUILD_DIR: unpacks the package into a scratch root with
# dpkg -x and checks that it holds exactly what `cmake --install BUILD_DIR`
# installs under /usr, the files a desktop needs at their places, and
# programs that run from there.
set -u
deb=$1
build=$2
for tool in dpkg dpkg-deb cmake; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vx_deb_layout.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

dpkg -x "$deb" "$scratch/root" || exit 1
cmake --install "$build" --prefix "$scratch/installed/usr" >/dev/null || exit 1
(cd "$scratch/root" && find . ! -type d | sort) >"$scratch/packaged.txt"
(cd "$scratch/installed" && find . ! -type d | sort) >"$scratch/installed.txt"
if ! diff -u "$scratch/installed.txt" "$scratch/packaged.txt" >"$scratch/diff.txt"; then
    fail "the package does not hold what cmake --install installs (- installed only, + packaged only):"
    cat "$scratch/diff.txt" >&2
fi

# The places a Debian system looks in.
for file in usr/bin/volutrix usr/bin/volutrix-render \
            usr/share/volutrix/volutrix.html \
            usr/share/applications/volutrix.desktop \
            usr/share/icons/hicolor/scalable/apps/volutrix.svg \
            usr/share/metainfo/io.github.volutrix.Volutrix.metainfo.xml \
            usr/share/man/man1/volutrix.1.gz usr/share/man/man1/volutrix-render.1.gz \
            usr/share/doc/volutrix/copyright usr/share/doc/volutrix/changelog.Debian.gz; do
    [ -f "$scratch/root/$file" ] || fail "missing /$file"
done
for program in volutrix volutrix-render; do
    [ -x "$scratch/root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done
ls "$scratch/root/usr/share/volutrix/screenshots/"*.png >/dev/null 2>&1 || fail "no screenshots"
# The gallery of curve files and their MIME type, where the build installs them.
if grep -q '^./usr/share/volutrix/curves/' "$scratch/installed.txt"; then
    ls "$scratch/root/usr/share/volutrix/curves/"*.volutrix >/dev/null 2>&1 || fail "no curve files in the gallery"
fi
if grep -q '^./usr/share/mime/packages/' "$scratch/installed.txt"; then
    grep -l 'volutrix' "$scratch/root/usr/share/mime/packages/"*.xml >/dev/null 2>&1 ||
        fail "no MIME type for curve files"
fi
# Nothing outside /usr, nothing owned by anyone but root.
[ -z "$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside /usr"
owners=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
[ -z "$owners" ] || fail "files not owned by root: $owners"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = volutrix ] || fail "Package is $(field Package)"
[ "$(field Version)" = 1.1-1 ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
field Maintainer | grep -q '^[^<]* <[^@>]*@[^>]*>$' || fail "Maintainer is '$(field Maintainer)'"
field Description | grep -q 'curvature' || fail "the description says nothing of curvature"
for library in libqt6widgets6 libpng16-16 libc6 libqt6svg6 libavcodec libqt6charts6; do
    field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done

# The renderer runs from the package's own files.
"$scratch/root/usr/bin/volutrix-render" --client 64x48 --png "$scratch/frame.png" ||
    fail "the packaged volutrix-render did not run"
[ -s "$scratch/frame.png" ] || fail "the packaged volutrix-render wrote no picture"
# ... and finds its video encoder where the package put it.
env -u VOLUTRIX_VIDEO_MODULE "$scratch/root/usr/bin/volutrix-render" --client 64x48 --frames 2 \
    --mp4 "$scratch/turn.mp4" || fail "the packaged volutrix-render wrote no video"
[ -s "$scratch/turn.mp4" ] || fail "the packaged volutrix-render wrote no video"
# ... and its plot's module.
env -u VOLUTRIX_PLOT_MODULE "$scratch/root/usr/bin/volutrix-render" --keys 4 --plot "$scratch/plot.png" ||
    fail "the packaged volutrix-render drew no plot"
[ -s "$scratch/plot.png" ] || fail "the packaged volutrix-render drew no plot"

# The desktop entry and the metainfo agree with each other, as installed.
if command -v appstreamcli >/dev/null 2>&1; then
    said=$(appstreamcli validate-tree --no-net --no-color "$scratch/root" 2>&1) || fail "$said"
    printf '%s\n' "$said" | grep -q '^ *[EW]: ' && fail "$said"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
    said=$(desktop-file-validate "$scratch/root/usr/share/applications/volutrix.desktop" 2>&1)
    [ -z "$said" ] || fail "$said"
fi
[ $status -eq 0 ] && echo "$(wc -l <"$scratch/packaged.txt") files, all where they belong"
exit $status
