#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A clipboard owner that never answers (a real X client, xclip, stopped with SIGSTOP while it owns the
# clipboard) does not freeze the window: after Ctrl+V the pop-up menu still opens at once, the keys typed
# meanwhile are typed once the paste gave up, one line on stderr says the clipboard did not answer, and Esc
# stops a waiting paste at once.
source "$(dirname "$0")/e2e_lib.sh"
start_x

clip() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

start_numvane app
APP=$LAST_PID
WIN=$(wait_window "$APP") || fail "no window appeared"

# silent_owner: xclip owns the clipboard, then stops; its pid in $OWNER.
silent_owner() {
    echo 123 >"$WORK/owned"
    xclip -quiet -selection clipboard -i "$WORK/owned" >/dev/null 2>&1 &
    OWNER=$!
    STARTED+=("$OWNER")
    wait_for 15 sh -c 'timeout 2 xclip -o -selection clipboard | grep -qx 123' || fail "xclip did not take the clipboard"
    kill -STOP "$OWNER"
}

# The display as Ctrl+C copies it, blanks trimmed (the program then owns the clipboard).
display() {
    xdotool key ctrl+c
    wait_for 5 sh -c '[ -n "$(timeout 2 xclip -o -selection clipboard 2>/dev/null | tr -d " ")" ]' || true
    clip | tr -d ' '
}

# 1. Ctrl+V with a silent owner, then keys and the pop-up menu while the paste waits.
silent_owner
xdotool windowfocus --sync "$WIN"
xdotool key ctrl+v
xdotool type --delay 50 '5+3='
read -r x y _ < <(geometry "$WIN")
before=$(xdotool search --onlyvisible --pid "$APP" | wc -l)
xdotool mousemove $((x + 100)) $((y + 100)) click 3
# Qt's own clipboard would hold the window for five seconds per request, three requests for a text.
wait_for 2 test "$(xdotool search --onlyvisible --pid "$APP" | wc -l)" -gt "$before" ||
    fail "the pop-up menu did not open while the paste waited for the clipboard"
xdotool key Escape
wait_for 6 grep -q 'numvane: the clipboard did not answer within 3 seconds; nothing was pasted' "$WORK/app.log" ||
    fail "no line on stderr about the silent clipboard: $(cat "$WORK/app.log")"
[ "$(grep -c 'did not answer' "$WORK/app.log")" = 1 ] || fail "more than one line: $(cat "$WORK/app.log")"
kill -CONT "$OWNER" 2>/dev/null || true
kill "$OWNER" 2>/dev/null || true
wait "$OWNER" 2>/dev/null || true
forget "$OWNER"
xdotool windowfocus --sync "$WIN"
[ "$(display)" = "8.00" ] || fail "the keys typed while the paste waited were not typed after it: $(display)"

# 2. Esc stops a paste that waits: what follows it is typed at once, long before the clipboard would time out.
silent_owner
xdotool windowfocus --sync "$WIN"
xdotool key ctrl+v
sleep 0.3
xdotool key Escape
xdotool type --delay 50 '2*21='
sleep 0.5
[ "$(display)" = "42.00" ] || fail "Esc did not stop the waiting paste: $(display)"
sleep 3.5
[ "$(grep -c 'did not answer' "$WORK/app.log")" = 1 ] || fail "a stopped paste still said the clipboard did not answer"
kill -CONT "$OWNER" 2>/dev/null || true
kill "$OWNER" 2>/dev/null || true
wait "$OWNER" 2>/dev/null || true
forget "$OWNER"

# 3. An owner that answers still pastes.
echo '9*9=' | xclip -selection clipboard
xdotool windowfocus --sync "$WIN"
xdotool key ctrl+v
sleep 0.5
[ "$(display)" = "81.00" ] || fail "a paste from an answering owner did not type: $(display)"
echo "ok"
