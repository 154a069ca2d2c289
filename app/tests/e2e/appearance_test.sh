#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The look under a light and a dark desktop palette (qt6ct's light and dark colour schemes): Classic shows the
# same pixels under both; Dark, chosen in the settings or from the pop-up menu, reads at WCAG contrast in every
# text group, measured from the pixels; Follow Desktop follows the desktop's palette.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/shots_lib.sh"
theme=$(ls /usr/lib/*/qt6/plugins/platformthemes/libqt6ct.so 2>/dev/null | head -n1 || true)
if [ -z "$theme" ]; then
    echo "skipped: qt6ct is not installed (scripts/setup.sh installs it)"
    exit 77
fi
start_x

# desktop NAME SCHEME [APPEARANCE]: a configuration folder with qt6ct's colour scheme SCHEME and, when given,
# the program's appearance setting.
desktop() {
    local dir="$WORK/$1"
    mkdir -p -m 700 "$dir/qt6ct"
    printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/%s.conf\ncustom_palette=true\n' "$2" \
        >"$dir/qt6ct/qt6ct.conf"
    if [ -n "${3:-}" ]; then
        mkdir -p -m 700 "$dir/numvane"
        printf '[General]\nAppearance=%s\n' "$3" >"$dir/numvane/numvane.conf"
    fi
    echo "$dir"
}
themed() { echo QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$1"; }

# Classic, the default: the same pixels under a light and a dark desktop palette.
shot light $(themed "$(desktop light airy)")
end_shot
shot dark_desktop $(themed "$(desktop dark_desktop darker)")
end_shot
pixels same "$WORK/light.png" "$WORK/dark_desktop.png" || fail "Classic differs under a dark desktop palette"

# Dark, from the settings: every text group reads, measured in the window's pixels (scale 1: the border is 2,
# the strip 33; keys by their place in the program's layout).
shot dark $(themed "$(desktop dark darker Dark)")
end_shot
pixels contrast "$WORK/dark.png" \
    "edit caption (CT):43,329,25,16:4.5" \
    "number caption (7):43,352,25,16:4.5" \
    "operator caption (/):136,352,25,16:4.5" \
    "function caption (Sqrt):167,352,25,16:4.5" \
    "memory caption (MS):8,375,25,16:4.5" \
    "greyed memory caption (MC):8,329,25,16:3" \
    "display text:12,306,160,15:4.5" \
    "tape ink (8.00 *):100,199,62,16:4.5" \
    "red negative (-2.00 *):92,263,70,16:3" \
    "name on the strip:50,12,99,14:4.5" || fail "Dark: a text group reads below its contrast"
pixels same "$WORK/light.png" "$WORK/dark.png" 2>/dev/null && fail "Dark looks like Classic"

# Follow Desktop: Dark on the dark desktop, Classic on the light one.
shot follow_dark $(themed "$(desktop follow_dark darker FollowDesktop)")
end_shot
pixels same "$WORK/dark.png" "$WORK/follow_dark.png" || fail "Follow Desktop on a dark desktop is not Dark"
shot follow_light $(themed "$(desktop follow_light airy FollowDesktop)")
end_shot
pixels same "$WORK/light.png" "$WORK/follow_light.png" || fail "Follow Desktop on a light desktop is not Classic"

# Chosen from the pop-up menu while running: at once, and remembered.
config=$(desktop chosen airy)
shot chosen $(themed "$config")
read -r x y _ < <(geometry "$SHOT_WINDOW")
windows_before=$(xdotool search --onlyvisible --pid "$SHOT_PID" | wc -l)
menu_open() { [ "$(xdotool search --onlyvisible --pid "$SHOT_PID" | wc -l)" -gt "$windows_before" ]; }
xdotool mousemove $((x + 2 + 98)) $((y + 2 + 100)) click 3
wait_for 10 menu_open || fail "no pop-up menu appeared"
# The submenu by its accelerator, then Dark by its own.
xdotool key --delay 150 a d
sleep 0.3
xdotool mousemove $((x + 300)) $((y + 300))
xdotool windowfocus --sync "$SHOT_WINDOW"
settled "$SHOT_WINDOW" "$WORK/chosen.png" || fail "the window did not settle after choosing Dark"
pixels same "$WORK/dark.png" "$WORK/chosen.png" || fail "Dark chosen from the menu differs from Dark at start"
grep -q '^Appearance=Dark$' "$config/numvane/numvane.conf" || fail "the choice was not remembered"
end_shot
[ -s "$WORK/chosen.log" ] && fail "the program wrote to stderr: $(cat "$WORK/chosen.log")"
echo "ok"
