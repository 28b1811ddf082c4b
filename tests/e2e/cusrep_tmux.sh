#!/usr/bin/env bash
# Drives the report program in a real terminal (tmux, 100 by 30) on the demo
# installation: an Address - Detail report of account customers sorted by city is
# chosen through the menus, the printer file is written, and Esc on the first
# menu hands over to MENU0 (a stand-in that records that it ran).
# Usage: cusrep_tmux.sh BIN_DIR SOURCE_DIR
set -u
BIN_DIR=$(cd "$1" && pwd)

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed; skipping"
    exit 0
fi
export LC_ALL=C.UTF-8

WORK=$(mktemp -d)
SOCKET="kw-cusrep-$$"
cleanup() {
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

pane() { tmux -L "$SOCKET" capture-pane -p -t cusrep; }
row() { pane | sed -n "${1}p"; }
keys() { tmux -L "$SOCKET" send-keys -t cusrep "$@"; }

# Waits up to 15 seconds for text on the screen.
wait_for() {
    local i
    for ((i = 0; i < 150; i++)); do
        if pane | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    fail "waited in vain for \"$1\""
    pane
    return 1
}
# Waits up to 15 seconds for a file.
wait_file() {
    local i
    for ((i = 0; i < 150; i++)); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    return 1
}

dir="$WORK/demo"
"$BIN_DIR/kwdemo" "$dir" >/dev/null || { echo "kwdemo failed"; exit 1; }
printf '#!/bin/sh\necho "MENU0 ran in $(pwd)" > ran-MENU0\n' >"$dir/MENU0"
chmod +x "$dir/MENU0"

tmux -L "$SOCKET" new-session -d -x 100 -y 30 -s cusrep \
    "cd '$dir' && KW_DISPLAY=terminal KW_CLOCK='2026-12-22 09:05:00' KW_PRINTER='$dir/printer.prn' \
     '$BIN_DIR/cusrep'; echo \$? > '$WORK/status'; sleep 60"

wait_for "CUSTOMER SELECTION" || exit 1
[[ $(row 1) == *"Customer Master Reports"*"Kingsway Cleaners"*"12/22/26"* ]] || fail "header bar: \"$(row 1)\""
[[ $(row 25) == "Select Option"* ]] || fail "message line: \"$(row 25)\""

keys 2
wait_for "REPORT FORMATS" || exit 1
keys 3
wait_for "SORT OPTIONS" || exit 1
keys C
wait_for "1:City" || exit 1
keys Tab
wait_for "INCLUDE OPTIONS" || exit 1
keys Tab
wait_for "TICKET INCLUDE SELECTS" || exit 1
[[ $(pane) == *"Page eject on a change in (1:City)? (Y,N) N"* ]] || fail "ticket form row 4"
keys Y Tab
wait_for "Ready Printer With Paper...Press <->" || exit 1
keys -
wait_file "$dir/printer.prn" || fail "no printer file"
wait_for "CUSTOMER SELECTION" || exit 1
# The print run ends before the first menu is back; the report is whole.
grep -aq "CUSTOMER SUMMARY TOTALS" "$dir/printer.prn" || fail "the report has no summary page"
grep -aq "SORT: CITY >" "$dir/printer.prn" || fail "the heading does not name the sort key"
grep -aq "ACCOUNT CUSTOMERS" "$dir/printer.prn" || fail "the heading does not name the selection"
grep -aq "ADDRESS - DETAIL" "$dir/printer.prn" || fail "the heading does not name the format"
grep -aq "  Type:A " "$dir/printer.prn" || fail "no account customer in the report"
grep -aq "  Type:C " "$dir/printer.prn" && fail "a cash customer in an account customers report"

keys Escape
for ((i = 0; i < 150; i++)); do
    [[ -s "$WORK/status" ]] && break
    sleep 0.1
done
if [[ ! -s "$WORK/status" ]]; then
    fail "cusrep did not end on Esc"
elif [[ $(cat "$WORK/status") != 0 ]]; then
    fail "cusrep ended with status $(cat "$WORK/status")"
fi
[[ -f "$dir/ran-MENU0" ]] || fail "MENU0 did not run"

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "cusrep in tmux: all checks passed"
