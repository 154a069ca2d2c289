#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The single-instance start under faults, with the real program under its own Xvfb.
#
#   single_instance_test.sh CASE PROGRAM
#
# CASE is one of:
#   simultaneous_starts   ten starts at the same moment: one copy runs, nine end with status 0
#   killed_copy           after kill -9 of the running copy a new start runs at once
#   channel_garbage       garbage, a partial request and a megabyte on the channel are dropped within a
#                         small bound; the first copy keeps working and still answers a second start
#   channel_permissions   the lock and the socket are the user's alone; another user cannot connect
#
# Exit 77 (skipped) when the program is not built or a tool is missing.
set -uo pipefail

case_name=${1:?case}
program=${2:?program}

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[[ -x "$program" ]] || skip "$program is not built"
command -v Xvfb >/dev/null || skip "Xvfb missing"
command -v xdotool >/dev/null || skip "xdotool missing"
command -v xclip >/dev/null || skip "xclip missing"
python=/usr/bin/python3
[[ -x $python ]] || skip "python3 missing (used as a raw socket client)"

work=$(mktemp -d /tmp/numvane-stress.XXXXXX) || fail "mktemp"
chmod 700 "$work"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
socket=$XDG_RUNTIME_DIR/Numvane.socket
lock=$XDG_RUNTIME_DIR/Numvane.lock

pids=()
xvfb_pid=
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null
    done
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command every 50 ms until it succeeds or SECONDS pass.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n1 "$work/display")
}

alive() { kill -0 "$1" 2>/dev/null; }
not_alive() { ! kill -0 "$1" 2>/dev/null; }

# The visible window of a process, once mapped.
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1; }
has_window() { [[ -n $(window_of "$1") ]]; }

start_copy() {
    "$program" >>"$work/program.log" 2>&1 &
    pids+=($!)
    last_pid=$!
}

# Types keys into the copy's window and reads the display back through Ctrl+C and the clipboard.
display_after() {
    local pid=$1 keys=$2 window
    window=$(window_of "$pid")
    [[ -n $window ]] || return 1
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool type --delay 20 "$keys"
    xdotool key --delay 20 ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null | tr -s ' '
}

# The copy still takes keys and shows the right sum.
check_working() {
    local pid=$1 shown
    alive "$pid" || fail "the first copy died"
    shown=$(display_after "$pid" $'\e12+30=')
    [[ $shown == *"42.00"* ]] || fail "the first copy does not work any more: display '$shown'"
}

# Sends bytes to the channel as a raw client and reports how long the copy took to drop the connection.
# MODE: garbage, partial or megabyte. Prints the seconds until the peer closed, or "open" after 5 s.
channel_client() {
    "$python" - "$socket" "$1" <<'EOF'
import socket, sys, time
path, mode = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(path)
payload = {"garbage": b"\x00\xffGET / HTTP/1.0\r\n\r\n" * 3,
           "partial": b"numvane:come-for",
           "megabyte": b"numvane:come-forward\n" + b"x" * (1 << 20)}[mode]
start = time.monotonic()
s.settimeout(0.2)
sent = 0
try:
    while sent < len(payload):
        try:
            sent += s.send(payload[sent:sent + 65536])
        except socket.timeout:
            if time.monotonic() - start > 5:
                break
except (BrokenPipeError, ConnectionResetError):
    pass
# Wait for the other side to close.
s.settimeout(5)
try:
    while s.recv(4096):
        pass
    print("%.3f" % (time.monotonic() - start))
except socket.timeout:
    print("open")
except (ConnectionResetError, BrokenPipeError):
    print("%.3f" % (time.monotonic() - start))
EOF
}

start_xvfb

