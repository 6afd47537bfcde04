#!/bin/sh
# quiet.sh TOOL ARGS...: passes when TOOL succeeds and says nothing at all
# (no error, no warning, no hint). A missing TOOL skips the test (status 77).
tool=$1
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
fi
said=$("$@" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$said" ]; then
    printf '%s\n' "$said"
    echo "$tool: exit status $status" >&2
    exit 1
fi
