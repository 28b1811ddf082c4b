#!/usr/bin/env bash
# Drives the statement program in a real terminal (tmux) on the demo
# installation: statements for everyone in telephone order are chosen through
# the menus, the printer file is written, and Esc on the main menu hands over
# to ARMENU (a stand-in that records that it ran).
# Usage: stmprt_tmux.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"
tmux_or_skip

new_install demo
stand_in "$dir" ARMENU
before=$(installation_sums "$dir")

tmux_start stmprt \
    "cd '$dir' && KW_DISPLAY=terminal KW_CLOCK='2026-12-22 09:05:00' KW_PRINTER='$dir/printer.prn' \
     '$BIN/stmprt'"

wait_for "Print Statements" || exit 1
[[ $(row 1) == *"Kingsway Cleaners"*"12/22/26"* ]] || fail "header bar: \"$(row 1)\""
keys 1
wait_for "PRINT EVERYONE" || exit 1
keys Tab
wait_for "Sort By Name" || exit 1
keys 1
wait_for "Ready Printer With Paper...Press <->" || exit 1
keys -
wait_file "$dir/printer.prn" || fail "no printer file"
wait_for "Select Option" || exit 1
grep -aq "S T A T E M E N T" "$dir/printer.prn" || fail "no statement printed"
grep -aq "Amount Enclosed" "$dir/printer.prn" || fail "no plain-paper heading"

keys Escape
wait_end stmprt
installation_unchanged "$dir" "$before" "stmprt in the terminal"
[[ -f "$dir/ran-ARMENU" ]] || fail "ARMENU did not run"
finish
