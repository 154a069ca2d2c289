#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# numvane-tape as a filter on a large input: its peak resident memory and time (GNU time), and how
# often it writes (strace) to a file, to a pipe fed at full speed and to a pipe fed line by line.
#
#   bench/tape_filter.sh [MEGABYTES] [PROGRAM]   MEGABYTES default 100; PROGRAM default
#                                                build/release/cli/numvane-tape
#
# Inputs: lines of "1+", one line of "1+" without a line end, lines of "12.5+7=", an entry of 6,000
# nines (past the range) followed by lines of digits, and one line of digits. The memory stays within a
# few megabytes whatever the size; a file gets one write per 64 KiB, a pipe with input at hand the same,
# a pipe fed line by line one write per line.
set -euo pipefail
cd "$(dirname "$0")/.."

megabytes=${1:-100}
program=${2:-build/release/cli/numvane-tape}
[[ -x $program ]] || { echo "tape_filter: $program missing (cmake --build --preset release)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "tape_filter: GNU time missing (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# yes ends on SIGPIPE when head has enough.
{ yes '1+' || true; } | head -c "${megabytes}M" >"$work/lines"
{ yes '1+' || true; } | { tr -d '\n' || true; } | head -c "${megabytes}M" >"$work/one-line"
{ yes '12.5+7=' || true; } | head -c "${megabytes}M" >"$work/sums"
{ printf '9%.0s' $(seq 6000); echo; { yes 1234567890 || true; } | head -c "${megabytes}M"; } >"$work/past-range"
{ yes 1234567890 || true; } | { tr -d '\n' || true; } | head -c "${megabytes}M" >"$work/digit-line"

printf '%-10s %10s %12s %14s\n' input seconds "peak RSS kB" "output bytes"
for input in lines one-line sums past-range digit-line; do
    # An entry past the range shows the error display: exit status 3.
    /usr/bin/time -f '%e %M' -o "$work/time" "$program" <"$work/$input" >"$work/out" 2>/dev/null || true
    read -r seconds rss <"$work/time"
    printf '%-10s %10s %12s %14s\n' "$input" "$seconds" "$rss" "$(stat -c %s "$work/out")"
done

if command -v strace >/dev/null; then
    head -c 5M "$work/lines" >"$work/small"
    writes() { awk '$NF == "write" { print $4 }' "$1"; }
    strace -c -e trace=write -o "$work/file.st" "$program" <"$work/small" >"$work/out"
    strace -c -e trace=write -o "$work/pipe.st" "$program" <"$work/small" | cat >/dev/null
    (for i in $(seq 20); do echo "$i+"; sleep 0.05; done) |
        strace -c -e trace=write -o "$work/paced.st" "$program" | cat >/dev/null
    echo "writes for $(wc -l <"$work/small") input lines: file $(writes "$work/file.st")," \
        "pipe $(writes "$work/pipe.st"); for 20 lines fed one by one into a pipe: $(writes "$work/paced.st")"
fi
