#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web item with no browser anywhere: nothing is printed and the program runs on. With a browser, the
# browser does not inherit the platform plugin the program chose for itself (QT_QPA_PLATFORM).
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
kill -9 "$app"
wait "$app" 2>/dev/null || true

# A desktop with both Wayland and X displays, where the program picks X11 itself: the browser it starts
# (here a stand-in that writes down its environment) gets no QT_QPA_PLATFORM.
printf '#!/bin/sh\n/usr/bin/env > "%s"\n' "$WORK/browser.env" >"$WORK/bin/xdg-open"
chmod 755 "$WORK/bin/xdg-open"
QT_QPA_PLATFORM= WAYLAND_DISPLAY=wayland-nowhere PATH="$WORK/bin" BROWSER= DEFAULT_BROWSER= start_numvane browser
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared with both displays"
read -r x y _ < <(geometry "$win")
windows_before=$(xdotool search --onlyvisible --pid "$app" | wc -l)
xdotool mousemove $((x + 2 + 98)) $((y + 2 + 100)) click 3
wait_for 10 menu_open || fail "no pop-up menu appeared"
xdotool key --delay 150 Up Up Return
wait_for 20 test -s "$WORK/browser.env" || fail "the stand-in browser was not started"
grep -q '^WAYLAND_DISPLAY=wayland-nowhere$' "$WORK/browser.env" || fail "the browser lost the environment"
! grep -q '^QT_QPA_PLATFORM=' "$WORK/browser.env" ||
    fail "the browser inherited $(grep '^QT_QPA_PLATFORM=' "$WORK/browser.env")"
echo "ok"
