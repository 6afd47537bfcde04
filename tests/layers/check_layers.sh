#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own.
# usage: check_layers.sh ROOT   (the source tree; prints every offending line)
set -uo pipefail
root=${1:?root of the source tree}
cd "$root" || exit 2

bad=0
# files_in DIR...: the C++ sources and headers under the folders that exist.
files_in() {
    local dirs=()
    for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
    [ ${#dirs[@]} -gt 0 ] && find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort
}

# forbid "WHO" "FOLDERS..." -- "PREFIXES...": no file of FOLDERS includes "PREFIX...".
forbid() {
    local who=()
    while [ "$1" != "--" ]; do who+=("$1"); shift; done
    shift
    local pattern
    pattern=$(printf '%s|' "$@")
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(${pattern%|})/"
    while IFS= read -r file; do
        while IFS= read -r hit; do
            echo "layer check: $file:$hit (${who[*]} may not include $*)"
            bad=1
        done < <(grep -nE "$pattern" "$file")
    done < <(files_in "${who[@]}")
}

# forbid_system "WHO" "ALLOWED..." -- HEADER-REGEX: only ALLOWED include <HEADER>.
forbid_system() {
    local allowed=()
    while [ "$1" != "--" ]; do allowed+=("$1"); shift; done
    local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*<($2)"
    while IFS= read -r file; do
        local ok=0
        for a in "${allowed[@]}"; do [[ $file == "$a"/* ]] && ok=1; done
        [ $ok = 1 ] && continue
        while IFS= read -r hit; do
            echo "layer check: $file:$hit (only ${allowed[*]} may include <$2...>)"
            bad=1
        done < <(grep -nE "$pattern" "$file")
    done < <(files_in geometry viewer curve study render io app platform tools web resources)
}

# The core: pure values and free functions, below every program.
forbid geometry viewer curve study render -- app ui tools io platform/window platform/qt platform/web
# Files in and out know nothing of the shell.
forbid io -- app
# The browser backend is a backend: the shell sits above it.
forbid platform/web -- app
# The window system's toolkit and the browser's toolchain stay in their folders.
forbid_system platform/qt ui -- 'Q[A-Za-z]*(>|/)|qt[A-Za-z]*/'
forbid_system platform/web -- 'emscripten'

[ $bad = 0 ] && echo "layer check: every include follows the layers"
exit $bad
