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
XVFB_PIDS=()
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
    for pid in "${XVFB_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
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
# start_x [WIDTHxHEIGHT]: the screen is 1024x768 unless given. Called again, it starts another server and
# DISPLAY names the newest.
start_x() {
    local attempt n tenths size=${1:-1024x768}
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        n=$((300 + RANDOM % 600))
        [ -e "/tmp/.X$n-lock" ] && continue
        : >"$WORK/display"
        Xvfb ":$n" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$WORK/display" \
            >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        XVFB_PIDS+=("$XVFB_PID")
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

# forget PID...: programs that ended and were waited for; the clean-up at exit leaves their (now free)
# numbers alone.
forget() {
    local pid gone kept=()
    for pid in "${STARTED[@]}"; do
        for gone in "$@"; do
            [ "$pid" = "$gone" ] && continue 2
        done
        kept+=("$pid")
    done
    STARTED=("${kept[@]}")
}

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

# Two sessions of one user: start_sessions starts two X servers (DISPLAY_A, DISPLAY_B), each with a runtime
# folder of its own ($WORK/run-a, $WORK/run-b) and so a single-instance lock of its own; the data and
# settings folders are shared.
start_sessions() {
    start_x
    DISPLAY_A=$DISPLAY
    start_x
    DISPLAY_B=$DISPLAY
    mkdir -m 700 "$WORK/run-a" "$WORK/run-b"
}

# on SESSION COMMAND...: runs COMMAND (a program or a function) in session a or b.
on() {
    local session=$1
    shift
    if [ "$session" = a ]; then
        DISPLAY=$DISPLAY_A XDG_RUNTIME_DIR=$WORK/run-a "$@"
    else
        DISPLAY=$DISPLAY_B XDG_RUNTIME_DIR=$WORK/run-b "$@"
    fi
}

# start_in SESSION NAME: starts the program in the background in that session, its output in
# $WORK/NAME.log; its pid in $LAST_PID.
start_in() {
    local display=$DISPLAY_A
    [ "$1" = a ] || display=$DISPLAY_B
    # Not through a function, so that the pid is the program's own.
    DISPLAY=$display XDG_RUNTIME_DIR=$WORK/run-$1 "$NUMVANE" >"$WORK/$2.log" 2>&1 &
    LAST_PID=$!
    STARTED+=("$LAST_PID")
}

# printed_lines SESSION APP: the printed lines of APP's tape as Copy Tape gives them, without the blank
# paper and with the blanks around each line trimmed.
printed_lines() {
    local win x y
    echo untouched | on "$1" xclip -selection clipboard
    win=$(on "$1" window_of "$2") || fail "no window of $2"
    read -r x y _ < <(on "$1" geometry "$win")
    on "$1" xdotool mousemove $((x + 100)) $((y + 100)) click 3
    sleep 0.4
    on "$1" xdotool key Down Return
    on "$1" wait_for 10 sh -c '! timeout 5 xclip -o -selection clipboard | grep -qx untouched' ||
        fail "Copy Tape copied nothing"
    on "$1" timeout 5 xclip -o -selection clipboard | tr -d '\r' | sed 's/^ *//; s/ *$//' | grep -v '^$' || true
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
