# A customer report on one machine while a workstation of another machine
# files pick-up tickets and renews them (kwsoak tickets: a ticket's keys
# deleted, the next ticket written into its record and synced, its keys
# inserted, which hands the same record out again). The report walks each
# customer's tickets in the index and reads the record each entry leads to:
# judged by check_pickups.py against the writer's log, every ticket listed
# under its own customer (a record older than its entry shows as the ticket it
# held before, another customer's, or a blank), and every ticket never renewed
# listed. Also with both workstations on one machine and on the local folder.
#
# KW_NFS_RUNS runs (1) per layout, on a demo installation of KW_NFS_CUSTOMERS
# customers (1500); KW_NFS_LAYOUTS ("two one local").
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/nfs_lib.bash"
need_fuse kwsoak

RUNS=${KW_NFS_RUNS:-1}
POOL=400
# A long attribute timeout: pages read stay trusted for the whole report
# unless a lock drops them.
mount_machines 60 7 8

KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$WORK/pristine" --customers "${KW_NFS_CUSTOMERS:-1500}" >/dev/null || fail "kwdemo"
# Every 25th customer whose code is one word gets the tickets.
codes=($(python3 -c '
import sys
d = open(sys.argv[1], "rb").read()
cs = [d[i + 1:i + 11].decode("latin-1").strip() for i in range(0, len(d), 248)]
print(" ".join(c for c in cs[::25] if c.isalnum()))' "$WORK/pristine/KWC1.DAT"))
check '[ ${#codes[@]} -gt 10 ]' "only ${#codes[@]} customers for the tickets"

# Cash and account customers, format 5 (address, detail and A/R).
report_keys=$(printf '%s\n' "3 5 <TAB> <TAB>" "Y Y Y N <TAB>" "N 000000 <TAB>" "-" "<ESC>")
old_locks=0 two_failures=0
for layout in $LAYOUTS; do
    layout_places $layout
    reader=$first writer=$second
    before=$failures
    faulty=0 renewals=0 ours=0
    for run in $(seq "$RUNS"); do
        rm -rf "$SERVER/shop"
        cp -a "$WORK/pristine" "$SERVER/shop"
        stand_in "$SERVER/shop" MENU0
        start_writer tickets "$writer/shop" "$WORK/tickets.log" $POOL 0 "${codes[@]}"
        run_beside_writer cusrep "$reader/shop" "$report_keys" "$WORK/printer.prn" 60
        stop_writer "$WORK/tickets.log" "$layout run $run"
        check '[ $rc -eq 0 ]' "$layout run $run: cusrep status $rc: $(cat "$WORK/cusrep.err")"
        ls "$SERVER/shop/.kwlock" 2>/dev/null | grep -qix 'kwr1.dat' && old_locks=1
        judge_run "$layout run $run" "$(dirname "$0")/check_pickups.py" "$WORK/tickets.log" "$WORK/printer.prn"
        faulty=$((faulty + $(figure faults 1))) renewals=$((renewals + $(figure renewals)))
        ours=$((ours + $(figure ours)))
    done
    echo "$layout: $RUNS reports, $ours pick-ups of the writer listed, $renewals renewals meanwhile, $faulty faults"
    check '[ $faulty -eq 0 ]' "$layout: $faulty listed tickets are not those their entries lead to"
    check '[ $renewals -gt 0 ]' "$layout: no ticket was renewed while the reports ran"
    check '[ $ours -gt 0 ]' "$layout: no ticket of the writer was listed"
    [ "$layout" = two ] && two_failures=$((failures - before))
done
skip_when_locks_are_old "$two_failures" "$old_locks"
finish
