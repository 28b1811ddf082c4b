#!/usr/bin/env bash
# Drives the report program in a real terminal (tmux, 100 by 30) on the demo
# installation: an Address - Detail report of account customers sorted by city is
# chosen through the menus, the printer file is written, and Esc on the first
# menu hands over to MENU0 (a stand-in that records that it ran).
# Usage: cusrep_tmux.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"
tmux_or_skip

new_install demo
stand_in "$dir" MENU0
before=$(installation_sums "$dir")

tmux_start cusrep \
    "cd '$dir' && KW_DISPLAY=terminal KW_CLOCK='2026-12-22 09:05:00' KW_PRINTER='$dir/printer.prn' \
     '$BIN/cusrep'"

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
wait_end cusrep
installation_unchanged "$dir" "$before" "cusrep in the terminal"
[[ -f "$dir/ran-MENU0" ]] || fail "MENU0 did not run"
finish
