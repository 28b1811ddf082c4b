#!/usr/bin/env bash
# The Debian source package: dpkg-buildpackage builds it from a clean copy of
# the tree; lintian --pedantic finds no error, warning or pedantic tag; the
# executables carry the hardening (bind now, read-only relocations, PIE, the
# stack protector and fortified calls); dpkg installs it into an empty root,
# where the installed cusrep answers --version, every executable has its man
# page compressed, and the documentation folder holds the copyright in the
# machine-readable format with the MIT licence, the changelog and the README
# for someone who installed the package. Skipped (77) without debhelper,
# lintian or the build dependencies. The unit tests (dh_auto_test) and the
# -dbgsym package are left out here for time (DEB_BUILD_OPTIONS nocheck and
# noautodbgsym): the suite has just run them.
# Usage: debian_package.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"

for tool in dpkg-buildpackage dh lintian dpkg-checkbuilddeps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: the Debian package was not built"
        exit 77
    fi
done
if ! (cd "$SRC" && dpkg-checkbuilddeps >"$WORK/deps.txt" 2>&1); then
    echo "build dependencies missing: $(cat "$WORK/deps.txt")"
    exit 77
fi

# A clean copy: the files git knows (or the whole tree less the build folders).
copy="$WORK/kw"
mkdir -p "$copy"
if git -C "$SRC" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$SRC" && { git ls-files; git ls-files -o --exclude-standard; } |
        grep -Ev '^(build[^/]*|demo|obj-kw)/' | tar -cf - -T -) | tar -xf - -C "$copy"
else
    (cd "$SRC" && tar -cf - --exclude='./build*' --exclude=./demo --exclude=./.git .) |
        tar -xf - -C "$copy"
fi
jobs=$(nproc 2>/dev/null || echo 2)
(cd "$copy" && DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$jobs" \
    dpkg-buildpackage -us -uc -b >"$WORK/build.log" 2>&1)
rc=$?
check '[ $rc -eq 0 ]' "dpkg-buildpackage: status $rc: $(tail -n 15 "$WORK/build.log")"
deb=$(ls "$WORK"/kw_*.deb 2>/dev/null | head -n 1)
check '[ -n "$deb" ]' "dpkg-buildpackage made no kw_*.deb"
[ -n "$deb" ] || finish

lintian --pedantic --no-tag-display-limit "$deb" >"$WORK/lintian.txt" 2>&1
tags=$(grep -E '^[EWP]: ' "$WORK/lintian.txt")
check '[ -z "$tags" ]' "lintian --pedantic: $tags"

# Hardening, read from the packaged binaries.
staged="$copy/debian/kw/usr/bin"
mapfile -t executables < "$BIN/../executables.txt"
for name in "${executables[@]}"; do
    exe="$staged/$name"
    check '[ -x "$exe" ]' "$name is not in the package"
    [ -x "$exe" ] || continue
    dynamic=$(readelf -dW "$exe")
    check '[[ $dynamic == *BIND_NOW* || $dynamic == *"Flags: NOW"* ]]' "$name is not linked with bind now"
    check 'readelf -lW "$exe" | grep -q GNU_RELRO' "$name has no read-only relocations"
    check 'readelf -hW "$exe" | grep -q "Type: *DYN"' "$name is not position-independent"
    symbols=$(readelf -sW --dyn-syms "$exe")
    check '[[ $symbols == *__stack_chk_fail* ]]' "$name is not built with the stack protector"
    check 'grep -qE "__[a-z_]+_chk@" <<<"$symbols"' "$name calls no fortified function"
done

# Installed into an empty root with dpkg itself.
root="$WORK/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless \
    -i "$deb" >"$WORK/dpkg.log" 2>&1
rc=$?
check '[ $rc -eq 0 ]' "dpkg -i: status $rc: $(tail -n 5 "$WORK/dpkg.log")"
out=$("$root/usr/bin/cusrep" --version 2>&1)
check '[[ $out == "cusrep (kw) "* ]]' "installed cusrep --version: $out"
for name in "${executables[@]}"; do
    page="$root/usr/share/man/man1/$name.1.gz"
    check 'gzip -t "$page" 2>/dev/null' "$name.1 is not installed compressed"
done
check 'gzip -t "$root/usr/share/man/man7/kw.7.gz" 2>/dev/null' "kw.7 is not installed compressed"
doc="$root/usr/share/doc/kw"
check 'grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright"' \
    "the copyright file is not in the machine-readable format"
check 'grep -q "^License: Expat" "$doc/copyright" && grep -q "Permission is hereby granted" "$doc/copyright"' \
    "the copyright file does not carry the MIT licence"
check 'zcat "$doc/changelog.gz" | grep -q "^kw ("' "no changelog in $doc"
check '[ -f "$doc/README" ]' "no README in $doc"
if [ -f "$doc/README" ]; then
    check '! grep -qE "make demo|build/" "$doc/README"' "the installed README speaks of the build tree"
    check 'grep -q "kwdemo" "$doc/README" && grep -q "KW_DRIVE_" "$doc/README"' \
        "the installed README does not say how to set up an installation"
fi
finish
