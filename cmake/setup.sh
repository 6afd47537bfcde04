# Shared by ./run, ./test, bench/run and fuzz/run: installs the Debian
# packages the build needs when they are missing. Source it; it needs bash.

# What building and opening the window needs (./run), and everything the
# tests, the benchmarks and the package need besides (./test).
vx_window_packages=(cmake ninja-build g++ pkg-config libpng-dev qt6-base-dev qt6-wayland libqt6svg6
                    qt6-charts-dev qt6-svg-dev
                    libmuparser-dev nlohmann-json3-dev libgif-dev
                    libavcodec-dev libavformat-dev libswscale-dev libtinygltf-dev
                    libboost-math-dev)
vx_packages=("${vx_window_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils
             help2man man-db appstream lintian dpkg-dev weston xvfb locales)

vx_missing_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    echo "${missing[@]}"
}

vx_install_packages() {
    local missing
    missing=$(vx_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing Debian packages: $missing" >&2
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq $missing >&2
}

vx_jobs() { nproc 2>/dev/null || echo 2; }
