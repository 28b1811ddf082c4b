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
# headings, each after a form feed, the first one too: the paper need not
# stand at the top of a form when a run starts, so the first line holds the
# set-up strings and the form feed; then the closing form feed.
check '[ "$(count_of "^TIME:" "$dir/printer.prn")" -eq 9 ]' "eject by city: $(count_of "^TIME:" "$dir/printer.prn") headings"
check '[ "$(count_of "$(printf "\f")" "$dir/printer.prn")" -eq 10 ]' "eject by city: $(count_of "$(printf "\f")" "$dir/printer.prn") form feeds"
check 'head -n 1 "$dir/printer.prn" | tr -d "\r" | grep -q "$(printf "\f")\$"' \
    "eject by city: the report does not start with a form feed"

fixture_install cusrep_pages_code
run_program cusrep "$dir" "3 2 <TAB> <TAB>
Y N N Y <TAB>
-
<ESC>"
handed_over "$dir" "eject by code"
printout_holds report "$dir/printer.prn"
# By code no field breaks: the first page after its form feed, a full page,
# the summary page.
check '[ "$(count_of "^TIME:" "$dir/printer.prn")" -eq 3 ]' "eject by code: $(count_of "^TIME:" "$dir/printer.prn") headings"
check 'head -n 1 "$dir/printer.prn" | tr -d "\r" | grep -q "$(printf "\f")\$"' "eject by code: no form feed first"

finish
