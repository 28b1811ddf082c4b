#!/usr/bin/env bash
# A printer command that talks (as "lp" does with "request id is ...") stays
# off the screen: in a real terminal (tmux) the report program prints an
# Address - Detail report into a command that writes to its standard output
# and standard error; the first menu after the print is the same, cell for
# cell, as before it, and the printer log holds what the command said. A
# command that exits 1 is a printer error on the message line, and the run
# ends with status 2 instead of coming back as done.
# Usage: printer_log_tmux.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"
tmux_or_skip

new_install demo
stand_in "$dir" MENU0
log="$WORK/state/printer.log"

# start_cusrep PRINTER_COMMAND: the report program in the terminal, printing
# into the command.
start_cusrep() {
    rm -f "$WORK/status"
    tmux -L "$TMUX_SOCKET" kill-session -t cusrep >/dev/null 2>&1
    tmux_start cusrep \
        "cd '$dir' && KW_DISPLAY=terminal KW_CLOCK='2026-12-22 09:05:00' \
         KW_PRINTER='|$1' KW_PRINTER_LOG='$log' '$BIN/cusrep'"
    wait_for "CUSTOMER SELECTION"
}
# Account customers, Address - Detail, sorted by city, no tickets, then the
# printer-ready key.
print_report() {
    keys 2
    wait_for "REPORT FORMATS" || return 1
    keys 3
    wait_for "SORT OPTIONS" || return 1
    keys C
    wait_for "1:City" || return 1
    keys Tab
    wait_for "INCLUDE OPTIONS" || return 1
    keys Tab
    wait_for "TICKET INCLUDE SELECTS" || return 1
    keys Tab
    wait_for "Ready Printer With Paper...Press <->" || return 1
    keys -
}

# A command that reads the job, then talks on both outputs.
start_cusrep "cat > '$dir/printed.prn'; echo request id is LP-42 \\(1 file\\); echo lp: warning on stderr >&2" || exit 1
before=$(pane_escapes)
print_report || exit 1
wait_file "$log" || fail "no printer log"
wait_for "CUSTOMER SELECTION" || exit 1
sleep 0.3  # anything the command wrote would show by now
after=$(pane_escapes)
[[ "$after" == "$before" ]] || fail "the screen changed across the print: $(diff <(echo "$before") <(echo "$after"))"
pane | grep -q "request id\|warning" && fail "the command's output reached the screen"
grep -q "^request id is LP-42 (1 file)$" "$log" || fail "the log lacks the command's output: $(cat "$log")"
grep -q "^lp: warning on stderr$" "$log" || fail "the log lacks the command's errors: $(cat "$log")"
grep -aq "ADDRESS - DETAIL" "$dir/printed.prn" || fail "the command did not receive the report"
keys Escape
wait_end cusrep

# A command that fails: the printer error, not the menu as if all were done.
rm -f "$dir/ran-MENU0"
start_cusrep "cat > /dev/null; exit 1" || exit 1
print_report || exit 1
wait_for "Printer (The printer command ended with status 1)" || exit 1
[[ $(row 25) == *"Write Error: Printer (The printer command ended with status 1)"* ]] ||
    fail "message line: \"$(row 25)\""
keys Escape
wait_file "$WORK/status" || fail "the program did not end after the printer error"
[[ $(cat "$WORK/status") == 2 ]] || fail "status $(cat "$WORK/status") after the printer error, not 2"
[[ -f "$dir/ran-MENU0" ]] && fail "MENU0 ran after a failed print"
finish
