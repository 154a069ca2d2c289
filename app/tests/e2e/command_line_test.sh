#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --help and --version with no display at all: printed, exit 0, and the single-instance lock never
# made; a full disk is reported. Qt's own options still reach Qt: with -platform offscreen and an
# ignored argument the program starts without a display and takes its lock.
#
#   command_line_test.sh PATH/TO/numvane
set -euo pipefail
program=${1:?usage: $0 path/to/numvane}
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
command -v timeout >/dev/null || { echo "skipped: timeout is not installed"; exit 77; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d /tmp/numvane-cmdline.XXXXXX)
pid=""
cleanup() {
    local status=$?
    if [ -n "$pid" ]; then
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
export XDG_RUNTIME_DIR=$work/run DBUS_SESSION_BUS_ADDRESS=disabled:
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

for request in --help -h --version "ignored --version" "-platform xcb --help"; do
    status=0
    # shellcheck disable=SC2086 # the request is a list of words
    timeout 20 "$program" $request >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 0 ] || fail "numvane $request exited $status: $(cat "$work/err")"
    [ -s "$work/out" ] || fail "numvane $request printed nothing"
    [ ! -s "$work/err" ] || fail "numvane $request wrote to stderr: $(cat "$work/err")"
    [ -z "$(ls -A "$work/run")" ] || fail "numvane $request left $(ls -A "$work/run") in XDG_RUNTIME_DIR"
done
grep -q '^numvane [0-9]' <(timeout 20 "$program" --version) || fail "--version: $(timeout 20 "$program" --version)"
grep -q '^Usage: numvane' <(timeout 20 "$program" --help) || fail "--help does not begin with the usage"
timeout 20 "$program" --version | sed -n 2p | grep -q '^Copyright (C) [0-9]\{4\} ' || fail "--version has no copyright line"
timeout 20 "$program" --version | grep -q '^License MIT' || fail "--version has no licence line"

# No platform plugin can start: one line that says what is missing, and status 1, never Qt's abort.
# platform_fails EXPECTED_TEXT ENVIRONMENT...: runs the program so, and checks its one line.
platform_fails() {
    local says=$1 status=0
    shift
    env "$@" timeout 20 "$program" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "with $*: exit $status (134 is Qt's abort): $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "with $*: not one line: $(cat "$work/err")"
    grep -q "^numvane: cannot open a window: .*$says" "$work/err" || fail "with $*: $(cat "$work/err")"
    [ -z "$(ls -A "$work/run")" ] || fail "with $*: left $(ls -A "$work/run") in XDG_RUNTIME_DIR"
}
platform_fails "neither WAYLAND_DISPLAY nor DISPLAY is set"
platform_fails 'cannot connect to the X display ":9"' DISPLAY=:9
platform_fails 'platform plugin "nonesuch"' QT_QPA_PLATFORM=nonesuch
# A Wayland session without a compositor answering: the plugin is missing, or it cannot connect.
if compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*" >/dev/null; then
    platform_fails 'cannot connect to the Wayland display "wayland-nowhere"' WAYLAND_DISPLAY=wayland-nowhere
else
    platform_fails "install the package qt6-wayland" WAYLAND_DISPLAY=wayland-nowhere
fi

if [ -w /dev/full ]; then
    status=0
    timeout 20 "$program" --help >/dev/full 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "--help into a full disk exited $status"
    grep -q '^numvane: cannot write to standard output' "$work/err" || fail "--help into a full disk said: $(cat "$work/err")"
fi

# The window itself, on Qt's offscreen platform chosen by the option: it gets as far as the lock.
"$program" -platform offscreen ignored-word --bogus >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 200); do
    [ -e "$work/run/Numvane.lock" ] && break
    kill -0 "$pid" 2>/dev/null || fail "numvane -platform offscreen ended: $(cat "$work/run.log")"
    sleep 0.1
done
[ -e "$work/run/Numvane.lock" ] || fail "numvane -platform offscreen did not take its lock: $(cat "$work/run.log")"
kill -0 "$pid" 2>/dev/null || fail "numvane -platform offscreen ended: $(cat "$work/run.log")"
echo "ok"
