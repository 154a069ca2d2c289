#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up, footprint and response of the program against a floor: a bare Qt 6 window of the same
# size that paints a display line and a tape (bench/xstart/floor). Both run interleaved under one
# Xvfb; bench/xstart/xstart.c times each start with XDamage and XTEST.
#
#   bench/startup.sh [RUNS] [PROGRAM]       RUNS default 10; PROGRAM default build/release/app/numvane
#
# Reports medians of: start to the first map and to the first paint of the window, resident and
# proportional memory one second after the first paint, and the time from a key sent with XTEST to
# changed pixels: a digit in the display, Enter in the tape. Then the ratios to the floor, and the
# targets: start at most 1.15 times the floor, memory at most 5 MB above it, digit within 2 ms,
# Enter within 3.5 ms. The program is measured twice: with every setting at its default, and with a
# kept tape of 1,000 lines to put back (start at most 1.10 times the floor, memory as above). After
# every start of the program its memory map must hold no print support library (printing loads it on
# first use), and a default start maps nothing of accessibility (no assistive technology runs). Needs:
# cc, cmake, Qt 6 development files, Xvfb, xdotool, xclip, libX11/Xdamage/Xtst headers
# (scripts/setup.sh installs them). With --check as the first argument, exits 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [[ ${1:-} == --check ]]; then
    check=1
    shift
fi
runs=${1:-10}
program=${2:-build/release/app/numvane}
build=${NUMVANE_BENCH_BUILD:-build/bench-startup}
samples=${NUMVANE_KEY_SAMPLES:-5}

# The program's display and tape interiors in window pixels (border 2, caption strip 33, then the
# calculator's layout); the floor paints the same two rectangles.
display_region=9,305,168,17
tape_region=7,40,172,259

[[ "$runs" =~ ^[0-9]+$ ]] && ((runs >= 1)) || { echo "startup: RUNS must be a positive number" >&2; exit 2; }
if [[ ! -x $program ]]; then
    if [[ $program == build/release/app/numvane ]]; then
        echo "startup: building the program (release preset)"
        cmake --preset release >/dev/null
        cmake --build --preset release --target numvane
    else
        echo "startup: $program is not a program" >&2
        exit 2
    fi
fi

mkdir -p "$build"
cc -O2 -Wall -Wextra -o "$build/xstart" bench/xstart/xstart.c -lX11 -lXdamage -lXtst -lXext
cmake -S bench/xstart/floor -B "$build/floor" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/floor" >/dev/null
floor="$build/floor/numvane_floor"

work=$(mktemp -d /tmp/numvane-startup.XXXXXX)
chmod 700 "$work"
mkdir -m 700 "$work/run" "$work/default" "$work/kept"
export XDG_RUNTIME_DIR=$work/run
# The default start sees no settings and no kept tape of the user running the bench.
export XDG_CONFIG_HOME=$work/default/config XDG_DATA_HOME=$work/default/data
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "startup: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# One measured start: prints xstart's line, then ends the program and waits until it is gone. Print
# support mapped into the program is noted in $work/printsupport; the files the process maps at that
# moment (after the keys were typed) are kept in $work/maps-NAME.txt.
measure() {
    local line pid
    line=$("$build/xstart" -t 30 -n "$samples" -d "$display_region" -e "$tape_region" -- "$@") || return 1
    pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
    if grep -qi 'printsupport\|libnumvane-print' "/proc/$pid/maps" 2>/dev/null; then
        echo "$*: $(grep -i 'printsupport\|libnumvane-print' "/proc/$pid/maps" | awk '{print $NF}' | sort -u | tr '\n' ' ')" \
            >>"$work/printsupport"
    fi
    awk 'NF >= 6 { print $6 }' "/proc/$pid/maps" 2>/dev/null | sort -u >"$work/maps-$(basename "$1").txt" || true
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    echo "$line"
}

# A kept tape of 1,000 lines, made by the program itself: Keep Tape on, 1,000 entries pasted.
kept_env=(env XDG_CONFIG_HOME="$work/kept/config" XDG_DATA_HOME="$work/kept/data")
make_kept_tape() {
    local pid win lines
    mkdir -p -m 700 "$work/kept/config/numvane"
    printf '[General]\nKeepTape=true\n' >"$work/kept/config/numvane/numvane.conf"
    "${kept_env[@]}" "$program" >"$work/kept.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1) && [[ -n $win ]] && break
        sleep 0.1
    done
    [[ -n ${win:-} ]] || { echo "startup: the program showed no window for the kept tape" >&2; exit 1; }
    printf '1+%.0s' $(seq 1000) | xclip -selection clipboard
    xdotool windowfocus --sync "$win" key ctrl+v
    for _ in $(seq 300); do
        lines=$(( $(stat -c %s "$work/kept/data/numvane/tape.journal" 2>/dev/null || echo 0) ))
        # Header 8 bytes, then 1,000 records of 16 characters and 8 bytes each.
        ((lines >= 8 + 1000 * 24)) && break
        sleep 0.1
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    cp "$work/kept/data/numvane/tape.journal" "$work/kept/tape.journal"
    echo "startup: kept tape of $(( ($(stat -c %s "$work/kept/tape.journal") - 8) / 24 )) lines" >&2
}
make_kept_tape
# Every kept start puts back the same 1,000 lines (the keys sent while measuring print more).
measure_kept() {
    cp "$work/kept/tape.journal" "$work/kept/data/numvane/tape.journal"
    (
        export XDG_CONFIG_HOME=$work/kept/config XDG_DATA_HOME=$work/kept/data
        measure "$program"
    )
}

