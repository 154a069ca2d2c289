#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One copy per session: a second start ends with status 0 and leaves the first; after kill -9 of the only
# copy a new start runs; two starts at the same moment leave exactly one; without any lock it runs anyway.
source "$(dirname "$0")/e2e_lib.sh"
start_x

start_numvane first
first=$LAST_PID
wait_window "$first" >/dev/null || fail "no window appeared"

start_numvane second
second=$LAST_PID
wait_exit "$second" 20 || fail "the second start did not end"
[ "$EXIT_STATUS" = 0 ] || fail "the second start ended with status $EXIT_STATUS"
[ ! -s "$WORK/second.log" ] || fail "the second start printed: $(cat "$WORK/second.log")"
running "$first" || fail "the first copy went away"
[ "$(xdotool search --onlyvisible --name '^  Numvane$' | wc -l)" = 1 ] || fail "not exactly one window"

# A crashed copy leaves no lock behind.
kill -9 "$first"
wait "$first" 2>/dev/null || true
start_numvane after_kill
after=$LAST_PID
wait_window "$after" >/dev/null || fail "no window after kill -9 of the first copy"
kill "$after"
wait_exit "$after" 10 || fail "the program did not end on SIGTERM"

# Races: both start at once; exactly one stays.
for round in 1 2 3; do
    start_numvane "race${round}a"
    a=$LAST_PID
    start_numvane "race${round}b"
    b=$LAST_PID
    ended=""
    for _ in $(seq 200); do
        if ! running "$a"; then ended=$a; break; fi
        if ! running "$b"; then ended=$b; break; fi
        sleep 0.1
    done
    [ -n "$ended" ] || fail "round $round: neither start ended"
    wait "$ended" && status=0 || status=$?
    [ "$status" = 0 ] || fail "round $round: the ending start had status $status"
    if [ "$ended" = "$a" ]; then stays=$b; else stays=$a; fi
    wait_window "$stays" >/dev/null || fail "round $round: the other start shows no window"
    sleep 0.5
    running "$stays" || fail "round $round: both ended"
    kill -9 "$stays"
    wait "$stays" 2>/dev/null || true
done

# No lock at all (a directory stands where the lock file goes): the program still runs, and says so in one
# line on stderr.
mkdir -m 700 "$WORK/blocked"
mkdir "$WORK/blocked/Numvane.lock"
XDG_RUNTIME_DIR="$WORK/blocked" start_numvane nolock
nolock=$LAST_PID
wait_window "$nolock" >/dev/null || fail "a start without a lock shows no window"
[ "$(wc -l <"$WORK/nolock.log")" = 1 ] || fail "expected one line on stderr, got: $(cat "$WORK/nolock.log")"
grep -q '^numvane: running without the single-instance guard: ' "$WORK/nolock.log" ||
    fail "unexpected line: $(cat "$WORK/nolock.log")"
kill "$nolock"
wait_exit "$nolock" 10 || fail "the unguarded copy did not end on SIGTERM"
rm -f "$WORK/nolock.log"
echo "ok"
