#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Under a small window manager (openbox): the window stays above a window raised after it, moves by the
# window manager's own move when dragged by its strip, and a second start restores it when minimised.
source "$(dirname "$0")/e2e_lib.sh"
need openbox xmessage
start_x

openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
STARTED+=("$!")
wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"

# Another window first; once the window manager lists it, it manages windows. A window mapped while it
# is still starting up can be lost, so the probe is started again if it does not show.
other=""
find_other() { other=$(xdotool search --onlyvisible --name '^xmessage$' | head -n1) && [ -n "$other" ]; }
managed() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | grep '#' | sed 's/.*# //' | tr ',' ' '); do
        [ "$((id))" = "$other" ] && return 0
    done
    return 1
}
for attempt in 1 2 3 4; do
    xmessage -geometry 400x400+262+134 'on top?' >"$WORK/xmessage.log" 2>&1 &
    probe=$!
    STARTED+=("$probe")
    if wait_for 5 find_other && wait_for 5 managed; then
        break
    fi
    kill "$probe" 2>/dev/null || true
    other=""
done
[ -n "$other" ] || fail "the window manager does not manage windows"

start_numvane first
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
read -r x y w h < <(geometry "$win")
[ "$w" = 200 ] && [ "$h" = 446 ] || fail "window is ${w}x${h} under the window manager"

# The other window, raised and activated after ours: ours must still be above.
xdotool windowactivate --sync "$other" || xdotool windowraise "$other" || fail "could not raise the other window"
above() {
    local ours="" theirs="" i=0 id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' ' '); do
        i=$((i + 1))
        [ "$((id))" = "$win" ] && ours=$i
        [ "$((id))" = "$other" ] && theirs=$i
    done
    [ -n "$ours" ] && [ -n "$theirs" ] && [ "$ours" -gt "$theirs" ]
}
wait_for 10 above || fail "the window is not above the window raised after it: $(xprop -root _NET_CLIENT_LIST_STACKING)"

# Dragged by the strip, the window manager moves it.
read -r x y _ < <(geometry "$win")
xdotool mousemove $((x + 100)) $((y + 30)) mousedown 1
xdotool mousemove $((x + 110)) $((y + 35))
xdotool mousemove $((x + 130)) $((y + 55))
xdotool mousemove $((x + 160)) $((y + 80))
xdotool mouseup 1
moved() { read -r nx ny _ < <(geometry "$win") && [ "$nx" != "$x" ] && [ "$ny" != "$y" ]; }
wait_for 10 moved || fail "dragging the strip did not move the window (still at $(geometry "$win"))"

# Minimised, a second start brings it back.
xdotool windowminimize --sync "$win" || fail "could not minimise"
start_numvane second
second=$LAST_PID
wait_exit "$second" 20 || fail "the second start did not end"
[ "$EXIT_STATUS" = 0 ] || fail "the second start ended with status $EXIT_STATUS"
restored() { xwininfo -id "$win" | grep -c 'IsViewable' >/dev/null && ! xprop -id "$win" _NET_WM_STATE | grep -q HIDDEN; }
wait_for 10 restored || fail "the minimised first copy was not restored: $(xprop -id "$win" _NET_WM_STATE)"
running "$app" || fail "the first copy went away"
echo "ok"
