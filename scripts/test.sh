#!/usr/bin/env bash
# Sets up, builds and runs every test: the developer build, a bounded fuzzing run of the core and the
# tape, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_preset() {
    echo "=== $1: configure and build"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
    echo "=== $1: test"
    ctest --preset "$1" -j "$jobs"
}

run_preset dev
echo "=== fuzz: ${NUMVANE_FUZZ_SECONDS:-60} s"
scripts/fuzz.sh "${NUMVANE_FUZZ_SECONDS:-60}"
run_preset asan
