#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package the build, the tests and the program need. Safe to run again:
# packages already present are skipped and apt is not touched when nothing is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config python3 clang-format clang-tidy
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-l10n-tools qt6-translations-l10n gettext locales
    fonts-liberation2 fonts-dejavu-core fontconfig
    xvfb xauth xdotool xclip x11-utils x11-apps wmctrl openbox qt6ct
    dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher
    libx11-dev libxtst-dev libxdamage-dev libxext-dev
    clang-14 libclang-rt-14-dev
    desktop-file-utils appstream man-db groff-base librsvg2-bin dpkg-dev lintian poppler-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# An install cut short earlier (a killed run, a lost session) leaves dpkg half done, and apt refuses
# everything until it is finished.
if [ -n "$(dpkg --audit 2>/dev/null)" ]; then
    echo "setup: finishing an interrupted package installation"
    DEBIAN_FRONTEND=noninteractive $sudo dpkg --configure -a >/dev/null
fi

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fc-cache -f >/dev/null 2>&1 || true
fi
