#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Save Tape As and Print Tape from the pop-up menu: the print support is not loaded at start and is
# once Print Tape is chosen; the print dialog's own "print to file" makes a PDF of the printed lines;
# the save dialog writes text or CSV by the name given. Both dialogs offer a dated name in the folder last
# used in this run; the PDF's title is the program's name; nothing is left among the user's settings.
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

today=$(date +%F)
# Print: the dialog offers printing to a PDF file (here the only printer), tape-DATE.pdf in the home folder
# (there are no documents folder here).
dialog p
grep -qi 'libQt6PrintSupport' "/proc/$app/maps" || fail "the print support was not loaded for printing"
grep -q 'libnumvane-print' "/proc/$app/maps" || fail "the print module was not loaded"
xdotool key Return
pdf=$HOME/tape-$today.pdf
wait_for 20 test -s "$pdf" || fail "no PDF: $(ls -la "$HOME")"
sleep 1
if command -v pdfinfo >/dev/null; then
    pdfinfo "$pdf" | grep -q '^Title: *Numvane$' || fail "the PDF's title is not the program's name: $(pdfinfo "$pdf")"
fi
text=$(pdftotext -layout "$pdf" -)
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
# The save dialog offers tape-DATE.txt in the folder last used: Enter saves there.
mkdir -m 700 "$HOME/sub"
dialog s
xdotool key Return
wait_for 20 test -s "$HOME/tape-$today.txt" || fail "the save dialog did not offer $HOME/tape-$today.txt: $(ls "$HOME")"
dialog s
xdotool key ctrl+a
xdotool type --delay 30 "$HOME/sub/other.txt"
xdotool key Return
wait_for 20 test -s "$HOME/sub/other.txt" || fail "nothing saved in sub"
dialog s
xdotool key Return
wait_for 20 test -s "$HOME/sub/tape-$today.txt" || fail "the next save did not start in sub: $(ls "$HOME/sub")"
# Qt's file dialog keeps no history among the user's settings (QtProject.conf), nor anywhere else.
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "the dialogs left $(ls -AR "$XDG_CONFIG_HOME")"
[ ! -e "$HOME/.config" ] || fail "the dialogs made $HOME/.config: $(ls -AR "$HOME/.config")"
printf '          12.5 -\n          42.5 =\n        -30.00 *\n________________\n' | cmp -s - "$HOME/saved.txt" ||
    fail "saved.txt: $(od -c "$HOME/saved.txt")"
printf 'line,amount,operator,kind\n1,12.5,-,entry\n2,42.5,=,entry\n3,-30.00,*,total\n4,,_,separator\n' |
    cmp -s - "$HOME/saved.csv" || fail "saved.csv: $(cat "$HOME/saved.csv")"
running "$app" || fail "the program went away"
echo "ok"
