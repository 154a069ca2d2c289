#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the project needs. Safe to run again: packages already present are
# skipped and apt is not touched when nothing is missing.
#
#   scripts/setup.sh           what building and running the two programs need (the run command)
#   scripts/setup.sh package   that, and what making and checking the Debian package needs
#   scripts/setup.sh test      everything: the tests, the style gate, the benchmarks and the fuzzer too
#
# Another install that is running (apt, dpkg, a software centre) is waited for, up to half an hour.
set -euo pipefail
mode=${1:-run}

# Building and running: a compiler, CMake, Qt (its Wayland plugin, its translation tools and catalogues too),
# gettext for the tape program's catalogues, the fonts the window is drawn with, dpkg-buildflags for the
# hardened release flags, and Xvfb for a start without a desktop.
run_packages=(
    g++ cmake ninja-build pkg-config dpkg-dev gettext
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland qt6-l10n-tools qt6-translations-l10n
    fonts-liberation2 fonts-dejavu-core fontconfig
    xvfb xauth
)
package_packages=(lintian)
test_packages=(
    python3 clang-format clang-tidy
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xdotool xclip x11-utils x11-apps wmctrl openbox qt6ct weston
    dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher
    libx11-dev libxtst-dev libxdamage-dev libxext-dev libxcb1-dev
    clang-14 libclang-rt-14-dev
    desktop-file-utils appstream man-db groff-base librsvg2-bin poppler-utils locales
)
case $mode in
run) packages=("${run_packages[@]}") ;;
package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: scripts/setup.sh [run|package|test]" >&2
    exit 2
    ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# lock_held FILE: some process holds the (fcntl) lock of FILE, as /proc/locks shows it to anyone.
lock_held() {
    local inode
    inode=$(stat -c %i "$1" 2>/dev/null) || return 1
    awk -v inode="$inode" '{ for (f = 1; f <= NF; ++f) if ($f ~ "^[0-9a-f]+:[0-9a-f]+:" inode "$") held = 1 }
        END { exit !held }' /proc/locks
}

# Waits while another package manager works: its half-done state is no interrupted install. The locks
# tell where the kernel lists them; the processes' names tell where it does not (some sandboxes).
wait_for_package_manager() {
    local waited=0 lock busy
    while :; do
        busy=""
        for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
            if lock_held "$lock"; then
                busy=$lock
                break
            fi
        done
        if [ -z "$busy" ] && pgrep -x 'dpkg|apt|apt-get|aptitude|unattended-upgr|synaptic' >/dev/null 2>&1; then
            busy="a running $(pgrep -x -l 'dpkg|apt|apt-get|aptitude|unattended-upgr|synaptic' | awk '{print $2; exit}')"
        fi
        [ -n "$busy" ] || return 0
        if ((waited >= 1800)); then
            echo "setup: another package manager ($busy) has been busy for half an hour; try again once it is done" >&2
            exit 1
        fi
        ((waited % 30 == 0)) && echo "setup: waiting for another package manager to finish ($busy)"
        sleep 2
        waited=$((waited + 2))
    done
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})) || [ -n "$(dpkg --audit 2>/dev/null)" ]; then
    wait_for_package_manager
    # An install cut short earlier (a killed run, a lost session) leaves dpkg half done, and apt refuses
    # everything until it is finished.
    if [ -n "$(dpkg --audit 2>/dev/null)" ]; then
        echo "setup: finishing an interrupted package installation"
        DEBIAN_FRONTEND=noninteractive $sudo dpkg --configure -a >/dev/null
    fi
fi

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    # apt waits as well should another install begin meanwhile.
    apt_wait=(-o DPkg::Lock::Timeout=1800)
    $sudo apt-get "${apt_wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
    fc-cache -f >/dev/null 2>&1 || true
fi
