#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install into a temporary prefix: the exact list of files, the desktop entry and the metainfo
# validated, both manual pages rendered without a warning, the icons at their sizes and in step with
# their drawing, and the version the same everywhere.
#
#   install_test.sh BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/packaging_lib.sh"
build=${1:?build directory}
version=${2:?version}
source_dir=${3:?source directory}

need desktop-file-validate appstreamcli groff man zcat od
[ -x "$build/app/numvane" ] || { echo "skipped: the program is not built (NUMVANE_GUI off)"; exit 77; }

work=$(mktemp -d /tmp/numvane-install.XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
(cd "$work/usr" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$work/files"
check_file_list "$work/files" plain
[ -z "$(cd "$work/usr" && find . ! -type f ! -type d)" ] || fail "links or special files installed"

# Programs 0755, the rest 0644.
while read -r file; do
    mode=$(stat -c %a "$work/usr/$file")
    case $file in
    bin/*) [ "$mode" = 755 ] || fail "$file has mode $mode" ;;
    *) [ "$mode" = 644 ] || fail "$file has mode $mode" ;;
    esac
done <"$work/files"

cmp -s "$source_dir/LICENSE" "$work/usr/share/doc/numvane/LICENSE" || fail "the installed licence differs from LICENSE"
check_installed "$work/usr" "$version"

if command -v rsvg-convert >/dev/null; then
    "$source_dir/app/icons/render_icons.sh" --check || fail "the PNG icons are out of step with the drawing"
else
    echo "note: rsvg-convert missing, the PNG icons were not compared with their drawing"
fi
echo "ok"
