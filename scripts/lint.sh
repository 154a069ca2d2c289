#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The fast style gate, run before the long test command: clang-format over every C and C++ file, then
# clang-tidy (the root .clang-tidy, the naming rule included) over every source the developer build
# compiles. Fails on any formatting difference or clang-tidy finding.
#
#   scripts/lint.sh            everything
#   scripts/lint.sh FILE...    clang-tidy on these sources only (after the formatting check)
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries (when ccache is installed) hold paths relative to the checkout, so every clone
# of the project shares them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

scripts/setup.sh test

echo "=== lint: clang-format"
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror

echo "=== lint: clang-tidy"
cmake --preset dev >/dev/null
# The one source that includes its moc output needs it generated first.
cmake --build --preset dev --target app_tests_autogen >/dev/null

if (($#)); then
    sources=("$@")
else
    mapfile -t sources < <(python3 - <<'PY'
import json, os
root = os.getcwd()
seen = set()
for entry in json.load(open("build/dev/compile_commands.json")):
    path = os.path.relpath(entry["file"], root)
    if not path.startswith("build/") and path not in seen:
        seen.add(path)
        print(path)
PY
)
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# GCC's own warning flags in the compile commands mean nothing to clang.
printf '%s\0' "${sources[@]}" |
    xargs -0 -P "$(nproc)" -n 4 clang-tidy -p build/dev --quiet --extra-arg=-Wno-unknown-warning-option >"$log" 2>/dev/null || true
if grep -q 'warning:\|error:' "$log"; then
    grep -A3 'warning:\|error:' "$log"
    echo "lint: clang-tidy found $(grep -c 'warning:\|error:' "$log") problems" >&2
    exit 1
fi
echo "lint: clean (${#sources[@]} sources)"
