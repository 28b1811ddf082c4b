# The demo installation's address - detail - A/R report with every
# customer's drop-ins listed, on the dot-matrix station: drawn by kwprint, it makes one image a
# page number, image n showing PAGE n, every character on the paper and every
# byte understood.
source "$(dirname "$0")/lib.bash" "$@"

new_install demo
stand_in "$dir" MENU0
run_program cusrep "$dir" "3 5 <TAB> <TAB>
Y N Y N <TAB>
N 000000 <TAB>
-
<ESC>" KW_STATION=2
handed_over "$dir" "demo report"
printout_holds report "$dir/printer.prn"

pages=$(grep -ao 'PAGE: *[0-9]*' "$dir/printer.prn" | wc -l)
check '[ "$pages" -gt 40 ]' "the demo report has only $pages pages"
# The images are counted and named here, their drawing is looked at in the
# PDF: a low resolution draws them faster.
(cd "$dir" && "$BIN/kwprint" --station 2 --png img --dpi 50 --pdf report.pdf printer.prn >images.txt 2>kwprint.txt)
kwrc=$?
check '[ $kwrc -eq 0 ]' "kwprint failed: $(cat "$dir/kwprint.txt")"
check '[ "$(wc -l <"$dir/images.txt")" -eq "$pages" ]' "$(wc -l <"$dir/images.txt") images for $pages page numbers"
check '[ "$(sed -n "${pages}p" "$dir/images.txt")" = "img-$(printf %03d "$pages").png" ]' "last image $(tail -n 1 "$dir/images.txt")"
check '[ ! -s "$dir/kwprint.txt" ]' "kwprint reported: $(cat "$dir/kwprint.txt")"
# The text of every page at once, the pages parted by form feeds.
mapfile -d $'\f' -t sheets < <(pdftotext -layout "$dir/report.pdf" - 2>/dev/null)
for n in $(seq 1 "$pages"); do
    text=${sheets[n - 1]:-}
    if ! grep -q "PAGE: *$n\$" <<<"$text"; then
        fail "image $n does not show PAGE $n: $(grep -o 'PAGE: *[0-9]*' <<<"$text")"
        break
    fi
done

finish
