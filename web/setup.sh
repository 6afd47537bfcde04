# Shared by web/run, tests/web/run and bench/run: what the browser build
# needs from Debian, and the build itself. Source it after cmake/setup.sh.

vx_web_packages=(cmake ninja-build emscripten node-acorn python3 dpkg-dev libboost-math-dev nlohmann-json3-dev)

# Emscripten's tools run in Node and find its Debian modules (acorn) here,
# whichever Node runs them.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# vx_web_build SOURCE BUILD [TARGET...]: configures and builds the targets
# (the site, in BUILD/site, unless others are named).
vx_web_build() {
    local source=$1 build=$2 flags=(-DCMAKE_BUILD_TYPE=Release -DVOLUTRIX_WEB=ON)
    shift 2
    vx_web_muparser "$build/muparser" || return 1
    flags+=("-DVOLUTRIX_MUPARSER_SOURCE=$build/muparser/source")
    local targets=("${@:-volutrix_site}")
    [ -n "${CI:-}" ] && flags+=(-DVOLUTRIX_WERROR=ON)
    mkdir -p "$build"
    emcmake cmake -S "$source" -B "$build" -G Ninja "${flags[@]}" >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log" >&2; return 1; }
    local jobs; jobs=$(vx_jobs); [ "$jobs" -gt 6 ] && jobs=6
    cmake --build "$build" -j "$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1 ||
        { cat "$build/build.log" >&2; return 1; }
}

# vx_web_muparser DIR: the expression library's source, as Debian ships it,
# unpacked into DIR/source (once). The deb-src entry is made from the
# machine's own Debian sources, so the project names no address; the files
# apt fetches are checked against the checksums of their .dsc before they
# are unpacked.
vx_web_muparser() {
    local dir sudo=()
    mkdir -p "$1" && dir=$(cd "$1" && pwd)
    [ -f "$dir/source/include/muParser.h" ] && return 0
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    if ! apt-cache showsrc muparser 2>/dev/null | grep -q '^Package: muparser'; then
        local deb822=/etc/apt/sources.list.d/debian.sources oneline=/etc/apt/sources.list
        if [ -f "$deb822" ] && grep -q '^Types:.*\bdeb\b' "$deb822"; then
            sed -e 's/^Types:.*$/Types: deb-src/' "$deb822" |
                "${sudo[@]}" tee /etc/apt/sources.list.d/volutrix-source.sources >/dev/null
        elif [ -f "$oneline" ] && grep -q '^deb ' "$oneline"; then
            sed -n -e 's/^deb /deb-src /p' "$oneline" |
                "${sudo[@]}" tee /etc/apt/sources.list.d/volutrix-source.list >/dev/null
        else
            echo "no Debian source list to take a deb-src entry from" >&2
            return 1
        fi
        "${sudo[@]}" apt-get update -qq >&2
    fi
    rm -rf "$dir/download" "$dir/source"
    mkdir -p "$dir/download"
    (cd "$dir/download" && apt-get source --download-only -qq muparser >&2) || return 1
    local dsc
    dsc=$(cd "$dir/download" && ls muparser_*.dsc) || return 1
    # Every file the .dsc lists, with the SHA-256 it gives.
    (cd "$dir/download" &&
        awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' \
            "$dsc" | sha256sum --check --strict --quiet) ||
        { echo "the muparser source does not match its .dsc" >&2; return 1; }
    dpkg-source -x "$dir/download/$dsc" "$dir/source" >/dev/null 2>&1 || return 1
}
