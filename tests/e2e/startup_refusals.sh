#!/usr/bin/env bash
# What a start-up and an end never take from the shared installation folder,
# and the terminals a program refuses:
# - the exit program is never taken from the current directory (the shared
#   installation folder): a planted one, in any letter case, is not run; one
#   in the programs' own directory or on PATH is, in any letter case;
# - a TERM with no usable description (unknown, dumb, not set) ends the
#   start-up with status 1 and a message naming TERM.
# Usage: startup_refusals.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"

run() {  # dir program [env...]: sets rc; Esc leaves the first menu
    local dir=$1 prog=$2
    shift 2
    (cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK=2026-12-22 "$@" \
        "$BIN/$prog" <<<"<ESC>" >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
}
planted() {  # dir name: a program in the installation that must never run
    printf '#!/bin/sh\ntouch "%s/PLANTED-RAN"\n' "$1" >"$1/$2"
    chmod +x "$1/$2"
}

for pair in cusrep:MENU0 stmprt:ARMENU bilctr:CUSMNT; do
    prog=${pair%%:*}
    exitprog=${pair##*:}
    lower=$(tr 'A-Z' 'a-z' <<<"$exitprog")
    new_install "$prog-planted"
    planted "$dir" "$exitprog"
    planted "$dir" "$lower"
    for path in /usr/bin:/bin .:/usr/bin:/bin :/usr/bin:/bin; do
        run "$dir" "$prog" PATH="$path"
        check '[ $rc -eq 0 ] && [ ! -e "$dir/PLANTED-RAN" ]' \
            "$prog with PATH=$path: status $rc, planted $exitprog ran: $(ls "$dir"/PLANTED-RAN 2>/dev/null)"
    done
    # On PATH, in another letter case, it is found.
    onpath="$WORK/$prog-path"
    mkdir -p "$onpath"
    printf '#!/bin/sh\ntouch "$PWD/PATH-RAN"\n' >"$onpath/$lower"
    chmod +x "$onpath/$lower"
    run "$dir" "$prog" PATH="$onpath:/usr/bin:/bin"
    check '[ $rc -eq 0 ] && [ -e "$dir/PATH-RAN" ] && [ ! -e "$dir/PLANTED-RAN" ]' \
        "$prog: $lower on PATH did not run (status $rc)"
done

# Beside the program itself it comes before PATH.
own="$WORK/own-bin"
mkdir -p "$own"
cp "$BIN/cusrep" "$own/cusrep"
printf '#!/bin/sh\ntouch "$PWD/OWN-RAN"\n' >"$own/Menu0"
chmod +x "$own/Menu0"
new_install own
planted "$dir" MENU0
(cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK=2026-12-22 PATH="$WORK/$prog-path:/usr/bin:/bin" \
    "$own/cusrep" <<<"<ESC>" >/dev/null 2>&1)
rc=$?
check '[ $rc -eq 0 ] && [ -e "$dir/OWN-RAN" ] && [ ! -e "$dir/PATH-RAN" ] && [ ! -e "$dir/PLANTED-RAN" ]' \
    "Menu0 beside cusrep did not run first (status $rc): $(ls "$dir" | grep RAN)"

# Terminals without a usable description.
for prog in cusrep stmprt bilctr; do
    new_install "$prog-term"
    stand_in "$dir" MENU0
    for term in no-such-kw-terminal dumb ""; do
        run "$dir" "$prog" KW_DISPLAY=terminal TERM="$term"
        check '[ $rc -eq 1 ]' "$prog TERM='$term': status $rc"
        if [ -n "$term" ]; then
            check 'grep -q "TERM=$term" "$dir/err.txt"' "$prog TERM='$term': $(cat "$dir/err.txt")"
        else
            check 'grep -q "TERM is not set" "$dir/err.txt"' "$prog TERM='': $(cat "$dir/err.txt")"
        fi
        check '[ ! -s "$dir/out.txt" ] && [ ! -e "$dir/ran-MENU0" ]' "$prog TERM='$term' went on"
    done
    (cd "$dir" && env -u TERM -u KW_STATION KW_DISPLAY=terminal KW_CLOCK=2026-12-22 "$BIN/$prog" \
        </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
    check '[ $rc -eq 1 ] && grep -q "TERM is not set" "$dir/err.txt"' \
        "$prog without TERM: status $rc: $(cat "$dir/err.txt")"
done
finish
