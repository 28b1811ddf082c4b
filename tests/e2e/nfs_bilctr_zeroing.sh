# The billing-center zeroing on one machine while a workstation of another
# machine changes members' addresses under the record-lock convention
# (holdcustomer: the member's record lock, the write under the file's lock),
# one change after another for as long as the zeroing runs. Judged on the
# server's folder: every committed change is there (the last one of each
# record), every member is zeroed or named as left, and no other byte moved.
# Also with both workstations on one machine and on the local folder.
#
# KW_NFS_RUNS runs (3) per layout, on a demo installation of 4,000 customers;
# KW_NFS_LAYOUTS ("two one local").
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/nfs_lib.bash"
source "$(dirname "$0")/customer_file.bash"
need_fuse holdcustomer

RUNS=${KW_NFS_RUNS:-3}

mount_machines 3 7 8

KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$WORK/pristine" --customers 4000 >/dev/null || fail "kwdemo"
list=($(members "$WORK/pristine/KWC1.DAT"))
check '[ ${#list[@]} -gt 100 ]' "the demo installation has ${#list[@]} charge class members"

# Bytes that differ from the installation before, other than the zeroed
# balances (bytes 183-186, 203-238) of members and the first address line
# (57-81) of the records changed; prints the first.
unexpected_changes() {
    local moved=" $3 "
    paste -d'|' <(records "$1") <(records "$2") | awk -v members=" ${list[*]} " -v moved="$moved" -F'|' '
        { n = split($1, b, " "); split($2, a, " ");
          for (p = 1; p <= n; p++) {
              if (a[p] == b[p]) continue
              if (index(members, " " NR " ") && ((p >= 183 && p <= 186) || (p >= 203 && p <= 238))) continue
              if (index(moved, " " NR " ") && p >= 57 && p <= 81) continue
              print "record " NR " byte " p ": " b[p] " -> " a[p]; exit
          } }'
}

old_locks=0 two_failures=0
for layout in $LAYOUTS; do
    layout_places $layout
    before=$failures
    lost=0 committed=0 unzeroed=0 left=0 seconds=0
    for run in $(seq "$RUNS"); do
        rm -rf "$SERVER/shop"
        cp -a "$WORK/pristine" "$SERVER/shop"
        stand_in "$SERVER/shop" CUSMNT
        printf '%s\n' "3 + <ESC> <SNAP> <ESC> <ESC>" >"$SERVER/shop/keys.txt"
        rm -f "$WORK/zeroed" "$WORK/changes"
        # The other machine: changes one after another until the zeroing has ended.
        (
            n=0
            while [ ! -e "$WORK/zeroed" ] && [ $n -lt 400 ]; do
                n=$((n + 1))
                r=${list[$((RANDOM % ${#list[@]}))]}
                text="R$run C$n ST"
                out=$(timeout 30 "$BIN/holdcustomer" "$second/shop/KWC1.DAT" "$r" "$text" $((RANDOM % 30)) 2>&1)
                grep -q written <<<"$out" && echo "$r $text" >>"$WORK/changes"
            done
        ) &
        changer=$!
        sleep 0.1
        started=$(date +%s)
        (cd "$first/shop" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
            KW_KEYS="$first/shop/keys.txt" KW_SCREEN="$WORK/screen.txt" \
            timeout 60 "$BIN/bilctr" </dev/null >/dev/null 2>"$WORK/bilctr.err")
        rc=$?
        seconds=$((seconds + $(date +%s) - started))
        touch "$WORK/zeroed"
        wait $changer
        check '[ $rc -eq 0 ]' "$layout run $run: bilctr status $rc: $(cat "$WORK/bilctr.err")"
        ls "$SERVER/shop/.kwlock" 2>/dev/null | grep -qix 'kwc1.dat' && old_locks=1
        data="$SERVER/shop/KWC1.DAT"
        # Every committed change, the last of each record.
        declare -A last=()
        while read -r r text; do last[$r]=$text; committed=$((committed + 1)); done <"$WORK/changes"
        for r in "${!last[@]}"; do
            got=$(address "$data" "$r" | sed 's/ *$//')
            [ "$got" = "${last[$r]}" ] || { lost=$((lost + 1)); [ $lost -le 3 ] && echo "$layout run $run: record $r holds '$got', not '${last[$r]}'"; }
        done
        # Every member zeroed or named as left.
        for r in $(records "$data" | awk -v members=" ${list[*]} " '
                index(members, " " NR " ") { for (p = 183; p <= 238; p++)
                    if ((p <= 186 || p >= 203) && $p != "00") { print NR; next } }'); do
            code=$(dd if="$data" bs=1 skip=$(( (r - 1) * RECORD + 1 )) count=10 2>/dev/null | tr -d ' ')
            if grep -qF "Left: $code" "$WORK/screen.txt"; then left=$((left + 1)); else
                unzeroed=$((unzeroed + 1))
                [ $unzeroed -le 3 ] && echo "$layout run $run: member $r ($code) neither zeroed nor left"
            fi
        done
        diff=$(unexpected_changes "$WORK/pristine/KWC1.DAT" "$data" "${!last[*]}")
        check '[ -z "$diff" ]' "$layout run $run: a byte changed that must be kept: $diff"
        unset last
    done
    echo "$layout: $RUNS zeroings of ${#list[@]} members: $committed address changes committed meanwhile," \
        "$lost lost; $unzeroed members neither zeroed nor left, $left left ($seconds s of zeroing)"
    check '[ $lost -eq 0 ]' "$layout: $lost committed address changes lost"
    check '[ $unzeroed -eq 0 ]' "$layout: $unzeroed members neither zeroed nor left"
    check '[ $committed -gt 0 ]' "$layout: no address change was committed during the zeroings"
    [ "$layout" = two ] && two_failures=$((failures - before))
done
skip_when_locks_are_old "$two_failures" "$old_locks"
finish
