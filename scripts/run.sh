#!/usr/bin/env bash
# Sets up, builds (release) and starts the calculator. Arguments go to the command-line adding
# machine when the first one is "tape": scripts/run.sh tape '5+3='.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ "${1:-}" = "tape" ]; then
    shift
    exec build/release/cli/numvane-tape "$@"
fi
exec build/release/app/numvane
