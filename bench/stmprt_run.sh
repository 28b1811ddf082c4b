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

bench_need_gnu_time

dir="$WORK/install"
KW_CLOCK=2026-12-22 bench_demo "$dir" --customers "$CUSTOMERS"
printf '#!/bin/sh\nexit 0\n' >"$dir/ARMENU" && chmod +x "$dir/ARMENU"
# Print everyone; the settings form as proposed; sorted by telephone number;
# the printer-ready key; then Esc on the sort menu.
printf '1 <TAB> 1 - <ESC>\n' >"$dir/keys.txt"

# run_statements BIN_DIR PRINTER_FILE [WRAPPER...]: one run; fails unless it
# ends normally with statements printed.
run_statements() { bench_headless_run "$dir" stmprt "S T A T E M E N T" "no statements" "$@"; }

# timed_run SIDE BIN_DIR: one run into SIDE's printer file; its milliseconds.
timed_run() { bench_timed_printout run_statements "$@"; }

# statements SIDE: how many statements the side's printer file holds.
statements() { echo "$(grep -ac '^TO: ' "$WORK/$1.prn") statements"; }

declare -A times peaks
bench_sides
bench_rounds "$RUNS" timed_run statements

# The system calls of one more run: their total, the most frequent ones, and
# those naming the terms file (KWA2.DAT) or the message file (KWA7.DAT).
syscalls() {
    if ! command -v strace >/dev/null 2>&1; then
        echo "system calls not counted: strace is not installed"
        return
    fi
    run_statements "$1" "$WORK/traced.prn" strace -f -c -o "$WORK/strace"
    local counts tables
    counts=$(bench_strace_counts "$WORK/strace")
    run_statements "$1" "$WORK/traced.prn" strace -f -e trace=%file -o "$WORK/files"
    tables=$(grep -ci -e 'KWA2\.DAT' -e 'KWA7\.DAT' "$WORK/files")
    echo "$counts; $tables naming the terms or message file"
}

bench_printout_summaries syscalls

failed=0
if [ -n "$OLD" ]; then
    if cmp -s "$WORK/new.prn" "$WORK/old.prn"; then
        echo "printer files byte-identical"
    else
        echo "PRINTER FILES DIFFER: $(cmp "$WORK/new.prn" "$WORK/old.prn")"
        failed=1
    fi
    bench_ratio 0.6 2
fi
exit $failed