case $case_name in
simultaneous_starts)
    starts=()
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        "$program" >>"$work/program.log" 2>&1 &
        starts+=($!)
    done
    pids+=("${starts[@]}")
    # Nine end on their own within a bound; their status must be 0.
    deadline=$((SECONDS + 30))
    ended=0 zero=0 running=()
    while ((SECONDS < deadline)); do
        running=()
        for pid in "${starts[@]}"; do
            alive "$pid" && running+=("$pid")
        done
        ((${#running[@]} <= 1)) && break
        sleep 0.1
    done
    ((${#running[@]} == 1)) || fail "${#running[@]} copies running after the race (expected 1)"
    for pid in "${starts[@]}"; do
        [[ $pid == "${running[0]}" ]] && continue
        wait "$pid"
        status=$?
        ((status == 0)) && zero=$((zero + 1))
        ended=$((ended + 1))
    done
    ((ended == 9 && zero == 9)) || fail "$zero of $ended ended copies had status 0"
    # The one left is fully up: its window is mapped and it still runs a second later.
    wait_for 15 has_window "${running[0]}" || fail "the remaining copy shows no window"
    sleep 1
    alive "${running[0]}" || fail "the remaining copy died"
    echo "PASS: one copy of ten runs; nine ended with status 0"
    ;;

killed_copy)
    start_copy
    first=$last_pid
    wait_for 15 has_window "$first" || fail "the first copy shows no window"
    kill -9 "$first"
    wait "$first" 2>/dev/null
    # The lock went with the process; the socket file stays behind and must not get in the way.
    started=$(date +%s%N)
    start_copy
    second=$last_pid
    wait_for 15 has_window "$second" || fail "a start after kill -9 does not run (log: $(tail -n3 "$work/program.log"))"
    shown_ms=$((($(date +%s%N) - started) / 1000000))
    alive "$second" || fail "the new copy ended"
    # And it is a working first copy: a further start ends quickly with status 0.
    start_copy
    third=$last_pid
    wait_for 10 not_alive "$third" || fail "a start beside the new copy did not end"
    wait "$third"
    (($? == 0)) || fail "a start beside the new copy ended with a non-zero status"
    alive "$second" || fail "the new copy ended after a second start"
    echo "PASS: a start after kill -9 shows its window after $shown_ms ms; a further start ends with 0"
    ;;

channel_garbage)
    start_copy
    first=$last_pid
    wait_for 15 has_window "$first" || fail "the first copy shows no window"
    wait_for 5 test -S "$socket" || fail "no channel socket at $socket"
    for mode in garbage partial megabyte; do
        closed=$(channel_client "$mode") || fail "the channel refused a connection ($mode)"
        [[ $closed != open ]] || fail "the first copy kept a $mode connection open for 5 s"
        # The copy drops what it does not understand within its one-second bound, with some slack.
        awk -v t="$closed" 'BEGIN { exit !(t < 3.0) }' || fail "$mode connection dropped only after $closed s"
        echo "  $mode: connection dropped after $closed s"
        alive "$first" || fail "the first copy died after a $mode connection"
    done
    # Many half-open connections at once, then the copy still works and still answers a second start.
    clients=()
    for _ in $(seq 20); do
        channel_client partial >/dev/null &
        clients+=($!)
    done
    for pid in "${clients[@]}"; do
        wait "$pid"
    done
    check_working "$first"
    start_copy
    second=$last_pid
    wait_for 10 not_alive "$second" || fail "a second start did not end"
    wait "$second"
    (($? == 0)) || fail "a second start ended with a non-zero status"
    check_working "$first"
    echo "PASS: garbage, partial and megabyte connections dropped; the first copy works"
    ;;

channel_permissions)
    start_copy
    first=$last_pid
    wait_for 15 has_window "$first" || fail "the first copy shows no window"
    wait_for 5 test -S "$socket" || fail "no channel socket at $socket"
    for path in "$lock" "$socket"; do
        mode=$(stat -c %a "$path")
        owner=$(stat -c %u "$path")
        ((owner == $(id -u))) || fail "$path belongs to uid $owner"
        (((8#$mode & 8#077) == 0)) || fail "$path has mode $mode: open to others"
        echo "  $path: mode $mode"
    done
    # Another user, even given a way into the directory, cannot connect or take the lock.
    if [[ $(id -u) == 0 ]] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
        chmod 711 "$work" "$XDG_RUNTIME_DIR"
        # Exit 3 means refused for want of permission: anything else (connected, opened, or failed for
        # another reason) is not the proof we want.
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$python" - "$socket" "$lock" <<'EOF'
import socket, sys
sock_path, lock_path = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
try:
    s.connect(sock_path)
    print("connected to the channel"); sys.exit(1)
except PermissionError:
    pass
except OSError as e:
    print("connect failed otherwise: %s" % e); sys.exit(2)
try:
    open(lock_path, "r+")
    print("opened the lock"); sys.exit(1)
except PermissionError:
    pass
except OSError as e:
    print("open failed otherwise: %s" % e); sys.exit(2)
sys.exit(3)
EOF
        status=$?
        chmod 700 "$work" "$XDG_RUNTIME_DIR"
        ((status == 3)) || fail "another user was not refused by permissions (status $status)"
        echo "  another user (nobody) can neither connect nor open the lock"
    else
        echo "  (not root: the modes alone are checked)"
    fi
    check_working "$first"
    echo "PASS: lock and socket are the user's alone"
    ;;

*)
    fail "unknown case $case_name"
    ;;
esac
