#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package, in two steps that share the package file:
#   build    cpack -G DEB, its control fields, its exact file list and lintian (no errors; only the
#            warnings justified below)
#   install  dpkg -i on this machine: the menu entry's program, icon and metainfo found; then dpkg -r and
#            --purge leave nothing behind. Skipped where dpkg -i is not allowed (not root), and where a
#            numvane is already installed (it is never replaced).
#
#   package_test.sh build|install BUILD_DIR VERSION SOURCE_DIR CPACK
set -euo pipefail
source "$(dirname "$0")/packaging_lib.sh"
step=${1:?build or install}
build=${2:?build directory}
version=${3:?version}
source_dir=${4:?source directory}
cpack=${5:?cpack}

# Lintian warnings that stay, each with its reason.
allowed_warnings=(
    # The package is built from the upstream tree with cpack and is not uploaded to Debian, so there is
    # no "intent to package" bug for its first changelog entry to close.
    initial-upload-closes-no-bugs
)

out_dir=$build/packaging/package-test
deb=$out_dir/numvane_${version}-1_$(dpkg --print-architecture 2>/dev/null || echo none).deb

build_step() {
    need dpkg-deb dpkg-shlibdeps lintian zcat readelf
    [ -x "$build/app/numvane" ] || { echo "skipped: the program is not built (NUMVANE_GUI off)"; exit 77; }
    rm -rf "$out_dir"
    mkdir -p "$out_dir"
    (cd "$build" && "$cpack" -G DEB -B "$out_dir") >"$out_dir/cpack.log" 2>&1 || { cat "$out_dir/cpack.log" >&2; fail "cpack -G DEB failed"; }
    [ -f "$deb" ] || fail "cpack made no $deb: $(ls "$out_dir")"

    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = numvane ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version)"
    [ "$(field Section)" = math ] || fail "Section: $(field Section)"
    [ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
    local depends dep
    depends=$(field Depends)
    # libqt6printsupport6 comes from the print module, which the program loads on first use.
    for dep in fonts-liberation2 fonts-dejavu-core libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libc6 libstdc++6; do
        tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$dep" || fail "Depends lacks $dep: $depends"
    done

    # On a Wayland-only desktop the window needs Qt's Wayland plugin: recommended, so apt installs it.
    tr ',' '\n' <<<"$(field Recommends)" | sed 's/^ *//; s/ .*//' | grep -qx qt6-wayland ||
        fail "Recommends lacks qt6-wayland: $(field Recommends)"

    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6}' | LC_ALL=C sort >"$out_dir/files"
    check_file_list "$out_dir/files" debian

    mkdir -p "$out_dir/tree"
    dpkg-deb -x "$deb" "$out_dir/tree"
    local doc=$out_dir/tree/usr/share/doc/numvane
    zcat "$doc/changelog.Debian.gz" | sed -n 1p | grep -c "^numvane ($version-1) " >/dev/null ||
        fail "the Debian changelog does not begin with $version-1: $(zcat "$doc/changelog.Debian.gz" | head -1)"
    zcat "$doc/changelog.gz" | grep -c "^## \[$version\]" >/dev/null || fail "the changelog has no section for $version"
    grep -q '^License: Expat$' "$doc/copyright" || fail "copyright names no Expat licence"
    grep -q "$(sed -n '/^Permission/{p;q}' "$source_dir/LICENSE")" "$doc/copyright" || fail "copyright lacks the licence text"

    # Built with Debian's hardening flags, as the package's programs and module show them.
    check_hardened "$out_dir/tree/usr/bin/numvane" "$out_dir/tree/usr/bin/numvane-tape" \
        "$out_dir/tree/usr/lib/numvane/modules/libnumvane-print.so"

    # Lintian as root says so on stderr; that line is not a finding. Pedantic and informational tags are
    # shown too, and none of them may be about hardening.
    lintian --pedantic -I --tag-display-limit 0 --fail-on none "$deb" >"$out_dir/lintian.txt" 2>&1 || true
    cat "$out_dir/lintian.txt"
    if grep -q '^[EWIP]: [^ ]* hardening-' "$out_dir/lintian.txt"; then
        fail "lintian finds the programs not hardened"
    fi
    if grep -q '^E: ' "$out_dir/lintian.txt"; then
        fail "lintian reports errors"
    fi
    local tag
    while read -r tag; do
        [[ " ${allowed_warnings[*]} " == *" $tag "* ]] || fail "lintian warning $tag is not among the justified ones"
    done < <(sed -n 's/^W: [^ ]* \([a-z0-9-]*\).*/\1/p' "$out_dir/lintian.txt")
    echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(field Installed-Size) KiB"
}

