#!/usr/bin/env bash
# Ordinary mistakes at the counter end in one clear message with its reason,
# and the program goes on where it can:
# - a statement PDF folder that is missing or no folder: status 1 before the
#   screen, naming the folder and what is wrong; a PDF that fails during the
#   run: its reason once, the run prints on without PDFs, its end says how
#   many statements have none;
# - a printer that fails (a command that says why on its standard error, a
#   full printer file): that text on the message line, the log or the file
#   named, the menu back; a second print in the same program run succeeds;
# - a missing data file: its file-error screen is the last snapshot;
# - standard output that is no terminal, with neither KW_DISPLAY nor KW_KEYS:
#   status 1 at once with how to run it, never a silent wait;
# - option values of the tools that do not read as numbers: status 2;
# - the demo's statements all print their terms.
# Usage: failure_messages.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"

STATEMENTS='1 <TAB> 1 - <SNAP> <ESC> <SNAP> <ESC> <SNAP> <ESC>'
FORMS_TWICE='4 - <SNAP> <ESC> <SNAP> 4 - <SNAP> <ESC>'
statements_printed() { grep -ac 'TO: ' "$1" 2>/dev/null; }

# The PDF folder checked at start-up: status 1, nothing drawn, the reason.
fixture_install pdf-folder
touch "$dir/plain-file"
while IFS='|' read -r pattern folder why; do
    run_program stmprt "$dir" "$STATEMENTS" KW_STATEMENT_PDF="$pattern"
    check '[ $rc -eq 1 ] && [ ! -s "$dir/screen.txt" ] && [ ! -s "$dir/printer.prn" ]' \
        "PDF folder $folder: status $rc, $(snapshot_count "$dir/screen.txt" 2>/dev/null) snapshots"
    check 'grep -qF "the statement PDF folder $folder $why" "$dir/err.txt"' \
        "PDF folder $folder: '$(cat "$dir/err.txt")'"
done <<'CASES'
/nonexistent-kw/%a.pdf|/nonexistent-kw|does not exist
plain-file/%a.pdf|plain-file|is not a folder
missing/%Y/%a.pdf|missing|does not exist
CASES

# A PDF that fails during the run (its name is taken by a folder): told once,
# the run prints all seven statements, the statements from there on have no
# PDF and the end says how many. The fixture prints 5257788 and 5258000
# before 5358802, then four more.
fixture_install pdf-midrun
pdf="$WORK/pdf"
mkdir -p "$pdf/5358802.pdf"
run_program stmprt "$dir" "$STATEMENTS" KW_STATEMENT_PDF="$pdf/%a.pdf"
check '[ $rc -eq 0 ] && [ "$(statements_printed "$dir/printer.prn")" = 7 ]' \
    "PDF mid-run: status $rc, $(statements_printed "$dir/printer.prn") statements printed"
check '[ "$(grep -c "Statement PDFs Stopped: Is a directory" "$dir/screen.txt")" = 1 ]' \
    "PDF mid-run: the failure is not told once: $(grep -c "Statement PDFs Stopped" "$dir/screen.txt")"
check '[ "$(snap_row 1 23 "$dir/screen.txt" | sed "s/ *$//")" = "Cannot open $pdf/5358802.pdf: Is a directory" ]' \
    "PDF mid-run: info line '$(snap_row 1 23 "$dir/screen.txt")'"
check '[[ $(snap_row 2 25 "$dir/screen.txt") == " 5 Statements Have No PDF ...Press <Esc>"* ]]' \
    "PDF mid-run: end of the run '$(snap_row 2 25 "$dir/screen.txt")'"
made=$(cd "$pdf" && find . -name '*.pdf' -type f | sort | tr '\n' ' ')
check '[ "$made" = "./5257788.pdf ./5258000.pdf " ]' "PDF mid-run: files made after the failure: $made"
handed_over "$dir" "PDF mid-run"

# A printer command that fails once, saying why on its standard error, then
# prints: the first forms test shows its words and the log, the menu comes
# back, and the second forms test of the same program run is printed.
fixture_install printer-fails-once
log="$WORK/printer-fails-once.log"
printf '%s\n' 'if [ ! -e "$1/failed-once" ]; then' '  touch "$1/failed-once"; cat >/dev/null' \
    '  echo "spooler: starting" >&2; echo "tray 2: out of paper" >&2; exit 3' 'fi' \
    'cat >>"$1/printed.prn"' >"$WORK/printer.sh"
run_program stmprt "$dir" "$FORMS_TWICE" KW_PRINTER="|sh $WORK/printer.sh $WORK" KW_PRINTER_LOG="$log"
check '[[ $(snap_row 1 25 "$dir/screen.txt") == " tray 2: out of paper ...Press <Esc>"* ]]' \
    "failing command: message line '$(snap_row 1 25 "$dir/screen.txt")'"
