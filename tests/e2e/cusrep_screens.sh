# Chosen screens of the report program on the fixture, headless, compared
# with golden snapshots: the first menu, the formats offered for cash
# customers, an include value refused with the bell and asked again, the sort
# and include choices shown in their boxes, the ticket form, the message of a
# selection that no customer meets, and the hand-over.
source "$(dirname "$0")/lib.bash" "$@"

fixture_install cusrep_screens
run_program cusrep "$dir" "<SNAP> 1 <SNAP> 2 C <TAB>
E 11 <SNAP> 1 <ENTER> A NOWHERE <ENTER> <SNAP> <TAB>
Y Y <SNAP> <TAB>
- <SNAP>
<ESC>
<ESC>"
handed_over "$dir" "screens"
golden cusrep_screens.snap "$dir/screen.txt"
check '[ "$(snapshot_count "$dir/screen.txt")" -eq 7 ]' "screens: $(snapshot_count "$dir/screen.txt") snapshots"
# A selection of no customers prints nothing at all, not even a heading.
check '[ ! -s "$dir/printer.prn" ]' "screens: the empty selection printed"

# Esc steps back: from the include menu to the sort menu with its choices
# dropped, from the sort menu to the formats, from there to the first menu.
fixture_install cusrep_screens_esc
run_program cusrep "$dir" "3 5 B C <TAB> <ESC> <SNAP> <ESC> <SNAP> <ESC> <SNAP> <ESC>"
handed_over "$dir" "esc"
golden cusrep_screens_esc.snap "$dir/screen.txt"
row3=$(awk '/^=== screen/{k++; n=0; next} k==1 && !/^--- /{n++; if (n==3) print}' "$dir/screen.txt")
check '[ "${row3:26:8}" = "        " ]' "esc: sort choices still shown after Esc on the include menu: '${row3:26:8}'"

finish
