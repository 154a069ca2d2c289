#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tape and the menu from the keyboard: with the focus in the calculator, Page Up scrolls the tape (its
# pixels change) and Ctrl+End brings the same pixels back, without touching the calculation; Shift+F10 opens
# the pop-up menu below the display, wherever the mouse is.
source "$(dirname "$0")/e2e_lib.sh"
need xwd md5sum
start_x

start_numvane app
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
read -r x y w h < <(geometry "$win")
# The mouse away from the window: no tooltip or hover may change the pixels compared.
xdotool mousemove 0 0
xdotool windowfocus --sync "$win"

# Forty lines of different numbers: more than a page of the tape.
for n in $(seq 11 50); do
    xdotool type --delay 20 "$n+"
done
xdotool key Return
clip() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
xdotool key ctrl+c
display_is() { clip | grep -Eq "^ *$1 *\$"; }
wait_for 10 display_is 1270\\.00 || fail "display after the sum: '$(clip)'"

shot() { xwd -silent -id "$win" | md5sum | cut -d' ' -f1; }
settled() {
    local a b
    a=$(shot)
    sleep 0.3
    b=$(shot)
    [ "$a" = "$b" ] && echo "$a"
}
at_end=$(wait_for 5 settled && settled) || fail "the window never settled"

xdotool key Prior
scrolled() { [ "$(shot)" != "$at_end" ]; }
wait_for 5 scrolled || fail "Page Up left the tape's pixels as they were"
xdotool key Prior Prior Next
xdotool key ctrl+Home
wait_for 5 scrolled || fail "Ctrl+Home showed the end of the tape"
xdotool key ctrl+End
back() { [ "$(shot)" = "$at_end" ]; }
wait_for 5 back || fail "Ctrl+End did not bring the end of the tape back"
xdotool key ctrl+c
wait_for 10 display_is 1270\\.00 || fail "the tape keys changed the display: '$(clip)'"

# Shift+F10: the menu opens below the display, not at the mouse in the corner.
windows_before=$(xdotool search --onlyvisible --pid "$app" | wc -l)
menu_open() { [ "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -gt "$windows_before" ]; }
xdotool key shift+F10
wait_for 10 menu_open || fail "Shift+F10 opened no pop-up menu"
menu=""
for id in $(xdotool search --onlyvisible --pid "$app"); do
    [ "$id" = "$win" ] || menu=$id
done
read -r mx my _ < <(geometry "$menu")
((mx >= x && mx < x + w && my > y && my < y + h)) ||
    fail "the menu opened at $mx,$my, not on the window at $x,$y ${w}x$h"
xdotool key Escape
menu_closed() { ! menu_open; }
wait_for 10 menu_closed || fail "the pop-up menu did not close on Escape"
xdotool key ctrl+c
wait_for 10 display_is 1270\\.00 || fail "the menu keys changed the display: '$(clip)'"
running "$app" || fail "the program went away"
echo "ok"
