#!/usr/bin/env bash
# Benchmark of the start-up: the report program run headless to its first
# menu (an empty key script: it ends there with status 3), in the demo
# installation as it is and in a copy holding 5,000 other files, the two
# taking turns. Prints the median time of each and their ratio. With
# --baseline, the programs of another build (an earlier commit) are timed
# the same way beside them.
# Usage: bench/startup.sh [--baseline OLD_BIN_DIR] BIN_DIR [RUNS] [EXTRA_FILES]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
usage="usage: startup.sh [--baseline OLD_BIN_DIR] BIN_DIR [RUNS] [EXTRA_FILES]"
OLD=""
bench_arguments "$usage" --baseline=OLD -- "$@"
RUNS=${BENCH_ARGS[0]:-21}
EXTRA=${BENCH_ARGS[1]:-5000}
bench_workspace

bench_demo "$WORK/plain"
cp -a "$WORK/plain" "$WORK/crowded"
for ((i = 1; i <= EXTRA; i++)); do : >"$WORK/crowded/other$i.dat"; done
: >"$WORK/keys.txt"

# first_menu BIN_DIR FOLDER: microseconds to the first menu.
first_menu() {
    local start status
    start=$(date +%s%N)
    (cd "$2" && env KW_DISPLAY=headless KW_CLOCK="2026-12-22 09:05:00" KW_KEYS="$WORK/keys.txt" \
        KW_SCREEN="$WORK/screen.txt" KW_PRINTER=/dev/null "$1/cusrep" </dev/null >/dev/null 2>&1)
    status=$?
    local us=$((($(date +%s%N) - start) / 1000))
    if [ $status -ne 3 ] || ! grep -q "CUSTOMER SELECTION" "$WORK/screen.txt"; then
        echo "$1/cusrep in $2: status $status, not at the first menu" >&2
        exit 1
    fi
    rm -f "$WORK/screen.txt"
    echo "$us"
}

report() {
    local name=$1 bin=$2 plain=() crowded=()
    first_menu "$bin" "$WORK/plain" >/dev/null  # caches warm
    for ((run = 1; run <= RUNS; run++)); do
        plain+=("$(first_menu "$bin" "$WORK/plain")")
        crowded+=("$(first_menu "$bin" "$WORK/crowded")")
    done
    local p c
    p=$(median "${plain[@]}")
    c=$(median "${crowded[@]}")
    awk -v name="$name" -v p="$p" -v c="$c" -v extra="$EXTRA" 'BEGIN {
        r = c / p
        printf "%s: first menu %.1f ms, with %d other files %.1f ms; ratio %.2f (wanted at most 1.5)  %s\n",
            name, p / 1000, extra, c / 1000, r, r <= 1.5 ? "ok" : "TOO SLOW" }'
}

report "new ($BIN)" "$BIN"
[ -n "$OLD" ] && report "old ($OLD)" "$OLD"
exit 0
