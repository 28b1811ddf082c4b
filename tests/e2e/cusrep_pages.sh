# Page eject on a change of the first sort key, on the fixture: by City every
# city starts a page; by Code the report breaks only on full pages.
source "$(dirname "$0")/lib.bash" "$@"

# Form feeds and page headings of a printer file.
count_of() { grep -ac "$1" "$2"; }

fixture_install cusrep_pages_city
run_program cusrep "$dir" "3 2 C B <TAB> <TAB>
Y N N Y <TAB>
-
<ESC>"
handed_over "$dir" "eject by city"
golden cusrep_pages_city.prn "$dir/printer.prn"
printout_holds report "$dir/printer.prn"
# Eight cities (the empty one among them) and the summary page: nine
# headings, each after a form feed but the first: the paper stands at the
# top of the form the set-up strings just set, where a form feed would feed a
# blank sheet, so the first line holds the set-up strings alone.
check '[ "$(count_of "^TIME:" "$dir/printer.prn")" -eq 9 ]' "eject by city: $(count_of "^TIME:" "$dir/printer.prn") headings"
check '[ "$(count_of "$(printf "\f")" "$dir/printer.prn")" -eq 9 ]' "eject by city: $(count_of "$(printf "\f")" "$dir/printer.prn") form feeds"
check '! head -n 1 "$dir/printer.prn" | grep -q "$(printf "\f")"' \
    "eject by city: the report starts with a form feed (a blank sheet)"

fixture_install cusrep_pages_code
run_program cusrep "$dir" "3 2 <TAB> <TAB>
Y N N Y <TAB>
-
<ESC>"
handed_over "$dir" "eject by code"
printout_holds report "$dir/printer.prn"
# By code no field breaks: the first page, a full page, the summary page.
check '[ "$(count_of "^TIME:" "$dir/printer.prn")" -eq 3 ]' "eject by code: $(count_of "^TIME:" "$dir/printer.prn") headings"
check '! head -n 1 "$dir/printer.prn" | grep -q "$(printf "\f")"' "eject by code: a form feed first (a blank sheet)"

finish
