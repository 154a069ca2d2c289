#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same tape on other machines: cross-compiles the Qt-free layers (core, tape, machine, cli) and their tests
# with Debian's cross compilers, runs the tests under qemu-user (called directly, no binfmt needed), and holds the
# foreign numvane-tape on the key sequences of scripts/cross_check_keys.txt, and the foreign number_differential
# on its random cases, against this machine's developer build, byte for byte.
#
#   scripts/cross_check.sh [ARCH...]        default: arm64 i386
#
# ARCH is arm64 or i386 (built, tested and compared), or ppc64el, s390x or armhf (compiled, and numvane-tape
# compared where qemu runs it). NUMVANE_CROSS_TESTS names the test programs built and run under the emulator on
# arm64 and i386 (default: core/core_tests tape/tape_tests machine/machine_tests cli/cli_tests; empty: none, the
# tapes and the differential are still compared). NUMVANE_DIFFERENTIAL_SCALE multiplies the differential's cases
# as in the test command. Installs the compilers and qemu-user it needs; GoogleTest is built from Debian's source
# package (/usr/src/googletest) with the cross compiler. Exits 77 (skipped) with a message where that cannot be
# done.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
root=$PWD
jobs=$(nproc)
(($#)) || set -- arm64 i386
read -ra test_programs <<<"${NUMVANE_CROSS_TESTS-core/core_tests tape/tape_tests machine/machine_tests cli/cli_tests}"

skip() {
    echo "cross check skipped: $*"
    exit 77
}

# triple and qemu program of each architecture
declare -A triples=([arm64]=aarch64-linux-gnu [i386]=i686-linux-gnu [armhf]=arm-linux-gnueabihf
                    [ppc64el]=powerpc64le-linux-gnu [s390x]=s390x-linux-gnu)
declare -A processors=([arm64]=aarch64 [i386]=i686 [armhf]=armv7l [ppc64el]=ppc64le [s390x]=s390x)
declare -A emulators=([arm64]=qemu-aarch64 [i386]=qemu-i386 [armhf]=qemu-arm [ppc64el]=qemu-ppc64le
                      [s390x]=qemu-s390x)

packages=(qemu-user cmake ninja-build googletest)
for arch in "$@"; do
    [ -n "${triples[$arch]:-}" ] || { echo "unknown architecture $arch" >&2; exit 2; }
    packages+=("g++-${triples[$arch]}")
done
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    command -v apt-get >/dev/null || skip "no apt-get to install ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null && sudo -n true 2>/dev/null && sudo="sudo -n"; } ||
        skip "installing ${missing[*]} needs root"
    echo "cross check: installing ${missing[*]}"
    { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null; } || skip "could not install ${missing[*]}"
fi
[ -d /usr/src/googletest ] || skip "no GoogleTest sources in /usr/src/googletest"

# This machine's programs, the reference.
echo "=== cross: this machine's numvane-tape and number_differential"
[ -f build/dev/build.ninja ] || cmake --preset dev >/dev/null
cmake --build build/dev -j "$jobs" --target numvane-tape number_differential >/dev/null
reference_tape=$root/build/dev/cli/numvane-tape
reference_differential=$root/build/dev/core/number_differential

# Every line of the table is one run of numvane-tape: its arguments, split at blanks.
mapfile -t cases < <(grep -v '^[[:space:]]*$' scripts/cross_check_keys.txt | grep -v '^;')

# compare_tapes NAME PROGRAM...: numvane-tape of every case against this machine's; prints the differences.
compare_tapes() {
    local name=$1 differences=0 line
    shift
    for line in "${cases[@]}"; do
        read -ra arguments <<<"$line"
        local expected actual
        expected=$("$reference_tape" "${arguments[@]}" 2>&1; echo "exit $?")
        actual=$("$@" "${arguments[@]}" 2>&1; echo "exit $?")
        if [ "$expected" != "$actual" ]; then
            differences=$((differences + 1))
            echo "--- $name differs for: $line"
            diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed -n 1,12p || true
        fi
    done
    echo "$name: numvane-tape on ${#cases[@]} key sequences, $differences differences"
    return $((differences != 0))
}

status=0
for arch in "$@"; do
    triple=${triples[$arch]}
    emulator=${emulators[$arch]}
    work=$root/build/cross/$arch
    mkdir -p "$work"
    full=false
    [ "$arch" = arm64 ] || [ "$arch" = i386 ] && full=true
    command -v "$triple-g++" >/dev/null || skip "no $triple-g++"

    toolchain=$work/toolchain.cmake
    cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processors[$arch]})
