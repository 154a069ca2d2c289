#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program in German, as a German user starts it (LANG=de_DE.UTF-8, no locale data needed: the language
# comes from the variable), read through the accessibility registry: the pop-up menu's items, the keys and
# the Keyboard Keys window with its Close button, whose text comes from Qt's own catalogue. --help answers in
# German too, and in English under LANG=C.UTF-8.
source "$(dirname "$0")/e2e_lib.sh"
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "skipped: pyatspi is not importable by $python (Debian package python3-pyatspi)"; exit 77; }

help=$(LANG=de_DE.UTF-8 "$NUMVANE" --help) || fail "--help failed in German"
grep -q '^Aufruf: numvane \[-h | --help | --version\]$' <<<"$help" || fail "--help is not in German: $help"
grep -q '^  --version    die Version anzeigen und beenden$' <<<"$help" || fail "the options are not in German: $help"
help=$("$NUMVANE" --help) || fail "--help failed in English"
grep -q '^Usage: numvane' <<<"$help" || fail "--help is not in English under LANG=C.UTF-8: $help"
# A language without a catalogue of ours falls back to English, not to the next best.
help=$(LANG=ja_JP.UTF-8 "$NUMVANE" --help) || fail "--help failed in Japanese"
grep -q '^Usage: numvane' <<<"$help" || fail "--help is not in English for a language without a catalogue"

# Qt's own texts come from the qtbase catalogue of the system (qt6-translations-l10n).
qt_catalogue=$(find /usr/share/qt6/translations -name 'qtbase_de.qm' 2>/dev/null | head -n 1)
[ -n "$qt_catalogue" ] || { echo "skipped: Qt's German catalogue is missing (qt6-translations-l10n)"; exit 77; }

start_x
start_accessibility_bus
export LANG=de_DE.UTF-8
start_numvane app
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
xdotool windowfocus --sync "$win"

PYTHONPATH="$(dirname "$0")" timeout 60 "$python" - "$app" "$win" <<'PY' || fail "the German texts are not as expected"
import subprocess
import sys

import pyatspi
from gi.repository import GLib

from registry import application, fail, until, walk

pid, window = int(sys.argv[1]), sys.argv[2]

app = until(lambda: application(pid))
if app is None:
    fail("the program never appeared in the registry")
calculator = until(lambda: next((n for n in walk(app) if n.name == "Rechner"), None))
if calculator is None:
    fail("no accessible named Rechner: %r" % [n.name for n in walk(app)][:20])
keys = {calculator.getChildAtIndex(i).name for i in range(calculator.childCount)}
for key in ("Eingabe löschen", "Speicher abrufen", "Quadratwurzel", "geteilt durch"):
    if key not in keys:
        fail("no key %r among %r" % (key, sorted(keys)))
closers = [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Schließen"]
if len(closers) != 2:
    fail("%d buttons named Schließen" % len(closers))

# A pop-up menu is no child of the application: it is found through the item it focuses when it opens.
MENU_ROLES = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_MENU)
focused = []


def on_event(event):
    try:
        if event.source.getRole() in MENU_ROLES and event.source.parent is not None:
            focused.append(event.source)
            pyatspi.Registry.stop()
    except Exception:
        pass


def open_menu():
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key", "shift+F10"], check=True)
    return False


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused", "focus:",
                                       "object:state-changed:selected", "object:active-descendant-changed")
GLib.timeout_add(300, open_menu)
GLib.timeout_add_seconds(15, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(on_event, "object:state-changed:focused", "focus:",
                                         "object:state-changed:selected", "object:active-descendant-changed")
if not focused:
    fail("Shift+F10 focused no menu item")
menu = focused[0].parent
items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
names = [n.name for n in items]
for name in ("Streifen kopieren", "Zahl kopieren", "Streifen speichern unter…", "Streifen drucken…",
             "Streifen behalten", "Postenzähler", "Aussehen", "Tastaturbelegung"):
    if name not in names:
        fail("no menu item %r among %r" % (name, names))
keys_item = next(n for n in items if n.name == "Tastaturbelegung")
keys_item.queryAction().doAction(0)


def keys_window():
    for n in walk(app):
        if n.getRole() == pyatspi.ROLE_DIALOG and n.name == "Tastaturbelegung":
            return n
    return None


dialog = until(keys_window)
if dialog is None:
    fail("no dialog named Tastaturbelegung: %r" % [(n.name, n.getRoleName()) for n in walk(app)
                                                   if n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME)])
inside = list(walk(dialog))
table = next((n for n in inside if n.getRole() == pyatspi.ROLE_TABLE), None)
if table is None or table.name != "Tastaturbelegung":
    fail("the dialog's table: %r" % (table.name if table else None))
headers = [table.queryTable().getColumnDescription(i) for i in range(3)]
if headers != ["Taste", "Funktion", "Tastatur"]:
    fail("column headers %r" % headers)
texts = {n.name for n in inside}
for text in ("Speicher löschen", "Die Anzeige kopieren", "Das Kontextmenü öffnen"):
    if text not in texts:
        fail("the dialog does not say %r" % text)
# Qt's own button text, from Qt's German catalogue.
if not any(n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Schließen" for n in inside):
    fail("the dialog's button is not Schließen: %r" % [n.name for n in inside if n.getRole() ==
                                                        pyatspi.ROLE_PUSH_BUTTON])
PY
echo "ok"
