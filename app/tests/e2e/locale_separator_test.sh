#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One decimal separator for both programs: the window and numvane-tape, started in the same environment, read
# "1,5+1=" alike. With a German locale named but not installed both take the point (15 + 1), and numvane-tape
# says so on stderr; with it installed (compiled into a folder of the test's own) both take the comma.
# Usage: locale_separator_test.sh path/to/numvane path/to/numvane-tape
source "$(dirname "$0")/e2e_lib.sh"
TAPE=${2:?usage: $0 path/to/numvane path/to/numvane-tape}
start_x

clip() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# window_total: starts the window, types 1,5+1 and Enter, and prints the display as Ctrl+C copies it.
window_total() {
    start_numvane "app$1"
    local app=$LAST_PID win
    win=$(wait_window "$app") || fail "no window appeared"
    xdotool windowfocus --sync "$win"
    xdotool type --delay 60 '1,5+1'
    xdotool key --delay 60 Return ctrl+c
    copied() { [ -n "$(clip | tr -d ' ')" ]; }
    wait_for 10 copied || fail "nothing copied"
    clip | tr -d ' '
    kill "$app"
    wait_exit "$app" 10 || fail "the window did not close"
}

export LC_ALL= LC_NUMERIC= LANG=de_DE
mkdir -m 700 "$WORK/locales"
export LOCPATH="$WORK/locales"

# Not installed: the point in both, and one line from numvane-tape.
window=$(window_total 1)
tape=$("$TAPE" --total '1,5+1=' 2>"$WORK/tape.err")
[ "$window" = "16.00" ] || fail "the window read 1,5+1= as $window"
[ "$tape" = "16.00" ] || fail "numvane-tape read 1,5+1= as $tape"
grep -q "the locale 'de_DE' is not installed" "$WORK/tape.err" || fail "numvane-tape said: $(cat "$WORK/tape.err")"

# Installed: the comma in both, and nothing on stderr.
if ! command -v localedef >/dev/null || ! localedef -i de_DE -f ISO-8859-1 "$WORK/locales/de_DE" >/dev/null 2>&1; then
    echo "skipped the installed case: localedef could not compile de_DE"
    echo "ok"
    exit 0
fi
window=$(window_total 2)
tape=$("$TAPE" --total '1,5+1=' 2>"$WORK/tape.err")
[ "$window" = "2,50" ] || fail "the window read 1,5+1= as $window"
[ "$tape" = "2,50" ] || fail "numvane-tape read 1,5+1= as $tape"
[ ! -s "$WORK/tape.err" ] || fail "numvane-tape said: $(cat "$WORK/tape.err")"
echo "ok"
