#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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

echo "=== format"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
fi

run_preset dev
echo "=== fuzz: ${NUMVANE_FUZZ_SECONDS:-60} s"
scripts/fuzz.sh "${NUMVANE_FUZZ_SECONDS:-60}"
run_preset asan