install_step() {
    need dpkg dpkg-query flock desktop-file-validate appstreamcli man
    [ "$(id -u)" = 0 ] || { echo "skipped: dpkg -i needs root here (the package was built and checked by package_build)"; exit 77; }
    [ -f "$deb" ] || { echo "skipped: the build step made no package"; exit 77; }
    # Slim container images tell dpkg to leave out manual pages and documents; every file is checked here.
    if grep -qs '^path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
        echo "skipped: dpkg is set to leave out paths (path-exclude in /etc/dpkg); the checks need every file"
        exit 77
    fi

    # One package test at a time on this machine (several checkouts, the sanitizer run).
    exec 9>/tmp/numvane-package-test.lock
    flock -w 900 9 || fail "another package test held the lock for 15 minutes"
    if [ "$(dpkg-query -W -f='${db:Status-Status}' numvane 2>/dev/null)" != "" ] &&
        [ "$(dpkg-query -W -f='${db:Status-Status}' numvane 2>/dev/null)" != not-installed ]; then
        echo "skipped: a numvane package is already installed here; the test does not replace it"
        exit 77
    fi
    local path
    for path in /usr/bin/numvane /usr/bin/numvane-tape; do
        [ ! -e "$path" ] || { echo "skipped: $path exists outside the package; the test does not overwrite it"; exit 77; }
    done

    # Directories the package brings that are not here yet must go again with it.
    local new_dirs=() dir
    while read -r dir; do
        [ -d "$dir" ] || new_dirs+=("$dir")
    done < <(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ {sub(/^\./, "", $6); sub(/\/$/, "", $6); if ($6 != "") print $6}')
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}' | LC_ALL=C sort >"$out_dir/paths"

    installed=0
    trap 'if ((installed)); then dpkg --purge numvane >/dev/null 2>&1 || true; fi' EXIT
    dpkg -i "$deb" >"$out_dir/dpkg-install.log" 2>&1 || { installed=1; cat "$out_dir/dpkg-install.log" >&2; fail "dpkg -i failed"; }
    installed=1
    [ "$(dpkg-query -W -f='${db:Status-Status}' numvane)" = installed ] || fail "dpkg does not list numvane as installed"
    cmp -s <(dpkg -L numvane | while read -r p; do [ -d "$p" ] || echo "$p"; done | LC_ALL=C sort) "$out_dir/paths" ||
        fail "dpkg -L differs from the package's files"

    # The menu entry: valid, its Exec found on the PATH as the package's program, its icon in every size.
    local entry=/usr/share/applications/numvane.desktop exec_line program icon size
    desktop-file-validate "$entry" || fail "desktop-file-validate refused the installed entry"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    program=$(command -v "${exec_line%% *}") || fail "Exec=$exec_line is not on the PATH"
    [ "$(dpkg -S "$program" 2>/dev/null | cut -d: -f1)" = numvane ] || fail "$program does not belong to the package"
    [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version | head -1)" = "numvane $version" ] || fail "$program --version"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for size in "${ICON_SIZES[@]}"; do
        [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}x${size} icon $icon"
    done
    [ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
    [ "$(man -w numvane)" = /usr/share/man/man1/numvane.1.gz ] || fail "man -w numvane: $(man -w numvane 2>&1)"
    [ "$(man -w numvane-tape)" = /usr/share/man/man1/numvane-tape.1.gz ] || fail "man -w numvane-tape"

    # The metainfo as software centres find it, with its desktop entry and icon.
    local details
    details=$(appstreamcli get --details "$APP_ID" 2>&1) || fail "appstreamcli does not find $APP_ID: $details"
    grep -q "^Icon: $icon" <<<"$details" || fail "appstreamcli finds no icon for $APP_ID:"$'\n'"$details"
    grep -q "^Name: Numvane" <<<"$details" || fail "appstreamcli: $details"

    # The entry starts the program: a window under Xvfb where the X tools are here.
    local status=0
    (
        set -- "$program"
        source "$source_dir/app/tests/e2e/e2e_lib.sh"
        start_x
        start_numvane menu
        window=$(wait_window "$LAST_PID") || fail "the menu entry's program showed no window"
        # The task bar ties the window to its entry by the window's class.
        wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
        xprop -id "$window" WM_CLASS | grep -q ", \"$wm_class\"$" ||
            fail "the window's class is not StartupWMClass=$wm_class: $(xprop -id "$window" WM_CLASS)"
    ) || status=$?
    case $status in
    0) ;;
    77) echo "note: the window check was skipped (X tools missing)" ;;
    *) fail "the menu entry's program did not start" ;;
    esac

    # Removal, then purge: nothing of the package stays.
    dpkg -r numvane >"$out_dir/dpkg-remove.log" 2>&1 || { cat "$out_dir/dpkg-remove.log" >&2; fail "dpkg -r failed"; }
    local left
    left=$(while read -r path; do [ ! -e "$path" ] || echo "$path"; done <"$out_dir/paths")
    [ -z "$left" ] || fail "dpkg -r left: $left"
    dpkg --purge numvane >"$out_dir/dpkg-purge.log" 2>&1 || { cat "$out_dir/dpkg-purge.log" >&2; fail "dpkg --purge failed"; }
    installed=0
    [ -z "$(dpkg-query -W -f='${db:Status-Status}' numvane 2>/dev/null | grep -v not-installed)" ] ||
        fail "dpkg still knows numvane: $(dpkg-query -W -f='${db:Status-Abbrev}' numvane)"
    for dir in "${new_dirs[@]}"; do
        [ ! -e "$dir" ] || fail "purge left the directory $dir"
    done
    ! command -v numvane >/dev/null || fail "numvane is still on the PATH"
    ! appstreamcli get "$APP_ID" >/dev/null 2>&1 || fail "appstreamcli still finds $APP_ID"
    echo "ok: installed, started from its menu entry, removed and purged"
}

case $step in
build) build_step ;;
install) install_step ;;
*) fail "unknown step $step" ;;
esac
