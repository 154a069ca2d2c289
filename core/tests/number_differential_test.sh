#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The differential test of the number type: two builds of number_differential (the x87's type and the software
# one, or another machine's build under its emulator) run the same random cases and must print the same lines.
# A batch that differs is run again on both sides with --detail, and the first case that differs is shown.
#
#   number_differential_test.sh PROGRAM OTHER_PROGRAM ARITHMETIC TEXTS KEYS
#
# The three counts are multiplied by NUMVANE_DIFFERENTIAL_SCALE (default 1) for a longer run.
set -euo pipefail
program=${1:?program} other=${2:?other program}
scale=${NUMVANE_DIFFERENTIAL_SCALE:-1}
[[ $scale =~ ^[1-9][0-9]*$ ]] || { echo "NUMVANE_DIFFERENTIAL_SCALE must be a positive whole number" >&2; exit 2; }

work=$(mktemp -d /tmp/numvane-differential.XXXXXX)
trap 'rm -rf "$work"' EXIT

status=0
for pair in "arithmetic:$3" "texts:$4" "keys:$5"; do
    mode=${pair%%:*}
    count=$((${pair#*:} * scale))
    # Both sides at once: the machine has two cores.
    "$program" "$mode" "$count" >"$work/$mode.a" 2>"$work/$mode.a.err" &
    first=$!
    "$other" "$mode" "$count" >"$work/$mode.b" 2>"$work/$mode.b.err" || { cat "$work/$mode.b.err" >&2; exit 1; }
    wait "$first" || { cat "$work/$mode.a.err" >&2; exit 1; }
    if cmp -s "$work/$mode.a" "$work/$mode.b"; then
        echo "$mode: $count cases, $(head -n 1 "$work/$mode.a.err") and $(head -n 1 "$work/$mode.b.err"): 0 differences"
        continue
    fi
    status=1
    diff "$work/$mode.a" "$work/$mode.b" >"$work/$mode.diff" || true
    batches=$(grep -c '^<' "$work/$mode.diff" || true)
    batch=$(awk '/^< / { print $3; exit }' "$work/$mode.diff")
    echo "$mode: $count cases, $batches of $(wc -l <"$work/$mode.a") batches differ; the first case that differs in batch $batch:"
    "$program" "$mode" "$count" --batch "$batch" --detail >"$work/detail.a" 2>/dev/null
    "$other" "$mode" "$count" --batch "$batch" --detail >"$work/detail.b" 2>/dev/null
    diff "$work/detail.a" "$work/detail.b" >"$work/detail.diff" || true
    sed -n 1,4p "$work/detail.diff"
done
exit "$status"
