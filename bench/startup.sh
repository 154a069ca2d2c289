#!/usr/bin/env bash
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
# Enter within 3.5 ms; and that nothing of accessibility is mapped without an assistive technology. Needs: cc, cmake, Qt 6 development files, Xvfb, libX11/Xdamage/Xtst headers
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
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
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

# One measured start: prints xstart's line, then ends the program and waits until it is gone. The files the
# process maps at that moment (after the keys were typed) are kept in $work/maps-NAME.txt.
measure() {
    local line pid
    line=$("$build/xstart" -t 30 -n "$samples" -d "$display_region" -e "$tape_region" -- "$@") || return 1
    pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
    awk 'NF >= 6 { print $6 }' "/proc/$pid/maps" 2>/dev/null | sort -u >"$work/maps-$(basename "$1").txt" || true
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    echo "$line"
}

# Warm the file caches and the font cache once for each; these runs are not counted.
measure "$program" >/dev/null
measure "$floor" "$display_region" "$tape_region" >/dev/null

: >"$work/program.txt"
: >"$work/floor.txt"
for i in $(seq "$runs"); do
    # Alternate which goes first, so that neither always follows the other.
    if ((i % 2)); then
        measure "$program" >>"$work/program.txt"
        measure "$floor" "$display_region" "$tape_region" >>"$work/floor.txt"
    else
        measure "$floor" "$display_region" "$tape_region" >>"$work/floor.txt"
        measure "$program" >>"$work/program.txt"
    fi
    echo "run $i/$runs: $(tail -n1 "$work/program.txt" | cut -d' ' -f3-)" >&2
done

# Median of one key over a results file (values < 0 mean "not seen" and are left out).
median() {
    sed -n "s/.*$2=\([-0-9.]*\).*/\1/p" "$1" | awk '$1 >= 0' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan" } else if (NR % 2) { print v[(NR + 1) / 2] } else { print (v[NR / 2] + v[NR / 2 + 1]) / 2 } }'
}

report() {
    local key=$1 label=$2 unit=$3 scale=$4 p f
    p=$(median "$work/program.txt" "$key")
    f=$(median "$work/floor.txt" "$key")
    awk -v p="$p" -v f="$f" -v l="$label" -v u="$unit" -v s="$scale" 'BEGIN {
        printf "%-28s %10.2f %10.2f %8.2f %10.2f  %s\n", l, p / s, f / s, (f > 0 ? p / f : 0), (p - f) / s, u }'
}

echo
echo "Medians of $runs interleaved runs under one Xvfb ($(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf "%-28s %10s %10s %8s %10s\n" "" "program" "floor" "ratio" "difference"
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
# Accessibility loads only when an assistive technology runs: a default start maps no accessible plugin,
# no AT-SPI or ATK bridge, and no library the floor does not map that has to do with accessibility.
a11y_pattern='accessib|atspi|at-spi|atk'
a11y=$(grep -Ei "$a11y_pattern" "$work/maps-$(basename "$program").txt" || true)
echo
echo "Mapped by the program and not by the floor (last run):"
comm -23 "$work/maps-$(basename "$program").txt" "$work/maps-$(basename "$floor").txt" | sed 's/^/  /'
target "nothing of accessibility mapped in a default start${a11y:+ ($(tr '\n' ' ' <<<"$a11y"))}" "${#a11y} == 0"
((check == 0)) || exit "$verdict"
