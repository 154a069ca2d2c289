#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds (release, only the program it starts) and starts the calculator. Arguments go to the
# command-line adding machine when the first one is "tape": scripts/run.sh tape '5+3='.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
if [ "${1:-}" = "tape" ]; then
    shift
    cmake --build --preset release -j "$(nproc)" --target numvane-tape
    exec build/release/cli/numvane-tape "$@"
fi
cmake --build --preset release -j "$(nproc)" --target numvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No desktop here (a server or a container): run the window on a virtual X display so that the
    # program still starts; the adding machine itself is reachable with `scripts/run.sh tape`.
    echo "run: no DISPLAY or WAYLAND_DISPLAY; starting numvane on a virtual X display (Xvfb). Ctrl+C ends it." >&2
    exec xvfb-run -a -s "-screen 0 1024x768x24" build/release/app/numvane
fi
exec build/release/app/numvane
