#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The calculator with a real screen reader: Orca runs on a private session bus and accessibility bus, speaking
# through speech-dispatcher's dummy module, and its debug log is the record of what it said. 5+3 Enter speaks
# 8.00; 5/0 Enter speaks the error; Shift+F10 speaks the first item, Down the next items with their check
# states, the Appearance submenu its role and its radio items' states, and leaving the submenu names the item
# again; Orca's double KP_Enter ("Where Am I") reaches the calculator never: the tape and the display stay
# as they were. Skips (77) where Orca or its services are missing or Orca does not start.
source "$(dirname "$0")/e2e_lib.sh"
need orca speech-dispatcher
dummy=""
for candidate in /usr/lib/speech-dispatcher-modules/sd_dummy /usr/lib/*/speech-dispatcher-modules/sd_dummy; do
    [ -x "$candidate" ] && dummy=$candidate && break
done
[ -n "$dummy" ] || { echo "skipped: speech-dispatcher's dummy module is not installed (Debian package speech-dispatcher)"; exit 77; }
# The system's Python: Orca's and the registry's bindings come as Debian packages.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "skipped: pyatspi is not importable by $python (Debian package python3-pyatspi)"; exit 77; }

start_x

# Everything Orca and speech-dispatcher keep stays in the work folder.
mkdir -m 700 "$WORK/home" "$WORK/cache" "$WORK/orca" "$WORK/speechd" "$XDG_RUNTIME_DIR/speech-dispatcher"
export HOME="$WORK/home" XDG_CACHE_HOME="$WORK/cache" GSETTINGS_BACKEND=memory

start_accessibility_bus

# Speech goes to the dummy module, whose sound goes nowhere (libao's null driver).
echo "default_driver=null" >"$HOME/.libao"
cat >"$WORK/speechd/speechd.conf" <<CONF
AddModule "dummy" "$(basename "$dummy")" ""
DefaultModule dummy
AudioOutputMethod "libao"
CONF
socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
speech-dispatcher --run-single --timeout 0 --config-dir "$WORK/speechd" --module-dir "$(dirname "$dummy")" \
    --log-dir "$WORK" --communication-method unix_socket --socket-path "$socket" >"$WORK/speechd.log" 2>&1 &
SERVICES+=("$!")
export SPEECHD_ADDRESS="unix_socket:$socket"
wait_for 10 test -S "$socket" || { echo "skipped: speech-dispatcher did not start ($(tail -n 3 "$WORK/speechd.log"))"; exit 77; }

log="$WORK/orca-debug.out"
# Orca writes its debug log through a buffer of 8 KB, so its newest lines would show only after later ones:
# this opens that one file line-buffered, and changes nothing else Orca does.
mkdir -m 700 "$WORK/pysite"
cat >"$WORK/pysite/sitecustomize.py" <<'PY'
import builtins
import os

_open = builtins.open
_log = os.environ.get("NUMVANE_ORCA_LOG")


def _open_log_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == _log and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _open_log_line_buffered
PY
NUMVANE_ORCA_LOG="$log" PYTHONPATH="$WORK/pysite" \
    orca --user-prefs "$WORK/orca" --debug-file "$log" >"$WORK/orca.log" 2>&1 &
SERVICES+=("$!")
orca_ready() { grep -a -c "SPEECH OUTPUT: 'Screen reader on" "$log"; }
wait_for 90 orca_ready || { echo "skipped: Orca did not start ($(tail -n 3 "$WORK/orca.log"))"; exit 77; }

# What Orca said, one utterance a line; mark remembers how much was said before a step.
spoken() { grep -a "SPEECH OUTPUT: " "$log" | sed "s/^.*SPEECH OUTPUT: '//; s/'[ ]*{.*$//; s/'$//; s/ *$//"; }
MARK=0
mark() { MARK=$(spoken | wc -l); }
since_mark() { spoken | tail -n +"$((MARK + 1))"; }
# Whether a line said since the mark matches the extended expression $1 (grep -c reads all: no early end).
said() { since_mark | grep -c -E -e "$1" >/dev/null; }
# expect_said PATTERN WHAT: waits until Orca said a line matching PATTERN since the last mark.
expect_said() {
    wait_for 20 said "$1" || fail "$2: Orca did not say '$1'; it said: $(since_mark | tr '\n' '|')"
}
key() { xdotool key --delay 150 "$@"; }

start_numvane app
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
mark
xdotool windowfocus --sync "$win"
expect_said "Calculator" "the calculator taking the focus"

# A sum, then an error: the key echo and then the new display.
mark
xdotool type --delay 150 "5+3"
key Return
expect_said "8.00" "5+3 Enter"
said "^5$" || fail "the key echo of 5 is lost: $(since_mark | tr '\n' '|')"
mark
key Escape
xdotool type --delay 150 "5/0"
key Return
expect_said "error" "5/0 Enter"
key Escape

# The pop-up menu from the keyboard: its first item at once, then the items with their states.
mark
key shift+F10
expect_said "Copy Tape" "Shift+F10"
mark
key Down Down Down
expect_said "Keep Tape.* not checked" "Down to Keep Tape"
mark
key Down
expect_said "Item Count.* not checked" "Down to Item Count"
mark
key Down
expect_said "Appearance" "Down to Appearance"
said "Appearance.*(menu|collapsed)" || fail "the submenu's role is not said: $(since_mark | tr '\n' '|')"
mark
key Right
expect_said "^Classic" "Right into the Appearance submenu"
expect_said "^(checked|selected)" "the state of Classic"
mark
key Down
expect_said "^Dark" "Down to Dark"
expect_said "^not (checked|selected)" "the state of Dark"
mark
key Left
expect_said "Appearance" "Left out of the submenu"
key Escape Escape

# Orca's own command keys: a double KP_Enter is "Where Am I, detailed" and never a press of =. With 5+ pending,
# an = would print a total and change the display.
xdotool type --delay 150 "5+"
state() {
    "$python" - "$app" <<'PY'
import sys
import pyatspi
pid = int(sys.argv[1])
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.get_process_id() == pid:
        stack = [app]
        tape = display = None
        while stack:
            node = stack.pop()
            role = node.getRole()
            if role == pyatspi.ROLE_LIST and node.name == "tape":
                tape = node.childCount
            elif role == pyatspi.ROLE_LABEL and node.description == "display":
                display = node.name
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        print(tape, display)
PY
}
shows_pending_sum() { [ "$(state | cut -d" " -f2)" = "5.00" ]; }
wait_for 20 shows_pending_sum || fail "5+ did not reach the calculator: $(state)"
before=$(state)
for trial in 1 2 3; do
    mark
    key KP_Enter KP_Enter
    wait_for 20 said "Calculator" || fail "trial $trial: Where Am I said nothing: $(since_mark | tr '\n' '|')"
    sleep 1
    after=$(state)
    [ "$after" = "$before" ] || fail "trial $trial: a double KP_Enter changed the calculator (tape lines, display: $before -> $after)"
done
if grep -q "keyEventError" "$WORK/app.log"; then
    fail "the toolkit's key forwarding timed out: $(grep -c keyEventError "$WORK/app.log") times"
fi
echo "ok"
