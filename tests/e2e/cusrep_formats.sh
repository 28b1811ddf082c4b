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
# on the message line until Esc, and the run ends with status 2 instead of
# handing over; the installation stays as it was (run_program checks it).
fixture_install cusrep_printer_full
run_program cusrep "$dir" "3 2 <TAB> <TAB>
Y <TAB>
- <SNAP> <ESC>" KW_PRINTER=/dev/full
check '[ $rc -eq 2 ] && [ ! -f "$dir/ran-MENU0" ]' "full printer: status $rc, $(ls "$dir"/ran-* 2>/dev/null)"
line=$(snap_row 1 25 "$dir/screen.txt")
check '[[ "$line" == " Write Error: Printer ("* ]]' "full printer: message line '$line'"
check 'grep -q "^Write Error: Printer (" "$dir/err.txt"' "full printer: stderr '$(cat "$dir/err.txt")'"

finish
