#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: the developer build, the cross-built Qt-free layers under qemu-user,
# a bounded fuzzing run of the core and the tape, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries (when ccache is installed) hold paths relative to the checkout, so every clone
# of the project shares them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

# NUMVANE_SETUP_DONE=1 skips the set-up and NUMVANE_FORMAT_DONE=1 the format check: .ci/run does each once,
# with the style gate.
[ "${NUMVANE_SETUP_DONE:-}" = 1 ] || scripts/setup.sh test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# run_preset PRESET [CTEST ARGS...]
run_preset() {
    local preset=$1
    shift
    echo "=== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== $preset: test"
    ctest --preset "$preset" -j "$jobs" "$@"
}

if [ "${NUMVANE_FORMAT_DONE:-}" != 1 ] && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "=== format"
    git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
fi

run_preset dev
# The Qt-free layers built for arm64 and i386 and run under qemu-user, compared with this build (77: skipped).
# Within the run's budget (the emulator is about ten times slower): both compare the tapes and the number
# differential; of the test programs only the core's runs, on arm64, where the number type is the software
# one (i386 has the x87's, as here). scripts/cross_check.sh alone runs every test program on both.
for cross_arch in arm64 i386; do
    cross_tests=core/core_tests
    [ "$cross_arch" = arm64 ] || cross_tests=
    cross=0
    NUMVANE_CROSS_TESTS=$cross_tests scripts/cross_check.sh "$cross_arch" || cross=$?
    [ "$cross" -eq 0 ] || [ "$cross" -eq 77 ] || exit "$cross"
done
echo "=== fuzz: ${NUMVANE_FUZZ_SECONDS:-60} s"
scripts/fuzz.sh "${NUMVANE_FUZZ_SECONDS:-60}"
# The packaging checks (install, package, lean configure) look at files, not at memory: the developer
# build ran them, and a package of the sanitized program would only be slower to make.
run_preset asan -LE 'package|install|build'
