#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shared by the install and package tests: skips, failures, the lists of files and the checks of what
# was installed. Sourced with set -euo pipefail in force.

# need TOOL...: skips the test (77) with a clear message when a tool is missing.
need() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed (scripts/setup.sh installs it)"
            exit 77
        fi
    done
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

ICON_SIZES=(16 24 32 48 64 128 256)
APP_ID=org.example.numvane

# expected_files KIND: the installed files, relative to the prefix, sorted. KIND is "plain" (cmake
# --install) or "debian" (the package, whose doc folder holds the Debian names).
expected_files() {
    local size
    {
        echo bin/numvane
        echo bin/numvane-tape
        echo lib/numvane/modules/libnumvane-print.so
        echo share/applications/numvane.desktop
        echo share/doc/numvane/README.md
        if [ "$1" = plain ]; then
            echo share/doc/numvane/CHANGELOG.md
            echo share/doc/numvane/LICENSE
        else
            echo share/doc/numvane/changelog.Debian.gz
            echo share/doc/numvane/changelog.gz
            echo share/doc/numvane/copyright
        fi
        for size in "${ICON_SIZES[@]}"; do
            echo "share/icons/hicolor/${size}x${size}/apps/numvane.png"
        done
        echo share/icons/hicolor/scalable/apps/numvane.svg
        echo share/locale/de/LC_MESSAGES/numvane-tape.mo
        echo share/locale/fr/LC_MESSAGES/numvane-tape.mo
        echo share/man/man1/numvane-tape.1.gz
        echo share/man/man1/numvane.1.gz
        echo "share/metainfo/$APP_ID.metainfo.xml"
    } | LC_ALL=C sort
}

# check_file_list ACTUAL_LIST_FILE KIND: the exact list, with a diff on a mismatch.
check_file_list() {
    local diff
    if ! diff=$(diff -u <(expected_files "$2") "$1"); then
        fail "installed files differ from the expected list (- expected, + installed):"$'\n'"$diff"
    fi
}

# png_size FILE: prints "WIDTH HEIGHT" from the PNG header.
png_size() {
    local bytes w0 w1 w2 w3 h0 h1 h2 h3
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' \n' ' ')
    read -r w0 w1 w2 w3 h0 h1 h2 h3 <<<"$bytes"
    echo "$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
}

# check_hardened FILE...: each ELF file was built with Debian's hardening flags: position independent, RELRO
# with immediate binding, the stack protector, and _FORTIFY_SOURCE's checked functions.
check_hardened() {
    local file headers dynamic symbols
    for file in "$@"; do
        headers=$(readelf -lW "$file") || fail "readelf cannot read $file"
        dynamic=$(readelf -dW "$file")
        symbols=$(readelf --dyn-syms -W "$file")
        grep -q 'GNU_RELRO' <<<"$headers" || fail "$file has no RELRO segment"
        grep -Eq 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "$file is not bound immediately (-z now)"
        grep -q '__stack_chk_fail' <<<"$symbols" || fail "$file has no stack protector"
        # A file that calls string or output functions _FORTIFY_SOURCE checks uses some of their checked
        # forms (memcpy and its kin are checked only where sizes are known, which C++ code seldom has).
        if grep -Eq ' (str(n?cpy|n?cat)|v?s?n?printf|fprintf|read|fgets|poll)@' <<<"$symbols"; then
            grep -q '__[a-z0-9_]*_chk@' <<<"$symbols" || fail "$file uses none of _FORTIFY_SOURCE's checked functions"
        fi
        if [[ $file != *.so ]]; then
            readelf -hW "$file" | grep -q 'Type: *DYN' || fail "$file is not position independent"
        fi
    done
}

# check_installed PREFIX VERSION: the installed files work and agree with the version.
check_installed() {
    local prefix=$1 version=$2 size page out
    desktop-file-validate "$prefix/share/applications/numvane.desktop" || fail "desktop-file-validate refused the desktop entry"
    grep -qx 'Exec=numvane' "$prefix/share/applications/numvane.desktop" || fail "desktop entry: Exec is not numvane"
    grep -qx 'Icon=numvane' "$prefix/share/applications/numvane.desktop" || fail "desktop entry: Icon is not numvane"

    # --no-net: this machine has no network and the web address is a placeholder; --strict fails on
    # anything above pedantic hints.
    out=$(appstreamcli validate --no-net --strict --explain "$prefix/share/metainfo/$APP_ID.metainfo.xml" 2>&1) ||
        fail "appstreamcli validate:"$'\n'"$out"
    out=$(appstreamcli validate-tree --no-net --strict --explain "$prefix" 2>&1) ||
        fail "appstreamcli validate-tree (metainfo with its desktop entry):"$'\n'"$out"
    grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$prefix/share/metainfo/$APP_ID.metainfo.xml" ||
        fail "the metainfo has no release $version"

    for size in "${ICON_SIZES[@]}"; do
        [ "$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/numvane.png")" = "$size $size" ] ||
            fail "the ${size}x${size} icon is $(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/numvane.png")"
    done

    for page in numvane numvane-tape; do
        # groff -ww: every warning; man renders it as a reader would, with its own warnings on.
        out=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -ww -man -Tutf8 -z 2>&1) ||
            fail "groff failed on $page.1"
        [ -z "$out" ] || fail "groff warns on $page.1:"$'\n'"$out"
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null) ||
            fail "man -l failed on $page.1"
        [ -z "$out" ] || fail "man -l warns on $page.1:"$'\n'"$out"
        zcat "$prefix/share/man/man1/$page.1.gz" | grep -c "^\.TH .*\"Numvane $version\"" >/dev/null ||
            fail "$page.1 does not name version $version"
    done

    # The print module sits where the program looks for it (../lib/numvane/modules from its folder), resolves
    # every library it needs, and is the only one to bring Qt's print support.
    [ -f "$prefix/lib/numvane/modules/libnumvane-print.so" ] || fail "no print module in $prefix/lib/numvane/modules"
    ! ldd "$prefix/lib/numvane/modules/libnumvane-print.so" | grep -c 'not found' >/dev/null || fail "the print module lacks a library"
    ! ldd "$prefix/bin/numvane" | grep -ci printsupport >/dev/null || fail "the program links Qt's print support"

    # The version, with no display at all, then the copyright and the licence (GNU style).
    local program
    for program in numvane numvane-tape; do
        out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version) ||
            fail "$program --version failed"
        [ "$(sed -n 1p <<<"$out")" = "$program $version" ] || fail "$program --version printed '$out'"
        sed -n 2p <<<"$out" | grep -q '^Copyright (C) [0-9]\{4\} The Numvane developers$' ||
            fail "$program --version has no copyright line: $out"
        sed -n 3p <<<"$out" | grep -q '^License MIT: <https://opensource.org/licenses/MIT>\.$' ||
            fail "$program --version has no licence line: $out"
    done
    out=$("$prefix/bin/numvane-tape" '5+3=') || fail "numvane-tape '5+3=' failed"
    grep -q '8\.00 \*' <<<"$out" || fail "numvane-tape '5+3=' printed: $out"
}
