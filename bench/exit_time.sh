#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How soon the program ends once its window closes: RUNS starts under Xvfb, each closed by a click on the
# caption strip's picture (or by Ctrl+Q with --key). Reports medians in milliseconds: click to the window
# gone, the window gone to the end of the process, and click to the end. Polled every few milliseconds, so
# each figure is good to about 10 ms. Needs Xvfb, xdotool and xwininfo (scripts/setup.sh test).
#
#   bench/exit_time.sh [--key] [RUNS] [PROGRAM]    RUNS default 10; PROGRAM default build/release/app/numvane
set -euo pipefail
cd "$(dirname "$0")/.."

how=click
if [[ ${1:-} == --key ]]; then
    how=key
    shift
fi
runs=${1:-10}
program=${2:-build/release/app/numvane}
[[ "$runs" =~ ^[0-9]+$ ]] && ((runs >= 1)) || { echo "exit_time: RUNS must be a positive number" >&2; exit 2; }
if [[ ! -x $program ]]; then
    if [[ $program == build/release/app/numvane ]]; then
        echo "exit_time: building the program (release preset)"
        cmake --preset release >/dev/null
        cmake --build --preset release --target numvane
    else
        echo "exit_time: $program is not a program" >&2
        exit 2
    fi
fi
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "exit_time: $tool missing (scripts/setup.sh test)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/numvane-exit.XXXXXX)
chmod 700 "$work"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=${NUMVANE_EXIT_CONFIG:-$work/config} XDG_DATA_HOME=$work/data
export DBUS_SESSION_BUS_ADDRESS=${NUMVANE_EXIT_BUS:-disabled:} QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
display=$((700 + RANDOM % 200))
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
pid=""
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

now() { date +%s%N; }
median() { sort -n | awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.0f", m / 1e6}'; }
: >"$work/closed"
: >"$work/ended"
: >"$work/total"
for ((run = 1; run <= runs; ++run)); do
    "$program" >"$work/app.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || { echo "exit_time: no window in run $run" >&2; exit 1; }
    sleep 0.5
    read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
    xdotool mousemove $((x + 20)) $((y + 14))
    sleep 0.2
    start=$(now)
    if [ "$how" = key ]; then
        xdotool windowfocus --sync "$window" key ctrl+q
    else
        xdotool click 1
    fi
    gone=""
    while kill -0 "$pid" 2>/dev/null; do
        if [ -z "$gone" ] && ! xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            gone=$(now)
        fi
        sleep 0.002
    done
    ended=$(now)
    wait "$pid" 2>/dev/null || true
    pid=""
    gone=${gone:-$ended}
    echo $((gone - start)) >>"$work/closed"
    echo $((ended - gone)) >>"$work/ended"
    echo $((ended - start)) >>"$work/total"
done
echo "exit_time: $runs runs ($how), medians in ms:"
echo "  ${how} to the window gone:      $(median <"$work/closed")"
echo "  the window gone to the exit:   $(median <"$work/ended")"
echo "  ${how} to the exit:             $(median <"$work/total")"
