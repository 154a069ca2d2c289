#!/usr/bin/env bash
# Sets up, builds and runs every test: the developer build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a bounded fuzzing run of the core and the tape.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

for preset in dev asan; do
    echo "=== ${preset}: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== ${preset}: test"
    ctest --preset "$preset" -j "$jobs"
done

echo "=== fuzz: ${NUMVANE_FUZZ_SECONDS:-60} s"
scripts/fuzz.sh "${NUMVANE_FUZZ_SECONDS:-60}"
