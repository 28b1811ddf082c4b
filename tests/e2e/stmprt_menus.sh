# The statement program's menu on the fixture installation, headless with
# key scripts: the main menu shown, the forms alignment test printed on the
# printer file, Esc at its prompt printing nothing, and Esc on the main menu
# standing by and handing over to ARMENU (a stand-in that records it ran).
source "$(dirname "$0")/lib.bash" "$@"

export LC_ALL=C.UTF-8

# The main menu, the forms test, the menu again, the hand-over.
fixture_install stmprt_menus
run_program stmprt "$dir" "<SNAP> 4 <SNAP> - <SNAP> <ESC>"
handed_over "$dir" "forms test"
screens="$dir/screen.txt"
check '[ "$(snapshot_count "$screens")" -eq 4 ]' "forms test: $(snapshot_count "$screens") snapshots"
row1=$(snap_row 1 1 "$screens")
check '[ "${row1:1:10}" = "Statements" ] && [ "${row1:71:8}" = "12/22/26" ]' "menu: header '$row1'"
check '[[ "$row1" == *" Kingsway Cleaners "* ]]' "menu: business name '$row1'"
expected_rows=(
    [7]="Print Statements                "
    [9]="1  Print Everyone               "
    [10]="2  Print 1 Customer             "
    [11]="3  Print for Billing Cycle Code "
    [12]="4  Forms printer test           "
)
for r in 7 9 10 11 12; do
    line=$(snap_row 1 "$r" "$screens")
    # column 1 holds the frame; the text starts at column 2
    check '[ "${line:1:32}" = "${expected_rows[$r]}" ]' "menu: row $r '${line:0:34}'"
done
line=$(snap_row 1 6 "$screens")
check '[ "${line:0:1}" = "╔" ] && [ "${line:33:1}" = "╗" ]' "menu: title box '${line:0:34}'"
line=$(snap_row 1 13 "$screens")
check '[ "${line:0:1}" = "╚" ] && [ "${line:33:1}" = "╝" ]' "menu: bottom border '${line:0:34}'"
line=$(snap_row 1 25 "$screens")
check '[ "${line:0:13}" = "Select Option" ]' "menu: message '$line'"
line=$(snap_row 2 25 "$screens")
check '[ "${line:0:41}" = "Ready Printer With Statements...Press <->" ]' "forms test: prompt '$line'"
line=$(snap_row 2 22 "$screens")
check '[[ "$line" == *" <Esc>=Cancel "* ]]' "forms test: key bar '$line'"
line=$(snap_row 3 9 "$screens")
check '[ "${line:1:32}" = "1  Print Everyone               " ]' "forms test: the menu is back '$line'"
line=$(snap_row 4 22 "$screens")
check '[ "${line:30:18}" = "Please Stand By..." ]' "hand-over: key bar '$line'"

# The page of masks: the fixture's settings ask for the normal pitch, which
# printer type 7 (station 1) sends as its PCL sequence.
blanks() { printf '%*s' "$1" ''; }
{
    printf '\033(8U\033(s0p10h12v0s0b3T\r\n\r\n\r\n'
    printf '    %s999\r\n\r\n' "$(blanks 61)"
    printf '    %sMM/DD/YY\r\n' "$(blanks 59)"
    printf '    %sTERMS XXXXXXXXXXX\r\n\r\n\r\n\r\n' "$(blanks 50)"
    printf '    %sMM/DD/YY\r\n\r\n' "$(blanks 59)"
    printf '    CUSTOMER NAME XXXXXXXXXXXXXXXX\r\n'
    printf '    ADDRESS1 XXXXXXXXXXXXXXXXX               ACCOUNT NUMBER   $999,999.99 \r\n'
    printf '    ADDRESS2 XXXXXXXXXXXXXXXXX\r\n'
    printf '    CITY           ,ST, ZIP  CODE\r\n'
    printf '\r\n\r\n\r\n\r\n\r\n\r\n'
    printf '  999,999.99    999,999.99   999,999.99     999,999.99      $999,999.99\r\n'
    printf '\f\r\n'
} >"$WORK/masks.prn"
if ! cmp -s "$WORK/masks.prn" "$dir/printer.prn"; then
    fail "forms test: the printed page differs:"
    diff <(cat -v "$WORK/masks.prn") <(cat -v "$dir/printer.prn" 2>/dev/null) | head -n 20 >&2
fi

# Esc at the ready prompt prints nothing; the menu comes back.
fixture_install stmprt_menus_esc
run_program stmprt "$dir" "4 <ESC> <SNAP> <ESC>"
handed_over "$dir" "forms test Esc"
check '[ ! -s "$dir/printer.prn" ]' "forms test Esc: something was printed"
line=$(snap_row 1 7 "$dir/screen.txt")
check '[ "${line:1:16}" = "Print Statements" ]' "forms test Esc: menu not back '$line'"

# Choice 1 reaches the run settings form under its title, with the stored
# settings in the box below it; Esc in the form ends the run without printing
# and the main menu comes back.
fixture_install stmprt_menus_form
run_program stmprt "$dir" "1 <SNAP> <ESC> <SNAP> <ESC>"
handed_over "$dir" "settings form"
screens="$dir/screen.txt"
line=$(snap_row 1 7 "$screens")
check '[ "${line:19:14}" = "PRINT EVERYONE" ]' "settings form: title '$line'"
line=$(snap_row 1 9 "$screens")
check '[ "${line:54:24}" = "Statement Date: 12/22/26" ]' "settings form: statement date '$line'"
line=$(snap_row 1 10 "$screens")
check '[ "${line:39:39}" = "Next Bill/Finance Charge Date: 01/21/27" ]' "settings form: next billing date '$line'"
line=$(snap_row 1 16 "$screens")
want="Message 1: Thank you for choosing Kingsway Cleaners."
check '[ "${line:1:${#want}}" = "$want" ]' "settings box: '$line'"
line=$(snap_row 1 19 "$screens")
want=" Past Due: *** YOUR ACCOUNT IS PAST DUE - PLEASE REMIT TODAY ***"
check '[ "${line:1:${#want}}" = "$want" ]' "settings box: '$line'"
line=$(snap_row 1 25 "$screens")
check '[ "${line:0:41}" = "Edit Statement Settings, then press <Tab>" ]' "settings form: message '$line'"
line=$(snap_row 2 9 "$screens")
check '[ "${line:1:32}" = "1  Print Everyone               " ]' "settings form Esc: the menu is back '$line'"
check '[ ! -s "$dir/printer.prn" ]' "settings form Esc: something was printed"

# The key script running out leaves the program with status 3, no hand-over.
fixture_install stmprt_menus_end
run_program stmprt "$dir" "<SNAP>"
check '[ $rc -eq 3 ] && [ ! -f "$dir/ran-ARMENU" ]' "script end: status $rc"

finish
