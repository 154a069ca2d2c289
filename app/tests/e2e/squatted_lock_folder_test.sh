#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Another local user squats the last lock folder, /tmp/numvane-<uid>, with a directory, a file or a symbolic
# link, and XDG_RUNTIME_DIR is unset (su, ssh -X, minimal sessions). The program still starts: with a home of
# its own it takes the state folder there, and a second start ends quietly; with no usable home it runs
# without the guard and says so in one line. The squat is left exactly as it was.
source "$(dirname "$0")/e2e_lib.sh"
need flock stat chown

uid=$(id -u)
squat=/tmp/numvane-$uid
other=nobody
# Making a file that belongs to someone else needs root.
[ "$uid" = 0 ] || { echo "skipped: not root, cannot make files of another user at $squat"; exit 77; }
id "$other" >/dev/null 2>&1 || { echo "skipped: no user $other to squat $squat"; exit 77; }
# The run folder of the user comes before the state folder and the squat: with one, neither is reached.
if [ -d "/run/user/$uid" ] && [ ! -L "/run/user/$uid" ] && [ "$(stat -c %u "/run/user/$uid")" = "$uid" ]; then
    echo "skipped: /run/user/$uid exists and would hold the lock"
    exit 77
fi
# One run of this test at a time (the squat's path is shared by every build), and never over a real folder.
exec 9<"$0"
flock -w 300 9 || fail "another run of this test holds the squat"
[ ! -e "$squat" ] && [ ! -L "$squat" ] || { echo "skipped: $squat already exists; not touching it"; exit 77; }

# Without XDG_RUNTIME_DIR the toolkit makes its own fallback folder in /tmp: take it away again if this test
# made it (rmdir leaves it to anyone else who has put something in it meanwhile).
qt_runtime=/tmp/runtime-$(id -un)
[ -e "$qt_runtime" ] && made_qt_runtime="" || made_qt_runtime=1
remove_squat() { rm -rf --one-file-system "$squat" 2>/dev/null || rm -f "$squat"; }
trap 'remove_squat; [ -z "$made_qt_runtime" ] || rmdir "$qt_runtime" 2>/dev/null || true; cleanup' EXIT

# What the program printed itself: the toolkit's note on the unset XDG_RUNTIME_DIR is not ours.
own_lines() { grep -v '^QStandardPaths: ' "$1" || true; }

unset XDG_RUNTIME_DIR XDG_STATE_HOME
mkdir -m 755 "$WORK/target"
start_x

for kind in directory file link; do
    case $kind in
    directory) mkdir -m 700 "$squat" ;;
    file) : >"$squat" ;;
    link) ln -s "$WORK/target" "$squat" ;;
    esac
    chown -h "$other" "$squat"
    before=$(stat -c '%U %F %a' "$squat")

    # A home of its own: the lock goes to its state folder; a second start ends quietly.
    export HOME="$WORK/home-$kind"
    mkdir -m 700 "$HOME"
    start_numvane "$kind-first"
    first=$LAST_PID
    wait_window "$first" >/dev/null || fail "$kind at $squat: no window"
    state="$HOME/.local/state/numvane"
    [ -e "$state/Numvane.lock" ] || fail "$kind at $squat: no lock in $state"
    [ "$(stat -c %a "$state")" = 700 ] || fail "$state has mode $(stat -c %a "$state")"
    start_numvane "$kind-second"
    second=$LAST_PID
    wait_exit "$second" 20 || fail "$kind at $squat: the second start did not end"
    [ "$EXIT_STATUS" = 0 ] || fail "$kind at $squat: the second start ended with status $EXIT_STATUS"
    [ -z "$(own_lines "$WORK/$kind-second.log")" ] || fail "$kind at $squat: the second start printed something"
    running "$first" || fail "$kind at $squat: the first copy went away"
    [ -z "$(own_lines "$WORK/$kind-first.log")" ] || fail "$kind at $squat: the first copy printed something"
    kill "$first"
    wait_exit "$first" 10 || fail "$kind at $squat: the program did not end on SIGTERM"

    # No usable home either: the squat leaves no folder at all, and the program runs unguarded.
    export HOME="$WORK/no-home-$kind"
    start_numvane "$kind-unguarded"
    alone=$LAST_PID
    wait_window "$alone" >/dev/null || fail "$kind at $squat and no home: no window"
    log="$WORK/$kind-unguarded.log"
    [ "$(own_lines "$log" | wc -l)" = 1 ] || fail "$kind at $squat and no home: expected one line on stderr"
    own_lines "$log" | grep -q "^numvane: running without the single-instance guard: .*$squat" ||
        fail "$kind at $squat and no home: unexpected line"
    kill "$alone"
    wait_exit "$alone" 10 || fail "$kind at $squat: the unguarded copy did not end on SIGTERM"

    [ "$(stat -c '%U %F %a' "$squat")" = "$before" ] || fail "$kind at $squat was changed: $(stat -c '%U %F %a' "$squat")"
    [ -z "$(ls -A "$WORK/target")" ] || fail "something was made through the link: $(ls -A "$WORK/target")"
    remove_squat
    echo "  $kind at $squat: starts with the state folder; unguarded without a home"
done
echo "ok"
