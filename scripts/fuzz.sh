#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzzers (clang's libFuzzer with AddressSanitizer and UBSan) in their own build directory
# and runs them for a bounded time, shared between them: the calculator machine gets half of it, the
# command line's argument and input parsing the other half. Fails on any finding: a crash, a sanitizer report, a broken
# invariant, a hang (one input running over 60 s: an input takes milliseconds, so only a real hang or a
# starved machine gets there) or a leak. The reproducer is left in the build directory's artifacts/.
#
#   scripts/fuzz.sh [SECONDS]          default 60
#   NUMVANE_FUZZ_BUILD=dir scripts/fuzz.sh 1800
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number, got '$seconds'" >&2; exit 2; }
build=${NUMVANE_FUZZ_BUILD:-build/fuzz}

command -v clang++-14 >/dev/null || { echo "fuzz: clang++-14 missing (scripts/setup.sh installs it)" >&2; exit 2; }

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" --target calculator_fuzzer cli_fuzzer -j "$(nproc)"

# libFuzzer reads a time of 0 as no limit, so each gets at least a second.
cli_seconds=$((seconds / 2))
calculator_seconds=$((seconds - cli_seconds))
((cli_seconds > 0)) || cli_seconds=1
((calculator_seconds > 0)) || calculator_seconds=1

# New inputs go to a work corpus in the build directory; the committed seeds are only read.
mkdir -p "$build/corpus" "$build/cli_corpus" "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/calculator_fuzzer" \
    -max_total_time="$calculator_seconds" -max_len=4096 -timeout=60 -rss_limit_mb=2048 \
    -use_value_profile=1 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/calculator-" \
    "$build/corpus" fuzz/corpus
"$build/cli_fuzzer" \
    -max_total_time="$cli_seconds" -max_len=4096 -timeout=60 -rss_limit_mb=2048 \
    -use_value_profile=1 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/cli-" \
    "$build/cli_corpus" fuzz/cli_corpus
