#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shared by the end-to-end tests: a private X server (Xvfb, on a display number it picks itself), a private
# runtime directory, no session bus, and bounded waits. Every process started here is ended on exit.
set -euo pipefail
# A command that fails outside a check ends the test: say which.
trap 'echo "FAIL: $(basename "${BASH_SOURCE[0]}"):$LINENO: $BASH_COMMAND" >&2' ERR

NUMVANE=${1:?usage: $0 path/to/numvane}
[ -x "$NUMVANE" ] || { echo "no program at $NUMVANE" >&2; exit 1; }

need() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed (scripts/setup.sh installs it)"
            exit 77
        fi
    done
}
need Xvfb xdotool xprop xwininfo xclip timeout

WORK=$(mktemp -d /tmp/numvane-e2e.XXXXXX)
chmod 700 "$WORK"
mkdir -m 700 "$WORK/run" "$WORK/data" "$WORK/config"
export XDG_RUNTIME_DIR="$WORK/run"
# The user's settings and kept tape stay inside the test.
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
# The texts the tests look for are the English ones, whatever the developer's language; a test of the
# translations sets its own.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
# Leak reports of the toolkit at exit would turn a clean end into a failure status; the unit tests
# cover our own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# E2E_KEEP=1 keeps the work directory (logs) for a look after a failure.
STARTED=()
XVFB_PID=""
# Services that are not children of the test (a bus forks away), ended before the rest.
SERVICES=()

cleanup() {
    local pid
    # Any of them may have ended already: a failed kill must not end the trap before the cleanup.
    for pid in "${SERVICES[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${STARTED[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    for pid in "${STARTED[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    [ -n "${E2E_KEEP:-}" ] && echo "kept $WORK" >&2 || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    local f
    for f in "$WORK"/*.log; do
        [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
    done
    exit 1
}

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; false when time runs out.
wait_for() {
    local tenths=$(($1 * 10))
    shift
    while ((tenths-- > 0)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# A display number of our own, drawn from a range that servers numbered from 0 upwards (-displayfd alone)
# rarely reach: a server ending on a number just freed can unlink the socket of the next one to take it.
# start_x [WIDTHxHEIGHT]: the screen is 1024x768 unless given.
start_x() {
    local attempt n tenths size=${1:-1024x768}
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        n=$((300 + RANDOM % 600))
        [ -e "/tmp/.X$n-lock" ] && continue
        : >"$WORK/display"
        Xvfb ":$n" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$WORK/display" \
            >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        tenths=200
        while ((tenths-- > 0)) && running "$XVFB_PID" && [ ! -s "$WORK/display" ]; do
            sleep 0.1
        done
        if [ -s "$WORK/display" ] && running "$XVFB_PID"; then
            export DISPLAY=":$n"
            wait_for 10 xwininfo -root || fail "no X server on $DISPLAY"
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    done
    fail "Xvfb did not start"
}

# start_numvane NAME: starts the program in the background; its pid in $LAST_PID.
start_numvane() {
    "$NUMVANE" >"$WORK/$1.log" 2>&1 &
    LAST_PID=$!
    STARTED+=("$LAST_PID")
}

running() { kill -0 "$1" 2>/dev/null; }

# The visible top-level window of process $1, printed once it is mapped; WINDOW_WIDTH (200 unless set) is its
# width in screen pixels.
window_of() {
    local pid=$1 id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -c "Width: ${WINDOW_WIDTH:-200}\$" >/dev/null; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

wait_window() {
    local pid=$1 tenths=200
    while ((tenths-- > 0)); do
        if window_of "$pid"; then
            return 0
        fi
        running "$pid" || return 1
        sleep 0.1
    done
    return 1
}

# geometry ID: prints "X Y W H" of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# wait_exit PID SECONDS: waits for a child to end; its status in $EXIT_STATUS. False when it did not end.
wait_exit() {
    local pid=$1 tenths=$(($2 * 10))
    while ((tenths-- > 0)); do
        if ! running "$pid"; then
            EXIT_STATUS=0
            wait "$pid" || EXIT_STATUS=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# start_accessibility_bus: a session bus of our own, the accessibility bus and registry behind it, and the
# switch a screen reader sets (the toolkit asks it whether an assistive technology runs). Skips (77) where
# they cannot start; they end with the test.
start_accessibility_bus() {
    need dbus-daemon dbus-send
    local launcher="" candidate
    for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
        [ -x "$candidate" ] && launcher=$candidate && break
    done
    [ -n "$launcher" ] || { echo "skipped: at-spi-bus-launcher is not installed (Debian package at-spi2-core)"; exit 77; }
    dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$WORK/bus.address" \
        4>"$WORK/bus.pid" >"$WORK/dbus.log" 2>&1 || { echo "skipped: no private session bus could be started"; exit 77; }
    SERVICES+=("$(head -n1 "$WORK/bus.pid")")
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus.address")
    "$launcher" --launch-immediately >"$WORK/at-spi.log" 2>&1 &
    SERVICES+=("$!")
    wait_for 10 accessibility_bus_up ||
        { echo "skipped: the accessibility bus did not start ($(cat "$WORK/at-spi.log"))"; exit 77; }
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
}

accessibility_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -c 'string "'
}
