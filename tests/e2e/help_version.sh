#!/usr/bin/env bash
# Every executable that is installed answers --help (its usage: what it does,
# its exit statuses) and --version (the project version and the commit) with
# status 0, outside an installation and inside one alike, and has a man page
# that reads without warnings. The four programs refuse any other argument
# with the usage and status 2, and start nothing.
# Usage: help_version.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"

BUILD=$(cd "$BIN/.." && pwd)
mapfile -t executables < "$BUILD/executables.txt"
check '[ ${#executables[@]} -ge 6 ]' "only ${#executables[@]} executables listed"

empty="$WORK/empty"
mkdir -p "$empty"
new_install inst; inst=$dir
version_line='^[a-z]+ \(kw\) [0-9]+\.[0-9]+\.[0-9]+, commit ([0-9a-f]{7,}(-dirty)?|unknown)$'

for name in "${executables[@]}"; do
    exe="$BIN/$name"
    check '[ -x "$exe" ]' "$name is not built"
    for dir in "$empty" "$inst"; do
        (cd "$dir" && KW_DISPLAY=headless timeout 10 "$exe" --help </dev/null >"$WORK/out" 2>"$WORK/err")
        rc=$?
        check '[ $rc -eq 0 ]' "$name --help in $dir: status $rc"
        check 'head -n 1 "$WORK/out" | grep -q "^Usage: $name"' "$name --help: $(head -n 1 "$WORK/out")"
        check 'grep -q "^Exit status:" "$WORK/out"' "$name --help names no exit statuses"
        check '[ ! -s "$WORK/err" ]' "$name --help wrote to standard error: $(head -c 200 "$WORK/err")"
        (cd "$dir" && KW_DISPLAY=headless timeout 10 "$exe" --version </dev/null >"$WORK/out" 2>&1)
        rc=$?
        check '[ $rc -eq 0 ]' "$name --version in $dir: status $rc"
        check 'grep -Eq "$version_line" "$WORK/out" && [ $(wc -l <"$WORK/out") -eq 1 ]' \
            "$name --version: $(head -c 200 "$WORK/out")"
        check '[[ $(cat "$WORK/out") == "$name (kw) "* ]]' "$name --version names another program"
    done
    check '[ -z "$(ls -A "$empty")" ]' "$name --help or --version wrote files: $(ls -A "$empty")"

    page="$BUILD/share/man/man1/$name.1"
    check '[ -f "$page" ]' "no man page $page"
    if [ -f "$page" ] && command -v groff >/dev/null 2>&1; then
        warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
        check '[ -z "$warnings" ]' "$name.1: $warnings"
        check 'grep -q "^\.SH EXIT STATUS" "$page"' "$name.1 has no EXIT STATUS"
    fi
done
# Each program's page names its keys: the menus' and forms' keys, the exit
# key of the first menu, Ctrl-L and Ctrl-C.
for name in cusrep stmprt bilctr; do
    page="$BUILD/share/man/man1/$name.1"
    keys=$(sed -n '/^\.SH KEYS/,/^\.SH /p' "$page")
    for key in Esc Tab Enter Up Down '\\-' 'Ctrl\\-L' 'Ctrl\\-C' "$(exit_program_of "$name")"; do
        check 'grep -q -- "$key" <<<"$keys"' "$name.1: KEYS does not name $key"
    done
done
check 'grep -q "^\.SH KEYS" "$BUILD/share/man/man1/curshape.1"' "curshape.1 has no KEYS section"
check '[ -f "$BUILD/share/man/man7/kw.7" ]' "no man page kw.7 for the settings and the layout"

# The four programs take no arguments: anything else is refused, nothing runs.
for name in cusrep stmprt bilctr curshape; do
    for args in "--bogus" "extra" "--help extra" "-x --version"; do
        # shellcheck disable=SC2086
        (cd "$inst" && KW_DISPLAY=headless KW_SCREEN="$WORK/screen" timeout 10 "$BIN/$name" $args \
            </dev/null >"$WORK/out" 2>"$WORK/err")
        rc=$?
        check '[ $rc -eq 2 ]' "$name $args: status $rc"
        check 'grep -q "^Usage: $name" "$WORK/err"' "$name $args: no usage on standard error"
        check '[ ! -s "$WORK/out" ] && [ ! -e "$WORK/screen" ]' "$name $args: the program ran"
    done
done

# curshape links what the cursor needs and nothing else: none of the
# libraries of the screens, the printouts or the PDFs is named in it, so a
# machine without them still sets its cursor.
needed=$(readelf -d "$BIN/curshape" | grep NEEDED)
check '! printf "%s\n" "$needed" | grep -Eq "ncurses|tinfo|cairo|fontconfig"' "curshape needs: $needed"
check 'readelf -d "$BIN/cusrep" | grep NEEDED | grep -q ncurses' "cusrep names no terminal library: the check above proves nothing"
(cd "$inst" && env -u KW_DISPLAY KW_SCREEN="$WORK/cursor" "$BIN/curshape" </dev/null >"$WORK/out" 2>"$WORK/err")
rc=$?
check '[ $rc -eq 0 ] && head -n 1 "$WORK/cursor" | grep -q "cursor 1,1 visible"' \
    "curshape: status $rc, snapshot $(head -n 1 "$WORK/cursor" 2>/dev/null) $(cat "$WORK/err")"
finish
