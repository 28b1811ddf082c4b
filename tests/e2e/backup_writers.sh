# Backups taken while four workstations write: two kwsoak workers adding and
# removing customers (index entries and records, each under the customer
# file's write lock), bilctr zeroing the charge class members again and
# again, and kwidx rebuilding the billing-center index again and again. Each
# backup must be sound, restore to an installation kwcheck finds sound (the
# customer records match their index), whose customers of each worker are
# those of one moment between the commands it had acknowledged before the
# backup began and those it had begun when it ended, and whose
# billing-center index is whole.
#   KW_BACKUP_ROUNDS (5): how many backups; 100 for the figures of the report.
source "$(dirname "$0")/lib.bash" "$@"
ROUNDS=${KW_BACKUP_ROUNDS:-5}

new_install shop
shop=$dir
stand_in "$shop" CUSMNT
run_program bilctr "$shop" "1 + <ESC>"
check '[ -f "$shop/Kwc3.Idx" ]' "bilctr built no billing-center files: $(tail -n 3 "$shop/err.txt")"

stop="$WORK/stop"
pids=()
for w in W1 W2; do
    (cd "$shop" && exec "$BIN/kwsoak" customers . $w "$WORK/$w.log") &
    pids+=($!)
done
# A zeroing, again and again, each in a folder of its own for its screens.
zero_runs="$WORK/zero-runs"
(
    n=0
    while [ ! -e "$stop" ]; do
        n=$((n + 1))
        printf '%s\n' "3 + <ESC> <ESC>" >"$WORK/zero-keys.txt"
        (cd "$shop" && env -u KW_STATION KW_STATION=2 KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
            KW_KEYS="$WORK/zero-keys.txt" KW_SCREEN="$WORK/zero-screen.txt" timeout 60 \
            "$BIN/bilctr" </dev/null >/dev/null 2>>"$WORK/zero.err") ||
            { echo "zeroing $n: status $?"; cp "$WORK/zero-screen.txt" "$WORK/zero-failed.txt"; } >>"$WORK/zero.err"
        echo "$n" >"$zero_runs"
    done
) &
pids+=($!)
rebuild_runs="$WORK/rebuild-runs"
(
    n=0
    while [ ! -e "$stop" ]; do
        n=$((n + 1))
        (cd "$shop" && "$BIN/kwidx" rebuild Kwc3.Idx >/dev/null 2>>"$WORK/rebuild.err") ||
            echo "rebuild $n: status $?" >>"$WORK/rebuild.err"
        echo "$n" >"$rebuild_runs"
    done
) &
pids+=($!)
end_writers() {
    touch "$stop"
    kill "${pids[0]}" "${pids[1]}" 2>/dev/null
    wait 2>/dev/null
}
trap 'end_writers; rm -rf "$WORK"' EXIT
wait_until '[ -s "$WORK/W1.log" ] && [ -s "$WORK/W2.log" ] && [ -s "$zero_runs" ] && [ -s "$rebuild_runs" ]' 300 ||
    fail "the writers did not start"

held_longest=0
bad=0
for round in $(seq 1 "$ROUNDS"); do
    archive="$WORK/round$round.tar.zst"
    for w in W1 W2; do cp "$WORK/$w.log" "$WORK/$w.before"; done
    (cd "$shop" && "$BIN/kwbackup" --output "$archive" >"$WORK/backup.out" 2>&1)
    rc=$?
    for w in W1 W2; do cp "$WORK/$w.log" "$WORK/$w.after"; done
    [ $rc -eq 0 ] || { fail "round $round: kwbackup status $rc: $(cat "$WORK/backup.out")"; bad=$((bad + 1)); continue; }
    held=$(sed -n 's/.*held \([0-9]*\)\.[0-9] ms.*/\1/p' "$WORK/backup.out")
    [ "${held:-0}" -gt "$held_longest" ] && held_longest=$held
    restored="$WORK/restored$round"
    "$BIN/kwrestore" "$archive" "$restored" >"$WORK/restore.out" 2>&1
    rc=$?
    [ $rc -eq 0 ] || { fail "round $round: kwrestore status $rc: $(cat "$WORK/restore.out")"; bad=$((bad + 1)); continue; }
    (cd "$restored" && "$BIN/kwcheck" >"$WORK/check.out" 2>&1) ||
        { fail "round $round: kwcheck: $(cat "$WORK/check.out")"; bad=$((bad + 1)); }
    "$BIN/kwsoak" moment "$restored" W1 "$WORK/W1.before" "$WORK/W1.after" \
        W2 "$WORK/W2.before" "$WORK/W2.after" >"$WORK/moment.out" 2>&1 ||
        { fail "round $round: $(cat "$WORK/moment.out")"; bad=$((bad + 1)); }
    (cd "$restored" && "$BIN/kwidx" check Kwc3.Idx >"$WORK/kwc3.out" 2>&1) ||
        { fail "round $round: the billing-center index: $(cat "$WORK/kwc3.out")"; bad=$((bad + 1)); }
    rm -rf "$restored" "$archive"
done
end_writers
for w in W1 W2; do
    check '! grep -q "^e " "$WORK/$w.log"' "worker $w failed: $(grep -m1 '^e ' "$WORK/$w.log")"
done
check '! grep -q "status" "$WORK/zero.err" 2>/dev/null' "a zeroing failed: $(head -3 "$WORK/zero.err" 2>/dev/null)
$(grep -a "\*" "$WORK/zero-failed.txt" 2>/dev/null | grep -av "^[0-9?]*$" | sort -u | head -20)"
check '! grep -q "status" "$WORK/rebuild.err" 2>/dev/null' "a rebuild failed: $(head -3 "$WORK/rebuild.err" 2>/dev/null)"
waited=$(cat "$WORK"/W?.log | sed -n 's/^w //p' | sort -n | tail -1)
commands=$(cat "$WORK"/W?.log | grep -c '^[+-] ')
echo "backups: $ROUNDS, unsound or not one moment: $bad; locks held at most $held_longest ms;" \
     "longest wait of a worker for the customer file: $((${waited:-0} / 1000)) ms;" \
     "worker commands $commands, zeroings $(cat "$zero_runs"), rebuilds $(cat "$rebuild_runs")"
finish
