#!/usr/bin/env bash
# Benchmark of kwidx rebuild: the customer index of the demo installation of
# 32766 customers rebuilt from its data file, each run on a fresh copy of the
# installation (the copy is not timed). For each run: wall time and peak
# resident memory; then the medians, the system calls of one more run
# (strace -c) and the new index judged by kwidx check.
#
# With --baseline, the kwidx of another build (an earlier commit) rebuilds
# the same index, the two taking turns; both indexes must hold the same
# entries (kwidx dump of each key number, the highest record and the
# free-record stack), and the ratio of the median times is printed.
# With --sync the rebuilds run under KW_SYNC=1.
# Usage: bench/kwidx_rebuild.sh [--baseline OLD_BIN_DIR] [--sync] BIN_DIR [RUNS] [CUSTOMERS]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
usage="usage: kwidx_rebuild.sh [--baseline OLD_BIN_DIR] [--sync] BIN_DIR [RUNS] [CUSTOMERS]"
OLD=""
SYNC=0
args=()
for a in "$@"; do
    if [ "$a" = --sync ]; then SYNC=1; else args+=("$a"); fi
done
bench_arguments "$usage" --baseline=OLD -- "${args[@]}"
RUNS=${BENCH_ARGS[0]:-7}
CUSTOMERS=${BENCH_ARGS[1]:-32766}
bench_workspace

bench_need_gnu_time

KW_CLOCK=2026-12-22 bench_demo "$WORK/demo" --customers "$CUSTOMERS"

# rebuild BIN_DIR FOLDER [WRAPPER...]: a fresh copy of the installation in
# FOLDER, then its customer index rebuilt there; prints the rebuild's
# milliseconds, and ends the script unless the rebuild says it is done.
rebuild() {
    local bin=$1 folder=$2 start status
    shift 2
    rm -rf "$folder" && cp -a "$WORK/demo" "$folder"
    start=$(date +%s%N)
    (cd "$folder" && env KW_SYNC=$SYNC "$@" "$bin/kwidx" rebuild KWC1.IDX >"$WORK/out" 2>&1)
    status=$?
    local ms=$((($(date +%s%N) - start) / 1000000))
    if [ $status -ne 0 ] || ! grep -q "rebuilt from" "$WORK/out"; then
        echo "$bin/kwidx rebuild: status $status: $(tail -c 400 "$WORK/out")" >&2
        exit 1
    fi
    echo "$ms"
}

# entries FOLDER: what the index holds, whatever its node layout: the
# entries of each key number in key order, the highest record and the
# count of free records (header bytes 1-8), and the free-record stack.
entries() {
    local k
    for k in 1 2; do (cd "$1" && "$BIN/kwidx" dump KWC1.IDX "$k") || return 1; done
    od -A n -t x1 -j 1 -N 8 "$1/KWC1.MAP"
    od -A n -t x1 -j 128 "$1/KWC1.MAP"
}

# timed_run SIDE BIN_DIR: one rebuild in SIDE's copy; its milliseconds.
timed_run() { rebuild "$2" "$WORK/$1" /usr/bin/time -f %M -o "$WORK/peak"; }

declare -A times peaks
bench_sides
bench_rounds "$RUNS" timed_run

# The system calls of one more run: their total and the most frequent ones.
syscalls() {
    if ! command -v strace >/dev/null 2>&1; then
        echo "system calls not counted: strace is not installed"
        return
    fi
    rebuild "$1" "$WORK/traced" strace -f -c -o "$WORK/strace" >/dev/null || exit 1
    bench_strace_counts "$WORK/strace"
}

failed=0
for side in "${sides[@]}"; do
    bin=$(bench_bin "$side")
    echo "$side ($bin): $(bench_medians "$side"); $(syscalls "$bin")"
    if ! (cd "$WORK/$side" && "$BIN/kwidx" check KWC1.IDX); then
        echo "THE INDEX REBUILT BY $side IS NOT SOUND"
        failed=1
    fi
done

if [ -n "$OLD" ]; then
    if entries "$WORK/new" >"$WORK/new.entries" && entries "$WORK/old" >"$WORK/old.entries" &&
        cmp -s "$WORK/new.entries" "$WORK/old.entries"; then
        echo "the same entries: $(grep -c . "$WORK/new.entries") lines of kwidx dump and header alike"
    else
        echo "THE ENTRIES DIFFER: $(diff "$WORK/new.entries" "$WORK/old.entries" | head -n 4)"
        failed=1
    fi
    bench_ratio 0.1 3
fi
exit $failed
