# Mailing labels, rolodex cards and V.I.P. cards on the fixture, with and
# without the bar-coded telephone, on station 1 (printer type 7, PCL) and
# station 2 (printer type 9, dot matrix); a label run with refusals.
source "$(dirname "$0")/lib.bash" "$@"

# labels NAME STATION LABEL-KEYS: cash and account customers by name, only
# those with drop-in tickets (thirteen, with name codes, a code with a further
# character, a long name and a city of another state; not the six-digit code
# that begins another customer's), then the label questions.
labels() {
    local name=$1 station=$2 keys=$3
    fixture_install "$name"
    run_program cusrep "$dir" "3 1 B <TAB> <TAB>
N <TAB>
$keys
-
<ESC>" KW_STATION="$station"
    handed_over "$dir" "$name"
    golden "$name.prn" "$dir/printer.prn"
    local kind
    case $name in
        *_mail*) kind=mail ;;
        *_rolodex*) kind=rolodex ;;
        *) kind=vip ;;
    esac
    [[ $name == *_bar_* ]] && kind=$kind+barcode
    printout_holds labels "$dir/printer.prn" "$dir/KWC1.DAT" "$kind"
}
forms() { grep -ac "$(printf "\f")" "$1"; }

labels cusrep_labels_mail_t7 1 "1 <TAB>"
check '[ "$(forms "$dir/printer.prn")" -eq 13 ]' "mailing labels: $(forms "$dir/printer.prn") forms, not 13"
check '! grep -aq "555-" "$dir/printer.prn"' "mailing labels carry a telephone"

labels cusrep_labels_rolodex_bar_t7 1 "2 Y 2 12 <TAB>"
# Margin 2: lines start in column 2, the telephone in column 30.
check 'grep -aq "^ PRIYA PATEL                 524-1188   " "$dir/printer.prn"' "rolodex name line with the telephone"

labels cusrep_labels_vip_bar_t7 1 "3 <TAB>"

labels cusrep_labels_mail_bar_t9 2 "1 Y 3 12 <TAB>"
check '[ "$(head -c 6 "$dir/printer.prn" | od -An -tx1 | tr -d " \n")" = "1b3a1b430c20" ]' \
    "type 9, 12 lines: elite pitch and ESC C 12 do not start the run"

labels cusrep_labels_rolodex_t9 2 "2 <TAB>"

labels cusrep_labels_vip_t9 2 "3 N 0 20 <TAB>"
check '! grep -aq "$(printf "\033")K" "$dir/printer.prn"' "V.I.P. cards without bar codes print graphics"

# Every customer on mailing labels: the one without a city and the one
# without a last name are refused and listed on the screen, and the run waits
# for Esc before the first menu comes back.
fixture_install cusrep_labels_refused
run_program cusrep "$dir" "3 1 <TAB> <TAB>
Y <TAB>
1 <TAB>
-
<SNAP>
<ESC>
<ESC>" KW_STATION=1
handed_over "$dir" "refusals"
golden cusrep_labels_refused.prn "$dir/printer.prn"
printout_holds labels "$dir/printer.prn" "$dir/KWC1.DAT" mail
snapshot 1 "$dir/screen.txt" >"$dir/refused.snap"
golden cusrep_labels_refused.snap "$dir/refused.snap"
check '[ "$(forms "$dir/printer.prn")" -eq 18 ]' "refusals: $(forms "$dir/printer.prn") forms, not 18"

finish
