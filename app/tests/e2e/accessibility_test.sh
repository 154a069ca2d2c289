#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A screen reader's view of the program, through the accessibility registry on a private session bus: the
# calculator lists its 29 keys by name, the display reads 8.00 after 5+3 Enter, the tape's newest lines are
# list items, a key's press action presses it, hovering = shows the tooltip "Enter or =", and the two pictures
# are buttons named "Close" whose action ends the program. A number too wide to draw whole is read whole.
source "$(dirname "$0")/e2e_lib.sh"
# The system's Python: the registry's bindings come as a Debian package.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "skipped: pyatspi is not importable by $python (Debian package python3-pyatspi)"; exit 77; }

start_x

start_accessibility_bus

start_numvane app
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
xdotool windowfocus --sync "$win"

PYTHONPATH="$(dirname "$0")" timeout 60 "$python" - "$app" "$win" <<'PY' || fail "the accessibility tree is not as expected"
import subprocess
import sys

import pyatspi

from registry import application, fail, until, walk

pid, window = int(sys.argv[1]), sys.argv[2]

app = until(lambda: application(pid))
if app is None:
    fail("the program never appeared in the registry")

calculator = until(lambda: next((n for n in walk(app) if n.name == "Calculator"), None))
if calculator is None:
    fail("no accessible named Calculator")
children = [calculator.getChildAtIndex(i) for i in range(calculator.childCount)]
keys = [c.name for c in children if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
expected = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "decimal point", "plus", "minus", "times",
    "divided by", "equals", "percent", "square root", "reciprocal", "change sign", "backspace",
    "clear entry", "clear", "clear tape", "memory clear", "memory recall", "memory store", "memory add",
    "memory subtract",
}
if len(keys) != 29 or set(keys) != expected:
    fail("keys: %r" % keys)
display = next((c for c in children if c.getRole() == pyatspi.ROLE_LABEL), None)
tape = next((c for c in children if c.getRole() == pyatspi.ROLE_LIST), None)
if display is None or tape is None:
    fail("no display or tape among %r" % [(c.name, c.getRoleName()) for c in children])
if tape.childCount != 0:
    fail("a new tape lists %d lines; blank paper is not a line" % tape.childCount)

subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
subprocess.run(["xdotool", "type", "--delay", "60", "5+3"], check=True)
subprocess.run(["xdotool", "key", "--delay", "60", "Return"], check=True)
if not until(lambda: display.name == "8.00"):
    fail("display after 5+3 Enter: %r" % display.name)
lines = until(lambda: [tape.getChildAtIndex(i) for i in range(tape.childCount)] if tape.childCount == 4 else None)
if not lines:
    fail("tape items after one sum: %d: %r" % (tape.childCount, [tape.getChildAtIndex(i).name for i in range(tape.childCount)]))
names = [line.name for line in lines]
# The form leaves the item count out: entries as typed, the total with its mark, the separator.
if names != ["5 +", "3 =", "8.00 *", "separator"]:
    fail("tape items: %r" % names)
if any(line.getRole() != pyatspi.ROLE_LIST_ITEM for line in lines):
    fail("tape items of another role")

seven = next(c for c in children if c.name == "7")
action = seven.queryAction()
if action.nActions < 1 or action.getName(0).lower() != "press":
    fail("the key 7 offers %r" % [action.getName(i) for i in range(action.nActions)])
action.doAction(0)
if not until(lambda: display.name == "7"):
    fail("display after pressing 7 through its action: %r" % display.name)
equals = next(c for c in children if c.name == "equals")
if "Enter" not in equals.description:
    fail("the description of equals does not name Enter: %r" % equals.description)

# A number wider than the display and the tape is drawn rounded or squeezed, but read whole.
subprocess.run(["xdotool", "key", "Escape"], check=True)
subprocess.run(["xdotool", "type", "--delay", "40", "123456789012345678901234567890*99999999"], check=True)
subprocess.run(["xdotool", "key", "--delay", "60", "Return"], check=True)
if not until(lambda: display.name == "1.23456787777777789E37"):
    fail("display of a wide result: %r" % display.name)
if not until(lambda: any(tape.getChildAtIndex(i).name == "1.23456787777777789E37 *" for i in range(tape.childCount))):
    fail("tape items after a wide total: %r" % [tape.getChildAtIndex(i).name for i in range(tape.childCount)])

# Hovering the key shows its keyboard keys; the key's extents are where it is drawn.
extents = equals.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
if extents.width <= 0 or extents.height <= 0:
    fail("the equals key has no extents")
subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2)],
               check=True)
tip = until(lambda: next((n for n in walk(app) if n.name == "Enter or ="), None))
if tip is None:
    fail("no tooltip 'Enter or =' over the equals key")
subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)

closers = [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Close"]
if len(closers) != 2:
    fail("%d buttons named Close" % len(closers))
window_names = [n.name for n in walk(app) if n.getRole() in (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME)]
if "Numvane" not in window_names:
    fail("no window named by its caption: %r" % window_names)
closers[0].queryAction().doAction(0)
PY

wait_exit "$app" 10 || fail "the program did not end after its Close button's action"
[ "$EXIT_STATUS" = 0 ] || fail "the program ended with status $EXIT_STATUS"
echo "ok"
