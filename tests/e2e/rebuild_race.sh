# An index rebuilt under a writer: in each of many runs a writer adds
# customers through the index kit while `kwidx rebuild KWC1.IDX` runs on the
# same index, started at a random offset. The writer notices at its next
# command that the index was replaced and goes on in the new one: afterwards
# no key is lost, every customer added is reached through the index, and
# kwcheck finds the installation sound. Then the same with kwdemo as the
# writer, writing the installation anew.
source "$(dirname "$0")/lib.bash" "$@"

RUNS=${KW_RACE_RUNS:-50}
ADDED=8000  # enough that the writer is still writing when most rebuilds run
RANDOM=4711  # the same offsets every time the test runs

new_install race
template="$dir"
(cd "$template" && "$BIN/kwexport" customers >"$WORK/before.csv") || fail "kwexport before"
before=$(($(wc -l <"$WORK/before.csv") - 1))

# One race: a fresh copy of the installation in $dir, the writer given as a
# command started in the background, `kwidx rebuild KWC1.IDX` started 0 to
# MAX_MS milliseconds later; both must end with 0 and kwcheck must find the
# installation sound. Sets during=1 when the rebuild ran while the writer wrote.
race_rebuild() {
    local label=$1 max_ms=$2
    shift 2
    rm -rf "$dir"
    cp -a "$template" "$dir"
    "$@" >"$dir/writer-out.txt" 2>"$dir/writer-err.txt" &
    local writer=$!
    sleep "0.$(printf '%03d' $((RANDOM % max_ms)))"
    (cd "$dir" && "$BIN/kwidx" rebuild KWC1.IDX >"$dir/rebuild.txt" 2>&1)
    local rebuild_rc=$?
    during=0
    kill -0 $writer 2>/dev/null && during=1
    wait $writer
    local writer_rc=$?
    check '[ $rebuild_rc -eq 0 ]' "$label: kwidx rebuild status $rebuild_rc: $(cat "$dir/rebuild.txt")"
    check '[ $writer_rc -eq 0 ]' \
        "$label: writer status $writer_rc: $(cat "$dir/writer-err.txt" "$dir/writer-out.txt")"
    (cd "$dir" && "$BIN/kwcheck" >"$dir/check.txt" 2>&1)
    check '[ $? -eq 0 ]' "$label: kwcheck: $(tail -n 5 "$dir/check.txt")"
}

rebuilt_during=0
for ((run = 1; run <= RUNS; run++)); do
    dir="$WORK/run-$run"
    # The rebuild starts somewhere in the writer's run (0 to 0.3 s after it).
    race_rebuild "run $run" 300 "$BIN/addcustomers" "$dir" "$ADDED" "R$run-"
    rebuilt_during=$((rebuilt_during + during))
    (cd "$dir" && "$BIN/kwexport" customers >"$dir/after.csv" 2>"$dir/export-err.txt")
    check '[ $? -eq 0 ]' "run $run: kwexport: $(cat "$dir/export-err.txt")"
    reached=$(($(wc -l <"$dir/after.csv") - 1))
    check '[ $reached -eq $((before + ADDED)) ]' \
        "run $run: $reached customers reached through the index, not $((before + ADDED))"
    # Each added code, by its own row.
    missing=$(cut -d, -f3 "$dir/after.csv" | tr -d '"' | sort | comm -13 - <(sort "$dir/writer-out.txt") | wc -l)
    check '[ $missing -eq 0 ]' "run $run: $missing added customers not reached through the index"
    [ $failures -eq 0 ] && rm -rf "$dir"
done
# Most runs must have had the rebuild while the writer was writing.
check '[ $rebuilt_during -ge $((RUNS / 2)) ]' \
    "only $rebuilt_during of $RUNS rebuilds ran while the writer was writing"
echo "$rebuilt_during of $RUNS rebuilds ran while the writer was writing"

# kwdemo writing an installation anew over one in use is a writer too: the
# rebuild started while it fills the customer file leaves every customer it
# writes reachable through the index.
DEMO_RUNS=${KW_RACE_DEMO_RUNS:-20}
DEMO_CUSTOMERS=6000
demo_during=0
for ((run = 1; run <= DEMO_RUNS; run++)); do
    dir="$WORK/demo-$run"
    race_rebuild "demo run $run" 500 env KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$dir" --customers $DEMO_CUSTOMERS
    demo_during=$((demo_during + during))
    reached=$(cd "$dir" && "$BIN/kwexport" customers 2>/dev/null | tail -n +2 | wc -l)
    check '[ $reached -eq $DEMO_CUSTOMERS ]' \
        "demo run $run: $reached customers reached through the index, not $DEMO_CUSTOMERS"
    [ $failures -eq 0 ] && rm -rf "$dir"
done
check '[ $demo_during -ge $((DEMO_RUNS / 2)) ]' \
    "only $demo_during of $DEMO_RUNS rebuilds ran while kwdemo was writing"
echo "$demo_during of $DEMO_RUNS rebuilds ran while kwdemo was writing"

finish