# Warm the file caches and the font cache once for each; these runs are not counted.
measure "$program" >/dev/null
measure_kept >/dev/null
measure "$floor" "$display_region" "$tape_region" >/dev/null

: >"$work/program.txt"
: >"$work/kept.txt"
: >"$work/floor.txt"
for i in $(seq "$runs"); do
    # Rotate which goes first, so that none always follows another.
    case $((i % 3)) in
    1)
        measure "$program" >>"$work/program.txt"
        measure_kept >>"$work/kept.txt"
        measure "$floor" "$display_region" "$tape_region" >>"$work/floor.txt"
        ;;
    2)
        measure "$floor" "$display_region" "$tape_region" >>"$work/floor.txt"
        measure "$program" >>"$work/program.txt"
        measure_kept >>"$work/kept.txt"
        ;;
    0)
        measure_kept >>"$work/kept.txt"
        measure "$floor" "$display_region" "$tape_region" >>"$work/floor.txt"
        measure "$program" >>"$work/program.txt"
        ;;
    esac
    echo "run $i/$runs: $(tail -n1 "$work/program.txt" | cut -d' ' -f3-)" >&2
    echo "      kept: $(tail -n1 "$work/kept.txt" | cut -d' ' -f3-)" >&2
done

# Median of one key over a results file (values < 0 mean "not seen" and are left out).
median() {
    sed -n "s/.*$2=\([-0-9.]*\).*/\1/p" "$1" | awk '$1 >= 0' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan" } else if (NR % 2) { print v[(NR + 1) / 2] } else { print (v[NR / 2] + v[NR / 2 + 1]) / 2 } }'
}

# report KEY LABEL UNIT SCALE: the default start, the kept-tape start and the floor side by side.
report() {
    local key=$1 label=$2 unit=$3 scale=$4 p k f
    p=$(median "$work/program.txt" "$key")
    k=$(median "$work/kept.txt" "$key")
    f=$(median "$work/floor.txt" "$key")
    awk -v p="$p" -v k="$k" -v f="$f" -v l="$label" -v u="$unit" -v s="$scale" 'BEGIN {
        printf "%-28s %10.2f %10.2f %10.2f %8.2f %8.2f  %s\n", l, p / s, k / s, f / s, (f > 0 ? p / f : 0),
            (f > 0 ? k / f : 0), u }'
}

echo
echo "Medians of $runs interleaved runs under one Xvfb ($(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf "%-28s %10s %10s %10s %8s %8s\n" "" "program" "kept tape" "floor" "ratio" "kept"
report map_ms "start to mapped window" ms 1
report paint_ms "start to first paint" ms 1
report rss_kb "resident memory 1 s later" MB 1024
report pss_kb "proportional memory (PSS)" MB 1024
report digit_ms "digit to display pixels" ms 1
report enter_ms "Enter to tape pixels" ms 1

verdict=0
target() {
    if awk "BEGIN { exit !($2) }"; then
        echo "  met:    $1"
    else
        echo "  missed: $1"
        verdict=1
    fi
}
paint=$(median "$work/program.txt" paint_ms)
paint_floor=$(median "$work/floor.txt" paint_ms)
rss=$(median "$work/program.txt" rss_kb)
rss_floor=$(median "$work/floor.txt" rss_kb)
digit=$(median "$work/program.txt" digit_ms)
enter=$(median "$work/program.txt" enter_ms)
echo
echo "Targets:"
target "start to first paint at most 1.15 x the floor ($paint vs $paint_floor ms)" "$paint <= 1.15 * $paint_floor"
target "memory at most 5 MB above the floor ($rss vs $rss_floor kB resident)" "$rss - $rss_floor <= 5 * 1024"
target "digit to display pixels within 2 ms ($digit ms)" "$digit <= 2"
target "Enter to tape pixels within 3.5 ms ($enter ms)" "$enter <= 3.5"
kept_paint=$(median "$work/kept.txt" paint_ms)
kept_rss=$(median "$work/kept.txt" rss_kb)
target "kept tape of 1,000 lines: start to first paint at most 1.10 x the floor ($kept_paint vs $paint_floor ms)" \
    "$kept_paint <= 1.10 * $paint_floor"
target "kept tape of 1,000 lines: memory at most 5 MB above the floor ($kept_rss vs $rss_floor kB resident)" \
    "$kept_rss - $rss_floor <= 5 * 1024"
if [[ -s $work/printsupport ]]; then
    echo "  missed: no print support mapped after start; found in:"
    sed 's/^/    /' "$work/printsupport"
    verdict=1
else
    echo "  met:    no print support mapped after any start of the program"
fi
# Accessibility loads only when an assistive technology runs: a default start maps no accessible plugin,
# no AT-SPI or ATK bridge, and no library the floor does not map that has to do with accessibility.
a11y_pattern='accessib|atspi|at-spi|atk'
a11y=$(grep -Ei "$a11y_pattern" "$work/maps-$(basename "$program").txt" || true)
echo
echo "Mapped by the program and not by the floor (last run):"
comm -23 "$work/maps-$(basename "$program").txt" "$work/maps-$(basename "$floor").txt" | sed 's/^/  /'
target "nothing of accessibility mapped in a default start${a11y:+ ($(tr '\n' ' ' <<<"$a11y"))}" "${#a11y} == 0"
((check == 0)) || exit "$verdict"
