#!/bin/sh
# with_display.sh wayland|x11 COMMAND...: starts a display server of its own
# (a headless Weston, or Xvfb), runs COMMAND on it with Qt's platform for it,
# stops the server and answers COMMAND's status. Where the server cannot
# start, it says why and answers 77, which ctest reports as a skip.
kind=$1
shift
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vx_display.XXXXXX") || exit 1
chmod 700 "$runtime"
server=
finish() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT
skip() {
    echo "skipped: $*"
    exit 77
}
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)

case $kind in
wayland)
    command -v weston >/dev/null 2>&1 || skip "weston is not installed (Debian package weston)"
    [ -e "$plugins/platforms/libqwayland-generic.so" ] || skip "Qt has no Wayland platform (Debian package qt6-wayland)"
    socket=volutrix-test-$$
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --no-config --socket="$socket" \
        --idle-time=0 --log="$runtime/weston.log" >"$runtime/weston.out" 2>&1 &
    server=$!
    tries=0
    while [ ! -S "$runtime/$socket" ]; do
        kill -0 "$server" 2>/dev/null || { server=; skip "weston could not start: $(cat "$runtime/weston.log" "$runtime/weston.out" 2>/dev/null | tail -n 3)"; }
        tries=$((tries + 1))
        [ $tries -le 100 ] || skip "weston did not open its socket within 10 s"
        sleep 0.1
    done
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland VX_EXPECT_PLATFORM=wayland "$@"
    ;;
x11)
    command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (Debian package xvfb)"
    [ -e "$plugins/platforms/libqxcb.so" ] || skip "Qt has no X11 platform"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$runtime/display" 2>"$runtime/xvfb.log" &
    server=$!
    tries=0
    while [ ! -s "$runtime/display" ]; do
        kill -0 "$server" 2>/dev/null || { server=; skip "Xvfb could not start: $(tail -n 3 "$runtime/xvfb.log")"; }
        tries=$((tries + 1))
        [ $tries -le 100 ] || skip "Xvfb did not start within 10 s"
        sleep 0.1
    done
    DISPLAY=:$(cat "$runtime/display") XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb VX_EXPECT_PLATFORM=xcb "$@"
    ;;
*)
    echo "with_display.sh: wayland or x11, not '$kind'" >&2
    exit 2
    ;;
esac
