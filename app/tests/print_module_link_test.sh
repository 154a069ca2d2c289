#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program never links Qt's print support (it would load at every start); only the print module does.
#
#   print_module_link_test.sh PROGRAM MODULE
set -euo pipefail
program=${1:?program}
module=${2:?print module}
command -v ldd >/dev/null || { echo "skipped: ldd is not installed"; exit 77; }
if ldd "$program" | grep -i printsupport; then
    echo "FAIL: $program links Qt's print support" >&2
    exit 1
fi
ldd "$module" | grep -ci 'libQt6PrintSupport' >/dev/null || { echo "FAIL: $module does not link Qt's print support" >&2; exit 1; }
echo "ok"
