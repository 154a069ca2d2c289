#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Typing 5+3 and Enter, Ctrl+C puts the padded display on the clipboard; "Copy Tape" from the pop-up menu
# puts the whole tape there, thirty lines each ended by CR LF, the sum's lines at the end.
source "$(dirname "$0")/e2e_lib.sh"
start_x

start_numvane app
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
read -r x y _ < <(geometry "$win")

xdotool windowfocus --sync "$win"
xdotool type --delay 60 '5+3'
xdotool key --delay 60 Return ctrl+c

clip() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
display_copied() { clip | grep -Eq '^ +8\.00 *$'; }
wait_for 10 display_copied || fail "clipboard after Ctrl+C: '$(clip)'"

# The pop-up menu at the mouse over the calculator; its first item is Copy Tape.
windows_before=$(xdotool search --onlyvisible --pid "$app" | wc -l)
menu_open() { [ "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -gt "$windows_before" ]; }
menu_closed() { ! menu_open; }
# The keyboard's menu key opens it too.
xdotool key Menu
wait_for 10 menu_open || fail "the menu key opened no pop-up menu"
xdotool key Escape
wait_for 10 menu_closed || fail "the pop-up menu did not close on Escape"
xdotool mousemove $((x + 2 + 98)) $((y + 2 + 100)) click 3
wait_for 10 menu_open || fail "no pop-up menu appeared"
xdotool key --delay 100 Down Return
tape_copied() { [ "$(clip | tr -cd '\n' | wc -c)" = 30 ]; }
wait_for 10 tape_copied || fail "clipboard after Copy Tape: '$(clip | od -c | head)'"

clip >"$WORK/tape.txt"
[ "$(tr -cd '\r' <"$WORK/tape.txt" | wc -c)" = 30 ] || fail "not every line ends with CR LF"
[ "$(grep -c $'\r$' "$WORK/tape.txt")" = 30 ] || fail "a line ends without CR"
tail -n 4 "$WORK/tape.txt" | grep -q '8\.00' || fail "the total is not among the last lines: $(od -c "$WORK/tape.txt" | tail)"
tail -n 1 "$WORK/tape.txt" | grep -q '^__*' || fail "the tape does not end with the separator"
head -n 20 "$WORK/tape.txt" | grep -qv $'^\r$' && fail "blank paper expected at the top of the tape"
running "$app" || fail "the program went away"
rm -f "$WORK/tape.txt"
echo "ok"
