#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on real Wayland compositors, headless.
#   1. Weston with both Wayland and X displays: on an output of scale 2 the program takes Qt's Wayland
#      plugin (drawn sharp), on one of scale 1 X11 through XWayland (on top, centred, brought forward).
#   2. Sway (xdg-activation): a second start passes its launcher's token to the running copy, whose window
#      then comes back from another workspace with the focus; without a token it does not. Sway refuses to run as root,
#      so as root both run as the user nobody.
#   wayland_test.sh NUMVANE WAYLAND_TOKEN_TOOL
source "$(dirname "$0")/e2e_lib.sh"
TOKEN_TOOL=${2:?the wayland_token tool}
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*" >/dev/null ||
    { echo "skipped: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }
unset QT_QPA_PLATFORM
ran=0

# platform_of PID: "wayland" or "xcb", once the program loaded a platform plugin.
platform_of() {
    grep -q 'libqwayland' "/proc/$1/maps" 2>/dev/null && { echo wayland; return 0; }
    grep -q 'libqxcb' "/proc/$1/maps" 2>/dev/null && { echo xcb; return 0; }
    return 1
}

# --- 1. Weston: the scale decides.
if command -v weston >/dev/null; then
    start_x
    for scale in 2 1; do
        socket=wayland-scale$scale
        weston --backend=headless-backend.so --socket=$socket --scale=$scale --use-pixman --no-config \
            --idle-time=0 --log="$WORK/weston$scale.log" >/dev/null 2>&1 &
        STARTED+=("$!")
        wait_for 20 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston (scale $scale) did not start"
        # Answering, not only listening: the program asks only briefly before it falls back to XWayland.
        weston_answers() { { WAYLAND_DISPLAY=$socket "$TOKEN_TOOL" 2>&1 || true; } | grep -q 'no xdg_activation_v1'; }
        wait_for 30 weston_answers || fail "weston (scale $scale) does not answer"
        rm -f "$XDG_RUNTIME_DIR/Numvane.lock" "$XDG_RUNTIME_DIR/Numvane.socket"
        WAYLAND_DISPLAY=$socket start_numvane weston$scale
        wait_for 20 platform_of "$LAST_PID" || fail "scale $scale: no platform plugin was loaded"
        expected=xcb
        [ "$scale" = 2 ] && expected=wayland
        [ "$(platform_of "$LAST_PID")" = "$expected" ] ||
            fail "on an output of scale $scale the program took $(platform_of "$LAST_PID"), not $expected"
        kill -9 "$LAST_PID"
        wait "$LAST_PID" 2>/dev/null || true
    done
    echo "ok: scale 2 native Wayland, scale 1 XWayland"
    ran=1
else
    echo "note: weston is not installed; the choice by scale was not checked against a compositor"
fi

# --- 2. Sway: the forwarded activation token.
# as_sway COMMAND...: runs COMMAND as sway's user in sway's session.
# Sway itself chooses its sockets: they are passed on only once it made them.
as_sway() {
    local session=()
    [ -n "${sway_socket:-}" ] && session+=(WAYLAND_DISPLAY="$sway_socket" SWAYSOCK="$sway_ipc")
    "${as_user[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK HOME="$home" XDG_RUNTIME_DIR="$home" \
        XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/settings" "${session[@]}" "$@"
}
# focused_app: the app_id of the view that has the focus.
focused_app() {
    as_sway swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("focused") and node.get("app_id") is not None:
        print(node["app_id"])
        return True
    return any(walk(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
walk(json.load(sys.stdin))'
}
is_focused() { [ "$(focused_app)" = "$1" ]; }
not_focused() { ! is_focused "$1"; }
if command -v sway >/dev/null && command -v swaymsg >/dev/null && command -v python3 >/dev/null; then
    as_user=()
    home=$WORK/sway
    mkdir -m 700 "$home"
    if [ "$(id -u)" = 0 ]; then
        command -v setpriv >/dev/null || { echo "skipped: setpriv is needed to run sway as a user"; exit 77; }
        chmod 711 "$WORK"
        chown 65534:65534 "$home"
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    printf 'focus_on_window_activation focus\n' >"$home/config"
    as_sway env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$home/config" >"$WORK/sway.log" 2>&1 &
    STARTED+=("$!")
    if wait_for 20 compgen -G "$home/sway-ipc.*.sock"; then
        sway_ipc=$(compgen -G "$home/sway-ipc.*.sock" | head -1)
        wait_for 10 compgen -G "$home/wayland-*.lock" || fail "sway made no Wayland socket"
        sway_socket=$(basename "$(compgen -G "$home/wayland-*.lock" | head -1)" .lock)
        as_sway env QT_QPA_PLATFORM=wayland "$NUMVANE" >"$WORK/first.log" 2>&1 &
        first=$!
        STARTED+=("$first")
        wait_for 20 is_focused numvane || fail "the first copy's window did not appear in sway"
        # The user turns to another workspace: the window is out of sight and has no focus.
        as_sway swaymsg -q workspace 2 || fail "sway did not change the workspace"
        wait_for 20 not_focused numvane || fail "the focus stayed with the window"
        other=$(focused_app)

        # A second start without a token: it ends, and the focus stays where the user put it.
        as_sway env QT_QPA_PLATFORM=wayland "$NUMVANE" >"$WORK/second.log" 2>&1 || fail "the second start failed"
        sleep 1
        is_focused "$other" || fail "without a token the window took the focus anyway"

        # A launcher's token, as a start from a menu has it: the running copy comes forward with it.
        token=$(as_sway "$TOKEN_TOOL") || fail "sway gave no activation token"
        as_sway env QT_QPA_PLATFORM=wayland XDG_ACTIVATION_TOKEN="$token" "$NUMVANE" >"$WORK/third.log" 2>&1 ||
            fail "the start with a token failed"
        wait_for 10 is_focused numvane || fail "the forwarded token did not bring the window forward"
        running "$first" || fail "the first copy ended"
        echo "ok: the second start's activation token brought the first copy's window forward in sway"
        ran=1
    else
        echo "note: sway did not start here ($(tail -1 "$WORK/sway.log")); activation was not checked"
    fi
else
    echo "note: sway or python3 is not installed; activation was not checked"
fi
((ran)) || { echo "skipped: no compositor could run"; exit 77; }
echo "ok"
