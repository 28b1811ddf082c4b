#!/usr/bin/env bash
# A printer command that talks (as "lp" does with "request id is ...") stays
# off the screen: in a real terminal (tmux) the report program prints an
# Address - Detail report into a command that writes to its standard output
# and standard error; the first menu after the print is the same, cell for
# cell, as before it, and the printer log holds what the command said. A
# command that fails (exit 3, its reason on standard error; "lp" without a
# queue) ends the run, not the program: its own last error line is on the
# message line and the log is named; Esc brings the first menu back, and a
# second print in the same program run, the printer mended, is printed.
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

# A command that fails once with its reason on standard error, then prints:
# the reason and the log on the screen, the menu back, the second print done.
rm -f "$dir/ran-MENU0" "$dir/printed.prn" "$WORK/failed-once"
printf '%s\n' 'if [ ! -e "$1/failed-once" ]; then' '  touch "$1/failed-once"; cat >/dev/null' \
    '  echo "lpr: queue kw-front is disabled: out of paper" >&2; exit 3' 'fi' \
    'cat >"$2"' >"$WORK/printer.sh"
start_cusrep "sh '$WORK/printer.sh' '$WORK' '$dir/printed.prn'" || exit 1
print_report || exit 1
wait_for "lpr: queue kw-front is disabled: out of paper ...Press <Esc>" || exit 1
[[ $(row 23) == "Printer log: $log; The printer command ended"* ]] ||
    fail "info line: \"$(row 23)\""
[[ $(row 22) == *"Print Run Ended: The Printer Failed"* ]] || fail "key bar: \"$(row 22)\""
keys Escape
wait_for "CUSTOMER SELECTION" || exit 1
print_report || exit 1
wait_for "CUSTOMER SELECTION" || exit 1
wait_file "$dir/printed.prn" || fail "the second print, the printer mended, did not arrive"
grep -aq "ADDRESS - DETAIL" "$dir/printed.prn" || fail "the second print is not the report"
keys Escape
wait_end cusrep
[[ -f "$dir/ran-MENU0" ]] || fail "MENU0 did not run after the program's end"

# "lp" with no queue to print to (no default destination, no scheduler):
# its own words on the message line. Left out where lp is not installed or
# has a queue.
if command -v lp >/dev/null && ! lpstat -d 2>/dev/null | grep -q "system default destination:"; then
    said=$(lp -o raw </dev/null 2>&1 >/dev/null | tail -n 1)
    start_cusrep "lp -o raw" || exit 1
    print_report || exit 1
    wait_for "${said:0:40}" || exit 1
    [[ $(row 23) == "Printer log: $log; The printer command ended"* ]] ||
        fail "lp: info line: \"$(row 23)\""
    keys Escape
    wait_for "CUSTOMER SELECTION" || exit 1
    keys Escape
    wait_end cusrep
else
    echo "lp is not installed or has a queue: its row is left out"
fi
finish
