#!/bin/sh
# codec_libraries_deferred.sh PROGRAM... MODULE: no program links the video
# codec libraries (they would be mapped at every start, a video written or
# not); the encoder module alone does.
set -u
command -v readelf >/dev/null 2>&1 || { echo "skipped: readelf is not installed"; exit 77; }
status=0
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
codecs='^lib(avcodec|avformat|avutil|swscale|swresample|x264|vpx)\.'
module=
for file in "$@"; do module=$file; done
for file in "$@"; do
    [ -f "$file" ] || { echo "no file $file" >&2; status=1; continue; }
    linked=$(needed "$file" | grep -E "$codecs")
    if [ "$file" = "$module" ]; then
        [ -n "$linked" ] || { echo "$file links no codec library" >&2; status=1; }
    elif [ -n "$linked" ]; then
        echo "$file links" $linked >&2
        status=1
    fi
done
exit $status
