#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window as a user sees it: 200 x 446, centred, undecorated, marked to stay on top; dragged by its
# strip; closed by a click on a picture.
source "$(dirname "$0")/e2e_lib.sh"
start_x

start_numvane first
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"

read -r x y w h < <(geometry "$win")
[ "$w" = 200 ] && [ "$h" = 446 ] || fail "window is ${w}x${h}, not 200x446"
[ "$x" = $(((1024 - 200) / 2)) ] && [ "$y" = $(((768 - 446) / 2)) ] || fail "window at $x,$y is not centred"

xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "no stay-on-top hint: $(xprop -id "$win" _NET_WM_STATE)"
# Motif hints: flags has MWM_HINTS_DECORATIONS (2) and the decorations are none.
hints=$(xprop -id "$win" _MOTIF_WM_HINTS)
echo "$hints" | grep -Eq '= 0x2, 0x[0-9a-f]+, 0x0' || fail "window asks for decorations: $hints"
xprop -id "$win" WM_NAME | grep -q '"  Numvane"' || fail "caption: $(xprop -id "$win" WM_NAME)"

# Press on the navy strip between the pictures and drag.
xdotool mousemove $((x + 2 + 100)) $((y + 2 + 30))
xdotool mousedown 1
xdotool mousemove $((x + 2 + 120)) $((y + 2 + 40))
xdotool mousemove $((x + 2 + 140)) $((y + 2 + 70))
xdotool mouseup 1
moved() { read -r nx ny _ < <(geometry "$win") && [ "$nx" = $((x + 40)) ] && [ "$ny" = $((y + 40)) ]; }
wait_for 10 moved || fail "strip drag left the window at $(geometry "$win"), expected $((x + 40)) $((y + 40))"
read -r x y _ < <(geometry "$win")

# A right click on a picture does nothing; a left click ends the program.
xdotool mousemove $((x + 2 + 164 + 14)) $((y + 2 + 4 + 11)) click 3
sleep 0.3
running "$app" || fail "a right click on the picture ended the program"
xdotool key Escape
xdotool mousemove $((x + 2 + 164 + 14)) $((y + 2 + 4 + 11)) click 1
wait_exit "$app" 10 || fail "a click on the close picture did not end the program"
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
echo "ok"
