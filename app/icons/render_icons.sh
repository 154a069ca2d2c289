#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the hicolor PNG icons (needs rsvg-convert, Debian's librsvg2-bin): 16 and 24 pixels from their own
# drawings on the pixel grid (small/numvane-16.svg, small/numvane-24.svg), since the scalable drawing shrunk
# that far turns to blur; the larger sizes from the scalable drawing. Run after editing a drawing and commit
# the PNGs with it; the 32 x 32 window icon inside the program (app/resources/numvane.xpm) is a drawing of
# its own.
#
#   app/icons/render_icons.sh            write the PNGs
#   app/icons/render_icons.sh --check    exit 1 when a committed PNG differs from a fresh rendering
set -euo pipefail
cd "$(dirname "$0")"

command -v rsvg-convert >/dev/null || { echo "render_icons: rsvg-convert missing (apt-get install librsvg2-bin)" >&2; exit 2; }
check=0
[[ ${1:-} == --check ]] && check=1

status=0
for size in 16 24 32 48 64 128 256; do
    source=hicolor/scalable/apps/numvane.svg
    [ -f "small/numvane-$size.svg" ] && source=small/numvane-$size.svg
    target=hicolor/${size}x${size}/apps/numvane.png
    if ((check)); then
        if ! rsvg-convert -w "$size" -h "$size" "$source" | cmp -s - "$target"; then
            echo "render_icons: $target differs from the drawing; run app/icons/render_icons.sh" >&2
            status=1
        fi
    else
        mkdir -p "$(dirname "$target")"
        rsvg-convert -w "$size" -h "$size" "$source" -o "$target"
    fi
done
exit "$status"
