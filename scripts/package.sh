#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds the release and makes the Debian package in build/package/, then shows what lintian
# says of it. Install it with: sudo apt install ./build/package/numvane_VERSION-1_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package
cmake --workflow --preset package
deb=$(ls -t build/package/numvane_*.deb | head -1)
echo "=== lintian $deb"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' || true
echo "package: $deb"
