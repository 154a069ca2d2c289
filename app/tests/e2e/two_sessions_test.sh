#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two sessions of one user: two copies of the program on two X servers with their own runtime folders (so
# each holds its own single-instance lock) and one data folder, both with Keep Tape on. The first keeps the
# tape; the second says once on stderr that it keeps its tape in memory only, and nothing it prints or
# clears reaches the journal. After kill -9 of both, the tape comes back exactly as the first printed it.
source "$(dirname "$0")/e2e_lib.sh"

mkdir -p "$XDG_CONFIG_HOME/numvane"
printf '[General]\nKeepTape=true\n' >"$XDG_CONFIG_HOME/numvane/numvane.conf"
journal=$XDG_DATA_HOME/numvane/tape.journal

start_sessions

# start_app SESSION NAME: the program in that session with its window; its pid in $APP.
start_app() {
    start_in "$1" "$2"
    APP=$LAST_PID
    on "$1" wait_window "$APP" >/dev/null || fail "$2: no window appeared"
}

type_in() {
    on "$1" xdotool windowfocus --sync "$(on "$1" window_of "$2")"
    on "$1" xdotool type --delay 40 "$3"
}

start_app a first
[ -f "$journal" ] || fail "the first copy made no journal"
start_app b second
grep -q "numvane: the tape is not being kept: $journal is kept by another copy of the program; it stays in memory only" \
    "$WORK/second.log" || fail "the second copy did not say why it keeps no journal: $(cat "$WORK/second.log")"
[ "$(grep -c 'not being kept' "$WORK/second.log")" = 1 ] || fail "more than one line: $(cat "$WORK/second.log")"
grep -q 'not being kept' "$WORK/first.log" && fail "the first copy does not keep: $(cat "$WORK/first.log")"

first=${STARTED[0]}
second=${STARTED[1]}
type_in a "$first" '12+30='
type_in b "$second" '99999+1='
# The second clears its tape (Ctrl+T) and prints more: none of it may touch the kept lines.
on b xdotool key ctrl+t
type_in b "$second" '77*2='
type_in a "$first" '5-8='
printed=$(printed_lines a "$first")
grep -q -- '-3.00' <<<"$printed" || fail "the first copy's tape lacks its last total: $printed"
sleep 1.5
kill -9 "$first" "$second"
wait "$first" "$second" 2>/dev/null || true
forget "$first" "$second"

start_app a again
restored=$(printed_lines a "$APP")
[ "$restored" = "$printed" ] || fail "the restored tape differs from the first copy's:"$'\n'"$restored"$'\n'"printed:"$'\n'"$printed"
grep -q 99999 <<<"$restored" && fail "the second copy's lines reached the journal"
echo "ok"
