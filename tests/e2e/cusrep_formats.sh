# The four report formats on the fixture installation, printed on station 1
# (printer type 7), compared with golden printer files.
source "$(dirname "$0")/lib.bash" "$@"

# report NAME KEYS: one report run from the first menu, then Esc.
report() {
    local name=$1 keys=$2 dir
    fixture_install "$name"
    run_program cusrep "$dir" "$keys
<ESC>"
    handed_over "$dir" "$name"
    golden "$name.prn" "$dir/printer.prn"
    printout_holds report "$dir/printer.prn"
}

# Format 2, cash and account customers by code, no tickets: three lines a
# customer, so the twenty open customers run onto a second page.
report cusrep_format2 "3 2 <TAB> <TAB>
Y <TAB>
-"

# Format 3, cash customers by city and name, branch 1 only.
report cusrep_format3 "1 3 C B <TAB>
D 1 <ENTER> <TAB>
Y <TAB>
-"

# Format 4, account customers by year-to-date sales, sales above 500.00.
report cusrep_format4 "2 4 L <TAB>
J 500 <ENTER> <TAB>
Y <TAB>
-"

# Format 5, cash and account customers by code with every pick-up and
# drop-in ticket listed: several pages, cash customers without the A/R block.
report cusrep_format5 "3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
-"

# A printer that takes nothing more (a full device): the failed write is shown
# on the message line with the system's reason until Esc, the printer file is
# named; the run ends, not the program: the first menu comes back, and its
# Esc ends the program normally. The installation stays as it was
# (run_program checks it).
fixture_install cusrep_printer_full
run_program cusrep "$dir" "3 2 <TAB> <TAB>
Y <TAB>
- <SNAP> <ESC> <SNAP> <ESC>" KW_PRINTER=/dev/full
handed_over "$dir" "full printer"
line=$(snap_row 1 25 "$dir/screen.txt")
check '[[ "$line" == " Cannot write to the printer file: No space left on device ...Press <Esc>"* ]]' \
    "full printer: message line '$line'"
check '[[ $(snap_row 1 23 "$dir/screen.txt") == "Printer file: /dev/full "* ]]' \
    "full printer: info line '$(snap_row 1 23 "$dir/screen.txt")'"
check 'snapshot 2 "$dir/screen.txt" | grep -q "CUSTOMER SELECTION"' \
    "full printer: the first menu did not come back: $(snapshot 2 "$dir/screen.txt" | head -n 26)"

finish
