#!/usr/bin/env bash
# Benchmark of kwbackup on the largest installation (the demo of 32,766
# customers): the time of a backup (locks, copy, compression, the check of
# the archive), how long it held the locks, the archive's size against the
# files', the time of --verify and of kwrestore; then the longest time a
# workstation adding and removing customers waited for the customer file's
# write lock, first alone and then while backups are taken one after another.
# Usage: bench/backup.sh BIN_DIR [RUNS] [CUSTOMERS]
set -u
source "$(dirname "$0")/lib.bash"
bench_arguments "usage: backup.sh BIN_DIR [RUNS] [CUSTOMERS]" -- "$@"
RUNS=${BENCH_ARGS[0]:-5}
CUSTOMERS=${BENCH_ARGS[1]:-32766}
bench_workspace
dir="$WORK/install"
bench_demo "$dir" --customers "$CUSTOMERS"

ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

times=() helds=() verifies=() restores=()
for ((run = 1; run <= RUNS; run++)); do
    start=$(date +%s%N)
    (cd "$dir" && "$BIN/kwbackup" --output "$WORK/b.tar.zst" >"$WORK/out" 2>&1) ||
        { echo "kwbackup failed: $(cat "$WORK/out")" >&2; exit 1; }
    times+=("$(ms_since "$start")")
    helds+=("$(sed -n 's/.*held \([0-9.]*\) ms.*/\1/p' "$WORK/out")")
    start=$(date +%s%N)
    "$BIN/kwbackup" --verify "$WORK/b.tar.zst" >/dev/null || { echo "--verify failed" >&2; exit 1; }
    verifies+=("$(ms_since "$start")")
    rm -rf "$WORK/r"
    start=$(date +%s%N)
    "$BIN/kwrestore" "$WORK/b.tar.zst" "$WORK/r" >/dev/null || { echo "kwrestore failed" >&2; exit 1; }
    restores+=("$(ms_since "$start")")
done
files=$(sed -n 's/.*: \([0-9]*\) files, \([0-9]*\) bytes, archive \([0-9]*\) bytes.*/\1 files, \2 bytes; archive \3 bytes/p' "$WORK/out" | head -1)
echo "kwbackup of $CUSTOMERS customers: $files"
echo "  backup (locks, copy, compression, check): runs ${times[*]} ms; median $(median "${times[@]}") ms"
echo "  locks held for the copy: runs ${helds[*]} ms; median $(median "${helds[@]}") ms"
echo "  kwbackup --verify: median $(median "${verifies[@]}") ms; kwrestore: median $(median "${restores[@]}") ms"

# writers PHASE SECONDS [backups]: a customer worker for SECONDS, with
# backups one after another when asked; prints its longest wait.
writers() {
    local phase=$1 seconds=$2 with=${3:-} pids=() w end backups=0
    for w in W1; do
        (cd "$dir" && exec "$BIN/kwsoak" customers . "$w" "$WORK/$phase.$w.log") &
        pids+=($!)
    done
    end=$(($(date +%s) + seconds))
    while [ "$(date +%s)" -lt "$end" ]; do
        if [ -n "$with" ]; then
            (cd "$dir" && "$BIN/kwbackup" --output "$WORK/w.tar.zst" >"$WORK/w.out" 2>&1) ||
                { echo "kwbackup under writers failed: $(cat "$WORK/w.out")" >&2; kill "${pids[@]}"; exit 1; }
            backups=$((backups + 1))
        else
            sleep 0.2
        fi
    done
    kill "${pids[@]}" 2>/dev/null
    wait "${pids[@]}" 2>/dev/null
    local longest commands
    longest=$(cat "$WORK/$phase".W?.log | sed -n 's/^w //p' | sort -n | tail -1)
    commands=$(cat "$WORK/$phase".W?.log | grep -c '^[+-] ')
    echo "  $phase: $commands commands in $seconds s${with:+, $backups backups};" \
         "longest wait for the customer file: $(( ${longest:-0} / 1000 )) ms"
}
echo "a workstation adding and removing customers:"
writers "alone" 10
writers "with backups" 10 backups
