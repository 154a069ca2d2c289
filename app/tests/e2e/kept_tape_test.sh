#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keep Tape end to end: a session at the defaults leaves no files; turned on from the menu, the tape
# survives kill -9; the clear-tape key and turning it off leave blank paper; a read-only data folder and
# a journal of random bytes start normally with one message; ten simultaneous starts with kills between
# them leave a journal that puts back exactly the printed lines.
source "$(dirname "$0")/e2e_lib.sh"
start_x

journal=$XDG_DATA_HOME/numvane/tape.journal
clip() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
blank_paper=$(printf '\r\n%.0s' $(seq 30); echo .)

# menu APP KEYS...: opens the pop-up menu over the tape of APP's window and presses KEYS in it.
menu() {
    local app=$1 win x y before
    shift
    win=$(window_of "$app")
    read -r x y _ < <(geometry "$win")
    before=$(xdotool search --onlyvisible --pid "$app" | wc -l)
    xdotool mousemove $((x + 100)) $((y + 100)) click 3
    wait_for 10 test "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -gt "$before" || fail "no pop-up menu"
    xdotool key --delay 100 "$@"
    wait_for 10 test "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -eq "$before" || fail "the menu stayed open"
}

# tape_of APP: prints APP's tape as Copy Tape puts it on the clipboard (CR LF line ends kept).
tape_of() {
    echo "untouched" | xclip -selection clipboard
    menu "$1" Down Return
    wait_for 10 sh -c '! timeout 5 xclip -o -selection clipboard | grep -qx untouched' || fail "Copy Tape copied nothing"
    clip
    echo .
}

type_in() {
    xdotool windowfocus --sync "$(window_of "$1")"
    xdotool type --delay 60 "$2"
}

# start APP_NAME: the program with its window; its pid in $APP.
start() {
    start_numvane "$1"
    APP=$LAST_PID
    wait_window "$APP" >/dev/null || fail "$1: no window appeared"
}

kill9() {
    kill -9 "$1"
    wait "$1" 2>/dev/null || true
}

folder_empty() { [ -z "$(ls -A "$1")" ]; }

# 1. Every setting at its default: a session that prints and ends cleanly keeps no files.
start defaults
type_in "$APP" '5+3='
xdotool mousemove "$(($(geometry "$(window_of "$APP")" | cut -d' ' -f1) + 20))" \
    "$(($(geometry "$(window_of "$APP")" | cut -d' ' -f2) + 14))" click 1
wait_exit "$APP" 10 || fail "a click on the picture did not end the program"
folder_empty "$XDG_DATA_HOME" || fail "the data folder is not empty: $(ls -AR "$XDG_DATA_HOME")"
folder_empty "$XDG_CONFIG_HOME" || fail "the settings folder is not empty: $(ls -AR "$XDG_CONFIG_HOME")"

# 2. Keep Tape on from the menu (right click, then K), a sum, kill -9 a second later: the same tape.
start keep
menu "$APP" k
[ -f "$journal" ] || fail "Keep Tape made no journal"
grep -q '^KeepTape=true' "$XDG_CONFIG_HOME/numvane/numvane.conf" || fail "Keep Tape was not remembered"
type_in "$APP" '12.5-42.5='
before=$(tape_of "$APP")
sleep 1
kill9 "$APP"
start restored
after=$(tape_of "$APP")
[ "$after" = "$before" ] || fail "the tape after kill -9 differs:"$'\n'"$(od -c <<<"$after" | tail -5)"$'\n'"before:"$'\n'"$(od -c <<<"$before" | tail -5)"
grep -q -- '-30.00' <<<"$after" || fail "the sum is not on the restored tape"

# 3. The clear-tape key (Ctrl+T) clears the kept tape too.
xdotool windowfocus --sync "$(window_of "$APP")"
xdotool key ctrl+t
sleep 0.5
kill9 "$APP"
start cleared
[ "$(tape_of "$APP")" = "$blank_paper" ] || fail "the tape after CT and a restart is not blank paper"

# 4. Keep Tape off asks first while printed lines are kept: Esc keeps them, Delete Kept Tape deletes the
# journal, and a restart shows blank paper.
# stop_keeping APP KEY: unticks Keep Tape from the menu and answers the question with KEY.
stop_keeping() {
    local app=$1 win x y before
    win=$(window_of "$app")
    read -r x y _ < <(geometry "$win")
    before=$(xdotool search --onlyvisible --pid "$app" | wc -l)
    xdotool mousemove $((x + 100)) $((y + 100)) click 3
    wait_for 10 test "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -gt "$before" || fail "no pop-up menu"
    xdotool key k
    sleep 0.5
    wait_for 10 test "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -eq $((before + 1)) ||
        fail "no question before the kept tape is deleted"
    # The answer goes to the question, once it has the focus.
    local question
    wait_for 10 xdotool search --all --onlyvisible --pid "$app" --name '^Keep Tape$' || fail "the question has no title"
    question=$(xdotool search --all --onlyvisible --pid "$app" --name '^Keep Tape$' | head -1)
    # Without a window manager the toolkit can take the focus a moment after the X server gives it, and
    # a key typed in between is dropped: the answer is typed again while the question is still up.
    local tries=0
    until wait_for 3 test "$(xdotool search --onlyvisible --pid "$app" | wc -l)" -eq "$before"; do
        ((++tries <= 4)) || fail "the question stayed"
        xdotool windowfocus --sync "$question" 2>/dev/null || true
        xdotool key "$2"
    done
}
type_in "$APP" '7+8='
stop_keeping "$APP" Escape
[ -f "$journal" ] || fail "answering Esc to the question deleted the journal"
grep -q '^KeepTape=true' "$XDG_CONFIG_HOME/numvane/numvane.conf" || fail "answering Esc turned Keep Tape off"
# The button's letter alone: the question takes it as Esc, from the focused button, while Alt+D is a
# shortcut that only the window Qt takes for active answers, which under load can lag behind the focus.
stop_keeping "$APP" d
# The journal goes first, then the setting is written.
wait_for 10 grep -q '^KeepTape=false' "$XDG_CONFIG_HOME/numvane/numvane.conf" || fail "Keep Tape off was not remembered"
[ ! -e "$journal" ] || fail "turning Keep Tape off left the journal"
kill9 "$APP"
start off
[ "$(tape_of "$APP")" = "$blank_paper" ] || fail "the tape after Keep Tape off and a restart is not blank paper"
grep -q '^KeepTape=false' "$XDG_CONFIG_HOME/numvane/numvane.conf" || fail "Keep Tape off was not remembered"
kill9 "$APP"
printf '[General]\nKeepTape=true\n' >"$XDG_CONFIG_HOME/numvane/numvane.conf"

