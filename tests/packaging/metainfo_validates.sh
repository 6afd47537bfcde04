#!/bin/sh
# metainfo_validates.sh METAINFO SCREENSHOTS: appstreamcli validates the
# metainfo without a single remark, and every screenshot it names was drawn,
# at the size it states.
metainfo=$1
shots=$2
if ! command -v appstreamcli >/dev/null 2>&1; then
    echo "skipped: appstreamcli is not installed (Debian package appstream)"
    exit 77
fi
said=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)
status=$?
remarks=$(printf '%s\n' "$said" | grep -v 'Validation was successful' | grep -v '^ *$')
if [ $status -ne 0 ] || [ -n "$remarks" ]; then
    printf '%s\n' "$said"
    exit 1
fi
# The width and height of a PNG: the IHDR chunk's first eight bytes.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%d %d\n", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}
found=0
status=0
for line in $(grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's/ /_/g'); do
    width=$(printf '%s' "$line" | sed -n 's/.*width="\([0-9]*\)".*/\1/p')
    height=$(printf '%s' "$line" | sed -n 's/.*height="\([0-9]*\)".*/\1/p')
    name=$(printf '%s' "$line" | sed 's/.*>\([^<]*\)<\/image>/\1/; s/.*\///')
    found=$((found + 1))
    if [ ! -f "$shots/$name" ]; then
        echo "screenshot $name was not drawn" >&2
        status=1
    elif [ "$(png_size "$shots/$name")" != "$width $height" ]; then
        echo "screenshot $name is $(png_size "$shots/$name"), not $width $height" >&2
        status=1
    fi
done
[ $found -gt 0 ] || { echo "the metainfo names no screenshot" >&2; status=1; }
exit $status
