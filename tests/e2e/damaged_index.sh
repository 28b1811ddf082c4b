# Runs over an index damaged in a table of ways (a child beyond the last node,
# a child that leads back to the root, a record number above 32766): the
# report's ticket walk and the statement run's item walk each stop with the
# index's message and what to do, the form on the printer is fed out in
# normal pitch, and the program ends with status 2.
source "$(dirname "$0")/lib.bash" "$@"

byte() { od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '; }
put() {  # file offset hex-bytes...
    local file=$1 at=$2; shift 2
    printf "$(printf '\\x%s' "$@")" | dd of="$file" bs=1 seek="$at" conv=notrunc 2>/dev/null
}
# damage IDX MAP KEYLENGTH WAY
damage() {
    local idx=$1 map=$2 len=$3 way=$4
    local entry=$((len + 7)) nodes=$(( $(stat -c %s "$1") / 1024 ))
    local root=$(( $(byte "$map" 9) + 256 * $(byte "$map" 10) ))
    local n i count base
    for ((n = 1; n <= nodes; n++)); do
        base=$(( (n - 1) * 1024 ))
        count=$(byte "$idx" "$base")
        case $way in
        child|loop)
            # Only the root: every way down from it is damaged.
            [ $n -eq "$root" ] || continue
            local lo=ff hi=7f
            [ "$way" = loop ] && lo=$(printf '%02x' $((root % 256))) && hi=$(printf '%02x' $((root / 256)))
            put "$idx" $((base + 3)) $lo $hi
            for ((i = 0; i < count; i++)); do put "$idx" $((base + 5 + i * entry + len + 5)) $lo $hi; done
            ;;
        record)
            for ((i = 0; i < count; i++)); do put "$idx" $((base + 5 + i * entry + 1 + len)) 00 00 9c 40; done
            ;;
        esac
    done
}

escs="<ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC>"
# A form feed on its line, then the normal pitch of the fixture's printer (PCL).
end_of_form=$(printf '\f\r\n\033(8U\033(s0p10h12v0s0b3T')
for way in child loop record; do
    for program in cusrep stmprt; do
        fixture_install "$program-$way"
        if [ $program = cusrep ]; then
            # A report of the customers with active drop-ins, their drop-ins listed.
            damage "$dir/KWR1.IDX" "$dir/KWR1.MAP" 22 $way
            run_program cusrep "$dir" "3 2 <TAB> <TAB>
N N Y N <TAB>
<TAB>
- $escs"
            name=C:KWR1.IDX
        else
            # Statements for everyone, in telephone order.
            damage "$dir/KWA1.IDX" "$dir/KWA1.MAP" 20 $way
            run_program stmprt "$dir" "1 <TAB> 1 - $escs"
            name=C:KWA1.IDX
        fi
        what="$program, $way"
        check '[ $rc -eq 2 ]' "$what: status $rc: $(cat "$dir/err.txt")"
        bar=$(last_snapshot_row "$dir/screen.txt" 22)
        case $way in
        record) want="17:Index Damaged: $name - Run kwidx check" ;;
        child) want="NOT Finished: Stopped by $name (Index Code 17)" ;;
        loop) want="NOT Finished: Stopped by $name (Index Code 9)" ;;
        esac
        check '[[ "$bar" == *"$want"* ]]' "$what: the last key bar is '$bar'"
        check '[ ! -f "$dir/ran-MENU0" ] && [ ! -f "$dir/ran-ARMENU" ]' "$what: handed over as if done"
        # The printout ends cleanly: the form it stopped in is fed out (a
        # statement without its foot), then the printer type's normal pitch,
        # and the screen says that the last form is incomplete.
        check 'tail -c ${#end_of_form} "$dir/printer.prn" | cmp -s - <(printf %s "$end_of_form")' \
            "$what: the printout ends in $(tail -c 40 "$dir/printer.prn" | od -An -c | tr -s ' ')"
        if [ $program = stmprt ]; then
            # The first statement stops at its first entry: its heading, then
            # the form feed alone, with no foot (which ends in a form feed).
            check '[ "$(grep -ac "$(printf "\f")" "$dir/printer.prn")" -eq 1 ]' \
                "$what: $(grep -ac "$(printf "\f")" "$dir/printer.prn") form feeds"
        fi
        check 'last_snapshot_row "$dir/screen.txt" 23 | grep -qF "The last form on the printer is incomplete"' \
            "$what: the info line is '$(last_snapshot_row "$dir/screen.txt" 23)'"
        check 'grep -qF "The last form on the printer is incomplete" "$dir/err.txt"' \
            "$what: standard error holds $(cat "$dir/err.txt")"
    done
done

finish
