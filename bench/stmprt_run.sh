#!/usr/bin/env bash
# Benchmark of a statement run for everyone: the demo installation of 32766
# customers, every account customer's statement on plain paper in telephone
# order, run headless from a key script. For each run: wall time and peak
# resident memory; then the medians and the system calls of one more run
# (strace -c -f: the total, the most frequent, and the opens and stats of
# the terms and message files).
#
# With --baseline, the programs of another build (an earlier commit) run the
# same statements on the same installation, the two taking turns; their
# printer files must be byte-identical, and the ratio of the median times is
# printed.
# Usage: bench/stmprt_run.sh [--baseline OLD_BIN_DIR] BIN_DIR [RUNS] [CUSTOMERS]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
usage="usage: stmprt_run.sh [--baseline OLD_BIN_DIR] BIN_DIR [RUNS] [CUSTOMERS]"
OLD=""
bench_arguments "$usage" --baseline=OLD -- "$@"
RUNS=${BENCH_ARGS[0]:-5}
CUSTOMERS=${BENCH_ARGS[1]:-32766}
bench_workspace

if ! /usr/bin/time -f %M true >/dev/null 2>&1; then
    echo "GNU time (/usr/bin/time) is needed for the peak memory" >&2
    exit 1
fi

dir="$WORK/install"
KW_CLOCK=2026-12-22 bench_demo "$dir" --customers "$CUSTOMERS"
printf '#!/bin/sh\nexit 0\n' >"$dir/ARMENU" && chmod +x "$dir/ARMENU"
# Print everyone; the settings form as proposed; sorted by telephone number;
# the printer-ready key; then Esc on the sort menu.
printf '1 <TAB> 1 - <ESC>\n' >"$dir/keys.txt"

# run_statements BIN_DIR PRINTER_FILE [WRAPPER...]: one run; fails unless it
# ends normally with statements printed.
run_statements() {
    local bin=$1 printer=$2
    shift 2
    rm -f "$printer"
    (cd "$dir" && env KW_DISPLAY=headless KW_CLOCK="2026-12-22 09:05:00" KW_KEYS="$dir/keys.txt" \
        KW_PRINTER="$printer" "$@" "$bin/stmprt" </dev/null >/dev/null 2>"$WORK/err")
    local status=$?
    if [ $status -ne 0 ] || ! grep -aq "S T A T E M E N T" "$printer"; then
        echo "$bin/stmprt: status $status, no statements: $(tail -c 400 "$WORK/err")" >&2
        exit 1
    fi
}

declare -A times peaks
sides=(new)
[ -n "$OLD" ] && sides+=(old)
for ((run = 1; run <= RUNS; run++)); do
    for side in "${sides[@]}"; do
        bin=$BIN
        [ "$side" = old ] && bin=$OLD
        start=$(date +%s%N)
        run_statements "$bin" "$WORK/$side.prn" /usr/bin/time -f %M -o "$WORK/peak"
        ms=$((($(date +%s%N) - start) / 1000000))
        times[$side]+="$ms "
        peaks[$side]+="$(tail -n 1 "$WORK/peak") "
        echo "run $run $side: $ms ms, peak $(tail -n 1 "$WORK/peak") KiB," \
            "$(grep -ac '^TO: ' "$WORK/$side.prn") statements"
    done
done

# The system calls of one more run: their total, the most frequent ones, and
# those naming the terms file (KWA2.DAT) or the message file (KWA7.DAT).
syscalls() {
    if ! command -v strace >/dev/null 2>&1; then
        echo "system calls not counted: strace is not installed"
        return
    fi
    run_statements "$1" "$WORK/traced.prn" strace -f -c -o "$WORK/strace"
    local total top tables
    total=$(awk '/^-/ {rule++; next} rule == 2 {print $4}' "$WORK/strace")
    top=$(awk '/^-/ {rule++; next} rule == 1 && NF >= 5 {print $4, $NF}' "$WORK/strace" |
        sort -rn | head -n 4 | awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $1}')
    run_statements "$1" "$WORK/traced.prn" strace -f -e trace=%file -o "$WORK/files"
    tables=$(grep -ci -e 'KWA2\.DAT' -e 'KWA7\.DAT' "$WORK/files")
    echo "$total system calls (strace): $top; $tables naming the terms or message file"
}

for side in "${sides[@]}"; do
    bin=$BIN
    [ "$side" = old ] && bin=$OLD
    # shellcheck disable=SC2086
    echo "$side ($bin): median $(median ${times[$side]}) ms, peak $(median ${peaks[$side]}) KiB," \
        "output $(stat -c %s "$WORK/$side.prn") bytes; $(syscalls "$bin")"
done

failed=0
if [ -n "$OLD" ]; then
    if cmp -s "$WORK/new.prn" "$WORK/old.prn"; then
        echo "printer files byte-identical"
    else
        echo "PRINTER FILES DIFFER: $(cmp "$WORK/new.prn" "$WORK/old.prn")"
        failed=1
    fi
    # shellcheck disable=SC2086
    awk -v new="$(median ${times[new]})" -v old="$(median ${times[old]})" 'BEGIN {
        r = new / old
        printf "time new / old = %.2f (wanted at most 0.60)  %s\n", r, r <= 0.6 ? "ok" : "TOO SLOW" }'
fi
exit $failed
