#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Save Tape As and Print Tape from the pop-up menu: the print support is not loaded at start and is
# once Print Tape is chosen; the print dialog's own "print to file" makes a PDF of the printed lines;
# the save dialog writes text or CSV by the name given.
source "$(dirname "$0")/e2e_lib.sh"
need pdftotext
start_x
mkdir -m 700 "$WORK/home"
export HOME="$WORK/home"
cd "$HOME"

start_numvane app
app=$LAST_PID
win=$(wait_window "$app") || fail "no window appeared"
read -r x y _ < <(geometry "$win")
grep -qi printsupport "/proc/$app/maps" && fail "Qt's print support is loaded at start"
xdotool windowfocus --sync "$win"
xdotool type --delay 60 '12.5-42.5='

windows() { xdotool search --onlyvisible --pid "$app" | wc -l; }
# dialog KEY: opens the menu, chooses KEY and waits for a dialog window.
dialog() {
    local before
    before=$(windows)
    xdotool mousemove $((x + 100)) $((y + 100)) click 3
    wait_for 10 test "$(windows)" -gt "$before" || fail "no pop-up menu"
    xdotool key "$1"
    sleep 0.5
    wait_for 20 test "$(windows)" -gt "$before" || fail "no dialog after $1"
    wait_for 10 test "$(windows)" -eq $((before + 1)) || true
}

# Print: the dialog offers printing to a PDF file (here the only printer), in the working folder.
dialog p
grep -qi 'libQt6PrintSupport' "/proc/$app/maps" || fail "the print support was not loaded for printing"
grep -q 'libnumvane-print' "/proc/$app/maps" || fail "the print module was not loaded"
xdotool key Return
wait_for 20 test -s "$HOME/numvane-tape.pdf" || fail "no PDF: $(ls -la "$HOME")"
sleep 1
text=$(pdftotext -layout "$HOME/numvane-tape.pdf" -)
grep -q '12\.5 -' <<<"$text" && grep -q '42\.5 =' <<<"$text" && grep -q -- '-30\.00 \*' <<<"$text" ||
    fail "the PDF does not hold the printed lines: $text"
grep -q '1 / 1' <<<"$text" || fail "the PDF has no page number: $text"

# Save: the name typed decides the type by its suffix.
for name in saved.txt saved.csv; do
    dialog s
    xdotool key ctrl+a
    xdotool type --delay 30 "$HOME/$name"
    xdotool key Return
    wait_for 20 test -s "$HOME/$name" || fail "nothing saved as $name"
done
printf '          12.5 -\n          42.5 =\n        -30.00 *\n________________\n' | cmp -s - "$HOME/saved.txt" ||
    fail "saved.txt: $(od -c "$HOME/saved.txt")"
printf 'line,amount,operator,kind\n1,12.5,-,entry\n2,42.5,=,entry\n3,-30.00,*,total\n4,,_,separator\n' |
    cmp -s - "$HOME/saved.csv" || fail "saved.csv: $(cat "$HOME/saved.csv")"
running "$app" || fail "the program went away"
echo "ok"
