#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The kept tape through crash after crash, with two sessions of one user every round: two copies of the
# program on two X servers with their own runtime folders and one data folder, started at once, both
# typing (the one that does not hold the journal also clears its tape), then both killed with kill -9 at a
# random moment while the holder types. Each start must put back exactly a prefix of what was printed: the
# lines the holder showed at its last look, then none, some or all of the lines typed after it, and nothing
# of the other copy's.
#
#   kept_tape_crash_loop.sh PROGRAM [ROUNDS]     ROUNDS default 50 (the test command runs 3)
#
# Exit 77 (skipped) when a tool is missing.
source "$(dirname "$0")/../../app/tests/e2e/e2e_lib.sh"
rounds=${2:-50}

mkdir -p "$XDG_CONFIG_HOME/numvane"
printf '[General]\nKeepTape=true\n' >"$XDG_CONFIG_HOME/numvane/numvane.conf"
start_sessions

type_in() {
    on "$1" xdotool windowfocus --sync "$(on "$1" window_of "$2")" 2>/dev/null || return 0
    on "$1" xdotool type --delay 30 "$3" 2>/dev/null || true
}

seen=""  # the holder's lines at its last look
extra_line="7777 +"
extra_count=0
for round in $(seq "$rounds"); do
    : >"$WORK/a.log"
    : >"$WORK/b.log"
    if ((RANDOM % 2)); then order=(a b); else order=(b a); fi
    declare -A pid=()
    for session in "${order[@]}"; do
        start_in "$session" "$session"
        pid[$session]=$LAST_PID
    done
    for session in a b; do
        on "$session" wait_window "${pid[$session]}" >/dev/null || fail "round $round: no window in session $session"
    done
    wait_for 10 sh -c "grep -q 'kept by another copy' '$WORK/a.log' '$WORK/b.log'" ||
        fail "round $round: neither copy says the other keeps the tape: $(cat "$WORK/a.log" "$WORK/b.log")"
    if grep -q 'kept by another copy' "$WORK/a.log"; then holder=b other=a; else holder=a other=b; fi
    grep -q 'kept by another copy' "$WORK/$holder.log" && fail "round $round: both copies refused the journal"

    # What came back: the lines seen, then at most extra_count lines typed after the last look.
    restored=$(printed_lines "$holder" "${pid[$holder]}")
    head_part=$(head -n "$(grep -c . <<<"$seen")" <<<"$restored")
    [ -z "$seen" ] || [ "$head_part" = "$seen" ] ||
        fail "round $round: the lines seen before the crash did not all come back:"$'\n'"$restored"$'\n'"seen:"$'\n'"$seen"
    tail_part=$(tail -n +"$(($(grep -c . <<<"$seen") + 1))" <<<"$restored")
    if [ -n "$tail_part" ]; then
        [ -z "$(grep -vxF "$extra_line" <<<"$tail_part")" ] ||
            fail "round $round: lines that were never printed came back:"$'\n'"$tail_part"
        (($(grep -c . <<<"$tail_part") <= extra_count)) || fail "round $round: more lines came back than were typed"
    fi
    grep -q 99999 <<<"$restored" && fail "round $round: the other copy's lines reached the journal"

    type_in "$holder" "${pid[$holder]}" "$round+$round="
    type_in "$other" "${pid[$other]}" "99999+1="
    on "$other" xdotool key ctrl+t 2>/dev/null || true
    seen=$(printed_lines "$holder" "${pid[$holder]}")
    grep -q "^$round =\$" <<<"$seen" || fail "round $round: the holder's sum is not on its tape:"$'\n'"$seen"

    # More lines, and both killed at a random moment while they are typed.
    extra_count=4
    type_in "$holder" "${pid[$holder]}" "7777+7777+7777+7777+" &
    typist=$!
    sleep "0.$((RANDOM % 8))"
    kill -9 "${pid[a]}" "${pid[b]}" 2>/dev/null || true
    wait "${pid[a]}" "${pid[b]}" 2>/dev/null || true
    wait "$typist" 2>/dev/null || true
    forget "${pid[a]}" "${pid[b]}"
    echo "round $round: session $holder kept $(grep -c . <<<"$seen") lines"
done
echo "ok: $rounds rounds"
