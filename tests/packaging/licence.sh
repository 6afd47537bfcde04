#!/bin/sh
# licence.sh SOURCE_DIR DEB: the program is under the GNU GPL, version 3 or
# later, and says so everywhere a reader or a tool looks: the LICENSE file
# holds the licence's text as Debian ships it, the package's copyright file
# and the metainfo give the SPDX identifier, and the copyright file points to
# the system's copy of the text.
set -u
source=$1
deb=$2
status=0
fail() { echo "$*" >&2; status=1; }
spdx=GPL-3.0-or-later

if [ -f /usr/share/common-licenses/GPL-3 ]; then
    cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 ||
        fail "LICENSE is not the text of /usr/share/common-licenses/GPL-3"
else
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$source/LICENSE" && grep -q 'Version 3, 29 June 2007' "$source/LICENSE" ||
        fail "LICENSE does not hold the GNU General Public License, version 3"
fi
grep -q "<project_license>$spdx</project_license>" \
    "$source/resources/metainfo/io.github.volutrix.Volutrix.metainfo.xml.in" ||
    fail "the metainfo's project_license is not $spdx"

command -v dpkg >/dev/null 2>&1 || { echo "skipped: dpkg is not installed"; exit 77; }
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vx_licence.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch" || exit 1
copyright=$scratch/usr/share/doc/volutrix/copyright
[ "$(grep -c "^License: $spdx\$" "$copyright")" -eq 2 ] ||
    fail "the copyright file does not license Files: * under $spdx with the licence's paragraph"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
    fail "the copyright file does not point to /usr/share/common-licenses/GPL-3"
grep -q "<project_license>$spdx</project_license>" \
    "$scratch/usr/share/metainfo/io.github.volutrix.Volutrix.metainfo.xml" ||
    fail "the installed metainfo's project_license is not $spdx"
exit $status
