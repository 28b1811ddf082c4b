# Drop-in and pick-up listings under the customers of a format 2 report on the
# fixture: the completed-only and due-date selects, customers with active
# drop-ins only, pick-ups alone; compared with golden printer files.
source "$(dirname "$0")/lib.bash" "$@"

report() {
    local name=$1 keys=$2
    fixture_install "$name"
    run_program cusrep "$dir" "$keys
<ESC>"
    handed_over "$dir" "$name"
    golden "$name.prn" "$dir/printer.prn"
    printout_holds report "$dir/printer.prn"
}
# Codes (columns 1-10) of the customer blocks printed: the address lines.
printed_codes() { tr -d '\r' <"$1" | grep -a '^.\{97\}   Refer:' | cut -c1-10; }

# Only customers with active drop-ins: completed tickets due by the default
# date of the form (today, 12/22/26). The six-digit code 555123, whose code
# begins 5551234's, has no tickets and is left out; a delivery customer's
# lines carry the columns to fill in by hand.
report cusrep_tickets_active "3 2 <TAB> <TAB>
N N Y N <TAB>
<TAB>
-"
check '! printed_codes "$dir/printer.prn" | grep -qx "555123    "' "555123 printed with 5551234's drop-ins"
check '[ "$(printed_codes "$dir/printer.prn" | wc -l)" -eq 9 ]' "active drop-ins: $(printed_codes "$dir/printer.prn" | wc -l) customers, not 9"
check 'grep -aq "(ALL=N)(PU=N)(DI=Y) (COMP=Y)(DD=12/22/26)" "$dir/printer.prn"' "third heading line"

# Every customer, both lists, every drop-in due by 12/31/26: the tickets due
# in the new year are left out, a ticket without a due date is listed.
report cusrep_tickets_duedate "3 2 <TAB> <TAB>
Y Y Y N <TAB>
N 123126 <TAB>
-"
check '! grep -aq "01/0[45]/27" "$dir/printer.prn"' "a drop-in due in 2027 was listed"
check 'grep -aq "00/00/00      2      37.71" "$dir/printer.prn"' "the drop-in without a due date is missing"

# Pick-ups alone for customers with open work: a customer with pick-ups and
# no drop-ins is printed, as the pick-ups are listed.
report cusrep_tickets_pickups "3 2 <TAB> <TAB>
N Y N N <TAB>
-"
check 'printed_codes "$dir/printer.prn" | grep -qx "5301234   "' "the pick-up-only customer is missing"
check '! printed_codes "$dir/printer.prn" | grep -qx "555123    "' "555123 printed without tickets"

finish