set(CMAKE_C_COMPILER $triple-gcc)
set(CMAKE_CXX_COMPILER $triple-g++)
set(CMAKE_FIND_ROOT_PATH /usr/$triple $work/googletest)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR $emulator -L /usr/$triple)
EOF
    testing=OFF
    if $full; then
        testing=ON
        if [ ! -f "$work/googletest/lib/cmake/GTest/GTestConfig.cmake" ]; then
            echo "=== cross $arch: GoogleTest from /usr/src/googletest"
            cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
                -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
                -DCMAKE_INSTALL_PREFIX="$work/googletest" >/dev/null
            cmake --build "$work/googletest-build" -j "$jobs" >/dev/null
            cmake --install "$work/googletest-build" >/dev/null
        fi
    fi

    echo "=== cross $arch: configure and build (Qt-free layers, tests $testing)"
    cmake -S . -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DNUMVANE_GUI=OFF -DNUMVANE_WERROR=ON -DBUILD_TESTING=$testing -DNUMVANE_BUILD_BENCH=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DGTest_DIR="$work/googletest/lib/cmake/GTest" >/dev/null
    if $full; then
        cmake --build "$work/build" -j "$jobs" --target numvane-tape number_differential \
            "${test_programs[@]##*/}"
    else
        cmake --build "$work/build" -j "$jobs" --target numvane-tape
    fi

    if ! "$emulator" -L "/usr/$triple" "$work/build/cli/numvane-tape" --version >/dev/null 2>&1; then
        if $full; then
            skip "$emulator cannot run the $arch programs here"
        fi
        echo "cross $arch: compiled; $emulator cannot run it here"
        continue
    fi
    compare_tapes "$arch" "$emulator" -L "/usr/$triple" "$work/build/cli/numvane-tape" || status=1
    if $full; then
        ((${#test_programs[@]})) && echo "=== cross $arch: unit tests under $emulator: ${test_programs[*]##*/}"
        # Each test program once (the emulator's start is the slow part); the load tests, the end-to-end, package
        # and differential tests are this machine's to run.
        # Under qemu-i386 a test's forked child that starts the program with execl spins and never runs it
        # (seen with qemu 7.2; the same tests pass natively and under qemu-aarch64): those two are left out there.
        filter=-
        [ "$arch" = i386 ] &&
            filter=-TapeProgramTest.APipeGetsEachLinesOutputBeforeTheNextLineIsSent:TapeProgramTest.AFileGetsTheOutputInBlocksNotLineByLine
        for program in "${test_programs[@]}"; do
            (cd "$work/build/${program%/*}" &&
                timeout 900 "$emulator" -L "/usr/$triple" "$work/build/$program" --gtest_brief=1 \
                    --gtest_filter="$filter" >"$work/${program#*/}.log" 2>&1) ||
                { cat "$work/${program#*/}.log"; status=1; }
            tail -n 1 "$work/${program#*/}.log" | sed "s|^|$arch ${program#*/}: |"
        done
        echo "=== cross $arch: number differential against this machine"
        wrapper=$work/number_differential
        printf '#!/bin/sh\nexec %s -L /usr/%s %s "$@"\n' "$emulator" "$triple" "$work/build/core/number_differential" \
            >"$wrapper"
        chmod +x "$wrapper"
        # A tenth of the test command's cases: the emulator is about ten times slower.
        bash core/tests/number_differential_test.sh "$reference_differential" "$wrapper" 300000 20000 30000 ||
            status=1
    fi
done
exit "$status"
