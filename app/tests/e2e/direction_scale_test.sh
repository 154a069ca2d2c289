#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Direction and scale: -reverse draws the same window; at the scale factor 2 on a 1280 x 800 screen the window
# stays inside the screen and the strip's name is drawn, not doubled; at 1.25, 1.5 and 2 every line of every
# key's bevel has the same whole number of device pixels.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/shots_lib.sh"
start_x 1280x800

shot plain
end_shot
shot reversed -- -reverse
end_shot
pixels same "$WORK/plain.png" "$WORK/reversed.png" || fail "-reverse changes the window"

# The classic look's face, button highlight, shadow and dark shadow.
bevel_colours=(EFEFEF FFFFFF 9F9F9F 646464)
for scale in 1.25 1.5 2; do
    width=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 200 }')
    line=$(awk -v s="$scale" 'BEGIN { printf "%d", (s < 2 ? 1 : 2) }')
    WINDOW_WIDTH=$width shot "scale$scale" QT_SCALE_FACTOR="$scale"
    read -r x y w h < <(geometry "$SHOT_WINDOW")
    ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 800)) || fail "at $scale the window at $x,$y ${w}x$h leaves the screen"
    pixels bevels "$WORK/scale$scale.png" "${bevel_colours[@]}" "$line" >"$WORK/bevels$scale.txt" ||
        fail "at $scale: $(grep -v "top $line left $line bottom $line+$line right $line+$line" "$WORK/bevels$scale.txt")"
    grep -q '^29 keys$' "$WORK/bevels$scale.txt" || fail "at $scale: $(tail -n1 "$WORK/bevels$scale.txt"), not 29"
    end_shot
done
# The name on the strip at 2 (the strip's panel at 46,8 of 108 x 21 in window pixels, doubled).
pixels sharp "$WORK/scale2.png" 96,20,200,36 || fail "the strip's name at 2 is the small picture doubled"
echo "ok"