# 5. A read-only data folder: the program starts, says once that the tape is not kept, and works.
mkdir -p "$XDG_DATA_HOME/numvane"
if [ "$(id -u)" = 0 ]; then
    # Permissions do not stop root: a read-only mount of the folder in a mount namespace of its own does.
    if unshare -m sh -c "mount --bind '$XDG_DATA_HOME/numvane' '$XDG_DATA_HOME/numvane' &&
            mount -o remount,bind,ro '$XDG_DATA_HOME/numvane' && ! touch '$XDG_DATA_HOME/numvane/x' 2>/dev/null"; then
        unshare -m sh -c "mount --bind '$XDG_DATA_HOME/numvane' '$XDG_DATA_HOME/numvane' &&
            mount -o remount,bind,ro '$XDG_DATA_HOME/numvane' && exec '$NUMVANE'" >"$WORK/readonly.log" 2>&1 &
        LAST_PID=$!
        STARTED+=("$LAST_PID")
        readonly_ok=1
    else
        echo "note: no read-only mount here; the read-only folder case was skipped"
        readonly_ok=0
    fi
else
    chmod 500 "$XDG_DATA_HOME/numvane"
    start_numvane readonly
    readonly_ok=1
fi
if ((readonly_ok)); then
    APP=$LAST_PID
    wait_window "$APP" >/dev/null || fail "no window with a read-only data folder"
    type_in "$APP" '2+2='
    grep -q 'numvane: the tape is not being kept: cannot write .*; trying again at the next line' "$WORK/readonly.log" ||
        fail "no message about the read-only folder: $(cat "$WORK/readonly.log")"
    [ "$(grep -c 'not being kept' "$WORK/readonly.log")" = 1 ] || fail "more than one message: $(cat "$WORK/readonly.log")"
    grep -q -- '4.00' <<<"$(tape_of "$APP")" || fail "the calculator did not work with a read-only data folder"
    kill9 "$APP"
    chmod 700 "$XDG_DATA_HOME/numvane"
fi

# 6. A journal of random bytes: moved aside, blank paper, one message.
head -c 4096 /dev/urandom >"$journal"
chmod 600 "$journal"
start random
grep -q "numvane: the kept tape $journal could not be read (not a tape journal); it was moved aside to $journal.unreadable-[0-9]\{8\}-[0-9]\{6\}; starting with blank paper" \
    "$WORK/random.log" || fail "no message about the unreadable journal: $(cat "$WORK/random.log")"
[ "$(tape_of "$APP")" = "$blank_paper" ] || fail "an unreadable journal did not give blank paper"
[ "$(find "$XDG_DATA_HOME/numvane" -name 'tape.journal.unreadable-*' | wc -l)" = 1 ] || fail "nothing moved aside"
kill9 "$APP"

# 7. Ten simultaneous starts, three times, each time the running copy prints and is killed: the journal
#    puts back exactly the lines printed.
for round in 1 2 3; do
    pids=()
    for i in $(seq 10); do
        start_numvane "race$round-$i"
        pids+=("$LAST_PID")
    done
    winner=""
    for _ in $(seq 100); do
        for pid in "${pids[@]}"; do
            if window_of "$pid" >/dev/null 2>&1; then
                winner=$pid
                break 2
            fi
        done
        sleep 0.1
    done
    [ -n "$winner" ] || fail "round $round: no copy showed a window"
    # The others end while the winner holds the lock: one still starting after the kill below would
    # rightly become the next running copy. Their come-forward requests are in before the typing too.
    for pid in "${pids[@]}"; do
        [ "$pid" = "$winner" ] || wait_exit "$pid" 20 || fail "round $round: a second copy did not end"
    done
    type_in "$winner" "$round+$round$round="
    printed=$(tape_of "$winner")
    # Told apart here: keys that never reached the copy, and lines its journal lost (found at the end).
    grep -c -- '\*' <<<"$printed" | grep -qx "$round" ||
        fail "round $round: the copy that showed its window has not every total so far: $printed"
    kill9 "$winner"
done
start final
[ "$(tape_of "$APP")" = "$printed" ] || fail "after the races the tape differs from the lines printed"
grep -c -- '\*' <<<"$printed" | grep -qx 3 || fail "not every round's total is on the tape: $printed"
echo "ok"
