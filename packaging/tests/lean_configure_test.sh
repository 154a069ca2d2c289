#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A lean build needs neither GoogleTest, Google Benchmark nor Qt Network: with their CMake packages
# hidden, a configure with BUILD_TESTING=OFF succeeds and builds only the two programs. With -DNUMVANE_GUI=OFF
# no Qt is needed at all, tests included. Each hiding is proved to bite: the same configure with the switch
# that needs the package turned on fails.
#
#   lean_configure_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/packaging_lib.sh"
source_dir=${1:?source directory}
need cmake ninja

work=$(mktemp -d /tmp/numvane-lean.XXXXXX)
trap 'rm -rf "$work"' EXIT

hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Network=ON)

# configure NAME ARGS...: a fresh configure; its output in $work/NAME.log.
configure() {
    local name=$1
    shift
    cmake -S "$source_dir" -B "$work/$name" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER= "$@" >"$work/$name.log" 2>&1
}

configure lean "${hidden[@]}" -DBUILD_TESTING=OFF ||
    { cat "$work/lean.log" >&2; fail "configure with BUILD_TESTING=OFF and the test packages hidden failed"; }
programs=$(sed -n 's/^build \([^:]*\): CXX_EXECUTABLE_LINKER.*/\1/p' "$work/lean/build.ninja" | LC_ALL=C sort | tr '\n' ' ')
[ "$programs" = "app/numvane cli/numvane-tape " ] || fail "the lean build makes these programs: $programs"
[ -z "$(cd "$work/lean" && ctest -N 2>/dev/null | grep -E '^ *Test +#')" ] || fail "the lean build registers tests"

# Without Qt at all, -DNUMVANE_GUI=OFF still configures the Qt-free layers, numvane-tape and their tests.
configure qtless -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DNUMVANE_GUI=OFF -DBUILD_TESTING=ON -DNUMVANE_BUILD_BENCH=OFF ||
    { cat "$work/qtless.log" >&2; fail "configure with NUMVANE_GUI=OFF and Qt hidden failed"; }
qtless=$(sed -n 's/^build \([^:]*\): CXX_EXECUTABLE_LINKER.*/\1/p' "$work/qtless/build.ninja" | LC_ALL=C sort | tr '\n' ' ')
for program in cli/numvane-tape core/core_tests tape/tape_tests machine/machine_tests cli/cli_tests; do
    [[ " $qtless" == *" $program "* ]] || fail "the build without Qt does not make $program (it makes: $qtless)"
done
[[ "$qtless" != *app/* && "$qtless" != *control/* && "$qtless" != *platform/* ]] ||
    fail "the build without Qt makes Qt programs: $qtless"
# The switch's old name still works.
configure oldname -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DNUMVANE_BUILD_GUI=OFF -DBUILD_TESTING=OFF ||
    { cat "$work/oldname.log" >&2; fail "configure with the old name NUMVANE_BUILD_GUI=OFF failed"; }

proofs=("GTest:-DBUILD_TESTING=ON -DNUMVANE_GUI=OFF"
        "benchmark:-DBUILD_TESTING=OFF -DNUMVANE_GUI=OFF -DNUMVANE_BUILD_BENCH=ON"
        "Qt6:-DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON"
        "Qt6Network:-DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF")
for proof in "${proofs[@]}"; do
    package=${proof%%:*}
    read -ra switches <<<"${proof#*:}"
    if configure "proof-$package" "${hidden[@]}" "${switches[@]}"; then
        fail "hiding $package did not stop a configure that needs it (${switches[*]})"
    fi
    grep -q "$package" "$work/proof-$package.log" || { cat "$work/proof-$package.log" >&2; fail "the configure that needs $package failed for another reason"; }
done
echo "ok"
