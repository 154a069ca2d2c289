#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web item with no browser anywhere: nothing is printed and the program runs on.
source "$(dirname "$0")/e2e_lib.sh"
start_x

mkdir -m 700 "$WORK/bin"
PATH="$WORK/bin" BROWSER= DEFAULT_BROWSER= start_numvane app
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
read -r x y _ < <(geometry "$win")
windows_before=$(xdotool search --onlyvisible --pid "$app" | wc -l)
menu_open() { [ "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -gt "$windows_before" ]; }
menu_closed() { ! menu_open; }
xdotool mousemove $((x + 2 + 98)) $((y + 2 + 100)) click 3
wait_for 10 menu_open || fail "no pop-up menu appeared"
# From the end of the menu: the copyright line, then the web item.
xdotool key --delay 150 Up Up Return
wait_for 10 menu_closed || fail "the menu stayed open"
sleep 1
running "$app" || fail "the program ended"
[ -s "$WORK/app.log" ] && fail "the web item printed: $(cat "$WORK/app.log")"
echo "ok"
