# SPDX-License-Identifier: MIT
# Shared by the end-to-end tests that look at pixels (sourced after e2e_lib.sh): start the program in a given
# environment, type a short sum, and keep a screenshot once the window's pixels have settled.
PIXELS=${2:?usage: $0 path/to/numvane path/to/numvane_e2e_pixels}
[ -x "$PIXELS" ] || { echo "no screenshot checker at $PIXELS" >&2; exit 1; }

# The checker reads the screen as it is: no scale factor, no theme of its own.
pixels() { env -u QT_SCALE_FACTOR -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=xcb "$PIXELS" "$@"; }

# settled ID FILE: grabs the window until two grabs a moment apart are the same; the last one in FILE.
settled() {
    local id=$1 file=$2 tries=30
    pixels grab "$id" "$file" || return 1
    while ((tries-- > 0)); do
        sleep 0.2
        pixels grab "$id" "${file%.png}.next.png" || return 1
        if pixels same "$file" "${file%.png}.next.png" 2>/dev/null; then
            rm -f "${file%.png}.next.png"
            return 0
        fi
        mv "${file%.png}.next.png" "$file"
    done
    return 1
}

# shot NAME [VAR=VALUE... [-- ARGUMENTS...]]: starts the program with those variables (and arguments), types
# 5+3 Enter 7-9 Enter (a total, then a negative one in red), and leaves its screenshot in $WORK/NAME.png and
# its window in $SHOT_WINDOW; the program keeps running, its pid in $SHOT_PID (end it with end_shot).
shot() {
    local name=$1 vars=() args=()
    shift
    while (($#)) && [ "$1" != -- ]; do
        vars+=("$1")
        shift
    done
    (($#)) && shift
    args=("$@")
    env "${vars[@]}" "$NUMVANE" "${args[@]}" >"$WORK/$name.log" 2>&1 &
    SHOT_PID=$!
    STARTED+=("$SHOT_PID")
    SHOT_WINDOW=$(wait_window "$SHOT_PID") || fail "$name: no window appeared"
    xdotool windowfocus --sync "$SHOT_WINDOW"
    xdotool type --delay 60 '5+3'
    xdotool key --delay 60 Return
    xdotool type --delay 60 '7-9'
    xdotool key --delay 60 Return
    settled "$SHOT_WINDOW" "$WORK/$name.png" || fail "$name: the window's pixels did not settle"
}

end_shot() {
    kill "$SHOT_PID" 2>/dev/null || true
    wait "$SHOT_PID" 2>/dev/null || true
}
