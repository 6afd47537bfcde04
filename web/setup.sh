# Shared by web/run, tests/web/run and bench/run: what the browser build
# needs from Debian, and the build itself. Source it after cmake/setup.sh.

vx_web_packages=(cmake ninja-build emscripten node-acorn python3)

# Emscripten's tools run in Node and find its Debian modules (acorn) here,
# whichever Node runs them.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# vx_web_build SOURCE BUILD [TARGET...]: configures and builds the targets
# (the site, in BUILD/site, unless others are named).
vx_web_build() {
    local source=$1 build=$2 flags=(-DCMAKE_BUILD_TYPE=Release -DVOLUTRIX_WEB=ON)
    shift 2
    local targets=("${@:-volutrix_site}")
    [ -n "${CI:-}" ] && flags+=(-DVOLUTRIX_WERROR=ON)
    mkdir -p "$build"
    emcmake cmake -S "$source" -B "$build" -G Ninja "${flags[@]}" >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log" >&2; return 1; }
    local jobs; jobs=$(vx_jobs); [ "$jobs" -gt 6 ] && jobs=6
    cmake --build "$build" -j "$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1 ||
        { cat "$build/build.log" >&2; return 1; }
}
