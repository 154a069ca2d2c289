#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The style gate, run before the long test command: clang-format over every C and C++ file, then clang-tidy
# (the root .clang-tidy, the naming rule included, warnings as errors) over the sources the developer build
# compiles. Fails on any formatting difference, any clang-tidy finding, or when clang-tidy is missing.
#
#   scripts/lint.sh            every source; those unchanged since they last passed (on this machine, in
#                              any clone) are not checked again (scripts/tidy_gate.py)
#   scripts/lint.sh FILE...    these sources only (a header: the sources that include it)
#
# NUMVANE_SETUP_DONE=1 skips the package set-up (.ci/run does it once).
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries (when ccache is installed) hold paths relative to the checkout, so every clone
# of the project shares them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

[ "${NUMVANE_SETUP_DONE:-}" = 1 ] || scripts/setup.sh test
if ! command -v clang-tidy >/dev/null; then
    echo "lint: clang-tidy is not installed (scripts/setup.sh test installs it)" >&2
    exit 1
fi

echo "=== lint: clang-format"
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror

echo "=== lint: clang-tidy"
cmake --preset dev >/dev/null
python3 scripts/tidy_gate.py build/dev "$@"
