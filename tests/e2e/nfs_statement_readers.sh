# A statement run for everyone on one machine while a workstation of another
# machine adds A/R charges and changes them (kwsoak items: a charge's key
# deleted, the next charge written into its record and synced, its key
# inserted, which hands the same record out again; an add written into the
# record after the highest before its key). Each statement walks its
# customer's entries in the item index and reads the record each entry leads
# to: judged by check_statements.py against the writer's log, every charge
# listed under its own customer, in the order of its entries and with its own
# date, pieces and amount (a record older than its entry shows as the charge
# it held before, out of order, or a blank), and every charge never renewed
# listed. Also with both workstations on one machine and on the local folder.
#
# KW_NFS_RUNS runs (1) per layout, on a demo installation of KW_NFS_CUSTOMERS
# customers (1500); KW_NFS_LAYOUTS ("two one local").
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/nfs_lib.bash"
need_fuse kwsoak

RUNS=${KW_NFS_RUNS:-1}
POOL=300
judge=$(dirname "$0")/check_statements.py
# A long attribute timeout: pages read stay trusted for the whole run unless
# a lock drops them.
mount_machines 60 7 8

# statement_run DIR: everyone, in telephone order, on plain paper, printed
# to $WORK/printer.prn; status in $rc.
statement_run() {
    run_beside_writer stmprt "$1" "1 <TAB> 1 - <ESC>" "$WORK/printer.prn" 120
}

KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$WORK/pristine" --customers "${KW_NFS_CUSTOMERS:-1500}" >/dev/null || fail "kwdemo"
stand_in "$WORK/pristine" ARMENU
# Every 8th account customer whose code is one word and who has a statement
# gets the charges.
statement_run "$WORK/pristine"
check '[ $rc -eq 0 ]' "the statement run before the writer: status $rc: $(cat "$WORK/stmprt.err")"
codes=($(python3 -B "$judge" --codes "$WORK/printer.prn" | awk 'NR % 8 == 1'))
check '[ ${#codes[@]} -gt 10 ]' "only ${#codes[@]} account customers for the charges"

old_locks=0 two_failures=0
for layout in $LAYOUTS; do
    layout_places $layout
    reader=$first writer=$second
    before=$failures
    faulty=0 renewals=0 adds=0 ours=0
    for run in $(seq "$RUNS"); do
        rm -rf "$SERVER/shop"
        cp -a "$WORK/pristine" "$SERVER/shop"
        start_writer items "$writer/shop" "$WORK/items.log" $POOL 0 "${codes[@]}"
        statement_run "$reader/shop"
        stop_writer "$WORK/items.log" "$layout run $run"
        check '[ $rc -eq 0 ]' "$layout run $run: stmprt status $rc: $(cat "$WORK/stmprt.err")"
        ls "$SERVER/shop/.kwlock" 2>/dev/null | grep -qix 'kwa1.dat' && old_locks=1
        judge_run "$layout run $run" "$judge" "$WORK/items.log" "$WORK/printer.prn"
        faulty=$((faulty + $(figure faults 1))) renewals=$((renewals + $(figure renewals)))
        adds=$((adds + $(figure adds))) ours=$((ours + $(figure ours)))
    done
    echo "$layout: $RUNS statement runs, $ours charges of the writer listed, $renewals changes and $adds adds meanwhile, $faulty faults"
    check '[ $faulty -eq 0 ]' "$layout: $faulty listed charges are not those their entries lead to"
    check '[ $renewals -gt 0 ]' "$layout: no charge was changed while the statements ran"
    check '[ $ours -gt 0 ]' "$layout: no charge of the writer was listed"
    [ "$layout" = two ] && two_failures=$((failures - before))
done
skip_when_locks_are_old "$two_failures" "$old_locks"
finish
