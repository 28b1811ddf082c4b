#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts every executable, its man
# page, the settings page and the README in place, and the installed programs
# run; `cpack -G DEB` makes a package that holds them and names its run-time
# dependencies. Without cpack or dpkg-deb the package half is skipped.
# Usage: install_package.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"

BUILD=$(cd "$BIN/.." && pwd)
mapfile -t executables < "$BUILD/executables.txt"
prefix="$WORK/opt/kw"

check 'cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1' \
    "cmake --install failed: $(tail -n 5 "$WORK/install.log")"
for name in "${executables[@]}"; do
    check '[ -x "$prefix/bin/$name" ]' "$name not installed"
    check '[ -f "$prefix/share/man/man1/$name.1" ]' "$name.1 not installed"
done
check '[ -f "$prefix/share/man/man7/kw.7" ]' "kw.7 not installed"
check '[ -f "$prefix/share/doc/kw/README" ]' "README not installed"
out=$("$prefix/bin/cusrep" --version 2>&1)
check '[[ $out == "cusrep (kw) "* ]]' "installed cusrep --version: $out"
if command -v man >/dev/null 2>&1; then
    check 'MANPATH="$prefix/share/man" man -P cat cusrep 2>/dev/null | grep -q "customer master reports"' \
        "man cusrep does not read from the installation"
fi
# A demo installation from the installed kwdemo, and the installed program in it.
dir="$WORK/demo"
check '"$prefix/bin/kwdemo" "$dir" >/dev/null' "installed kwdemo failed"
(cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK=2026-12-22 PATH=/usr/bin:/bin \
    "$prefix/bin/cusrep" <<<"<ESC>" >/dev/null 2>"$WORK/err")
rc=$?
check '[ $rc -eq 0 ]' "installed cusrep in a demo installation: status $rc $(cat "$WORK/err")"

if ! command -v cpack >/dev/null 2>&1 || ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "cpack or dpkg-deb is not installed: the Debian package was not tried"
    [ "$failures" -eq 0 ] && exit 77
    finish
fi
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" \
    >"$WORK/cpack.log" 2>&1)
rc=$?
check '[ $rc -eq 0 ]' "cpack -G DEB: status $rc: $(tail -n 5 "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/*.deb 2>/dev/null | head -n 1)
check '[ -n "$deb" ]' "cpack made no .deb"
if [ -n "$deb" ]; then
    dpkg-deb -c "$deb" >"$WORK/contents"
    for name in "${executables[@]}"; do
        check 'grep -q " \./usr/bin/$name$" "$WORK/contents"' "$name not in the package"
        check 'grep -q " \./usr/share/man/man1/$name\.1" "$WORK/contents"' "$name.1 not in the package"
    done
    check 'grep -q " \./usr/share/man/man7/kw\.7" "$WORK/contents"' "kw.7 not in the package"
    depends=$(dpkg-deb -f "$deb" Depends)
    wanted=(libncursesw6)
    # kwprint, built with Cairo, draws in the DejaVu font.
    grep -q "^KW_HAVE_CAIRO:INTERNAL=1" "$BUILD/CMakeCache.txt" && wanted+=(libcairo2 fonts-dejavu-core)
    for dep in "${wanted[@]}"; do
        check '[[ $depends == *"$dep"* ]]' "Depends lacks $dep: $depends"
    done
fi
finish