check '[[ $(snap_row 1 23 "$dir/screen.txt") == "Printer log: $log; The printer command"* ]]' \
    "failing command: info line '$(snap_row 1 23 "$dir/screen.txt")'"
check 'snapshot 2 "$dir/screen.txt" | grep -q "4  Forms printer test"' \
    "failing command: no menu after the failure: $(snapshot 2 "$dir/screen.txt" | head -n 26)"
check 'grep -q "^tray 2: out of paper$" "$log" && grep -q "^spooler: starting$" "$log"' \
    "failing command: the log lacks its errors: $(cat "$log" 2>/dev/null)"
check 'grep -aq "CUSTOMER NAME XXXX" "$WORK/printed.prn"' "failing command: the second print did not arrive"
handed_over "$dir" "failing command, then a working one"

# A printer file that takes nothing (a full disk): the system's reason, the
# file named, the menu back, the program's normal end.
fixture_install printer-full
run_program stmprt "$dir" "4 - <SNAP> <ESC> <SNAP> <ESC>" KW_PRINTER=/dev/full
check '[[ $(snap_row 1 25 "$dir/screen.txt") == " Cannot write to the printer file: No space left on device ...Press <Esc>"* ]]' \
    "full printer: message line '$(snap_row 1 25 "$dir/screen.txt")'"
check '[[ $(snap_row 1 23 "$dir/screen.txt") == "Printer file: /dev/full "* ]]' \
    "full printer: info line '$(snap_row 1 23 "$dir/screen.txt")'"
handed_over "$dir" "full printer"

# A run that ends the program keeps its status: the key script running out
# at the printer's failure is status 3, the failure on the last screen.
fixture_install printer-keys-out
run_program stmprt "$dir" "4 -" KW_PRINTER=/dev/full
check '[ $rc -eq 3 ] && [[ $(last_snapshot_row "$dir/screen.txt" 25) == " Cannot write to the printer file:"* ]]' \
    "keys out at the printer failure: status $rc, '$(last_snapshot_row "$dir/screen.txt" 25)'"

# A missing data file: the run ends with status 2 and its last snapshot is
# the file-error screen.
fixture_install missing-data
mv "$dir/KWC1.DAT" "$dir/KWC1.OLD"
run_program stmprt "$dir" "1 <ESC>"
check '[ $rc -eq 2 ] && [[ $(last_snapshot_row "$dir/screen.txt" 25) == " File Error: C:KWC1.DAT "* ]]' \
    "missing data file: status $rc, last message line '$(last_snapshot_row "$dir/screen.txt" 25)'"

# Standard output into a pipe, neither KW_DISPLAY nor KW_KEYS: status 1 within
# a second with how to run it, though standard input stays open.
fixture_install no-display
for program in cusrep stmprt bilctr; do
    start=$(date +%s%N)
    (cd "$dir" && env -u KW_DISPLAY -u KW_KEYS KW_CLOCK="$CLOCK" timeout 10 "$BIN/$program" \
        < <(sleep 5) 2>"$dir/err.txt" | cat >"$dir/out.txt"; exit "${PIPESTATUS[0]}")
    rc=$?
    took=$((($(date +%s%N) - start) / 1000000))
    check '[ $rc -eq 1 ] && [ $took -lt 1000 ]' "$program into a pipe: status $rc after $took ms"
    check 'grep -q "KW_DISPLAY=headless" "$dir/err.txt" && grep -q "terminal" "$dir/err.txt"' \
        "$program into a pipe: '$(cat "$dir/err.txt")'"
done

# Option values of the tools that are not numbers of their range: status 2,
# the option and the value named.
while IFS='|' read -r want command; do
    out=$(cd "$WORK" && eval "$command" 2>&1)
    got=$?
    check '[ $got -eq 2 ] && [[ "$out" == *"$want"* ]]' "$command: status $got, '$out'"
done <<CASES
--customers: "abc" is not a whole number from 1 to 32766|"$BIN/kwdemo" bad-demo --customers abc
--customers: "0" is not a whole number from 1 to 32766|"$BIN/kwdemo" bad-demo --customers 0
--seed: "-4" is not a whole number|"$BIN/kwdemo" bad-demo --seed -4
KEYNO: "x" is not a whole number from 1 to 255|"$BIN/kwidx" dump "$dir/KWC1.IDX" x
CASES
check '[ ! -e "$WORK/bad-demo" ]' "kwdemo wrote an installation after a refused value"

# The demo: every statement prints its terms.
new_install demo
run_program stmprt "$dir" "$STATEMENTS"
blank=$(grep -a 'Terms:' "$dir/printer.prn" | grep -c 'Terms: *:')
check '[ "$(statements_printed "$dir/printer.prn")" -gt 100 ] && [ "$blank" = 0 ]' \
    "demo: $blank of $(statements_printed "$dir/printer.prn") statements print no terms"
finish
