# Statement runs of the statement program on the fixture installation,
# headless with key scripts: everyone on plain paper in telephone order and
# one customer found by name, each compared with its golden printer file; the
# sort menu, the printer-ready prompts and the customer panel on the screen;
# the sorted list gone after the run and the hand-over to ARMENU at the end.
source "$(dirname "$0")/lib.bash" "$@"

export LC_ALL=C.UTF-8

# The customer names after "TO: " on the printed statements, in order.
printed_names() { grep -a '^TO: ' "$1" | cut -c5-38 | sed 's/ *$//'; }

# Everyone, sorted by telephone number: the active account customers with a
# balance of .02 or more, in the order of their codes.
fixture_install stmprt_everyone
run_program stmprt "$dir" "1 <TAB> <SNAP> 1 <SNAP> - <SNAP> <ESC>"
handed_over "$dir" "everyone"
screens="$dir/screen.txt"
line=$(snap_row 1 15 "$screens")
check '[ "${line:27:24}" = "PRINT SORT SELECTION    " ]' "sort menu: title '$line'"
for r in 17 18 19; do
    line=$(snap_row 1 "$r" "$screens")
    want=("1  Sort By Phone #      " "2  Sort By Name         " "3  Sort By Zip Code     ")
    check '[ "${line:27:24}" = "${want[$((r - 17))]}" ]' "sort menu: row $r '$line'"
done
line=$(snap_row 1 25 "$screens")
check '[ "${line:0:18}" = "Select Sort Option" ]' "sort menu: message '$line'"
line=$(snap_row 2 25 "$screens")
check '[ "${line:0:36}" = "Ready Printer With Paper...Press <->" ]' "sort: ready prompt '$line'"
line=$(snap_row 2 22 "$screens")
check '[[ "$line" == *" <Esc>=Cancel "* ]]' "sort: key bar '$line'"
line=$(snap_row 3 9 "$screens")
check '[ "${line:1:32}" = "1  Print Everyone               " ]' "everyone: the menu is back '$line'"
names=$(printed_names "$dir/printer.prn" | tr '\n' '|')
want="ALEXANDRIA VANDERBILT-WORTHINGTON|KAREN LEE|ROSA DELGADO|HIEU TRAN|ALAN FOSTER|HARBOR DENTAL GROUP|PAT O'BRIEN|"
check '[ "$names" = "$want" ]' "everyone: statements for '$names'"
check '[ -z "$(find "$dir" -iname "TSAC1.*")" ]' "everyone: the sorted list is left behind"
golden stmprt_everyone_phone.prn "$dir/printer.prn"
printout_holds statements "$dir/printer.prn"

# One customer, found by name with the + key: its panel and title, the
# printer-ready prompt, its statement alone.
fixture_install stmprt_one
run_program stmprt "$dir" "2 + DELGADO,ROSA <ENTER> <SNAP> <TAB> <SNAP> - <SNAP> <ESC>"
handed_over "$dir" "one customer"
screens="$dir/screen.txt"
line=$(snap_row 1 3 "$screens")
check '[ "${line:4:16}" = "Code:535-8802   " ] && [ "${line:24:17}" = "Balance:   453.69" ]' "one customer: panel '$line'"
check '[ "${line:44:10}" = "Bill Cyc:2" ] && [ "${line:59:11}" = "Term Code:1" ]' "one customer: panel '$line'"
line=$(snap_row 1 4 "$screens")
check '[ "${line:4:17}" = "Name:DELGADO ROSA" ] && [ "${line:44:10}" = "Bill Mes:5" ]' "one customer: panel '$line'"
line=$(snap_row 1 7 "$screens")
check '[[ "$line" == *"PRINT CUSTOMER 5358802  "* ]]' "one customer: form title '$line'"
line=$(snap_row 2 25 "$screens")
check '[ "${line:0:41}" = "Ready Printer With Statements...Press <->" ]' "one customer: ready prompt '$line'"
names=$(printed_names "$dir/printer.prn" | tr '\n' '|')
check '[ "$names" = "ROSA DELGADO|" ]' "one customer: statements for '$names'"
golden stmprt_one_customer.prn "$dir/printer.prn"
printout_holds statements "$dir/printer.prn"

# A billing cycle nobody is in: the bell and the message, back to the sort
# menu; Esc there ends the run and nothing is printed.
fixture_install stmprt_cycle_none
run_program stmprt "$dir" "3 9 <ENTER> <TAB> 1 - <SNAP> <ESC> <SNAP> <ESC> <ESC>"
handed_over "$dir" "empty cycle"
screens="$dir/screen.txt"
line=$(snap_row 1 22 "$screens")
check '[[ "$line" == *"No such Account Customers can be located"* ]]' "empty cycle: key bar '$line'"
check 'grep -q "^=== screen 1 .* bells 1$" "$screens"' "empty cycle: no bell"
line=$(snap_row 2 15 "$screens")
check '[ "${line:27:24}" = "PRINT SORT SELECTION    " ]' "empty cycle: the sort menu is back '$line'"
check '[ ! -s "$dir/printer.prn" ]' "empty cycle: something was printed"

finish
