#!/usr/bin/env bash
# Benchmark of a large customer report: the demo installation of 32766
# customers and their tickets, a "Cash & Account Customers" report in format
# 5 (address, detail and A/R) with every customer's drop-in tickets listed,
# run headless from a key script. For each run: wall time, peak resident
# memory and the printer file's size; then the medians, and the system calls
# of one more run (strace -c, else perf stat).
#
# With --baseline, the programs of another build (an earlier commit) run the
# same report on the same installation, the two taking turns; their printer
# files must be byte-identical, and the ratio of the median times is printed.
#
# With --same-output-as, a third build (for instance the commit before a
# change meant only to be faster, when the baseline is older than a change
# that rightly moved the output) prints the report once: its printer file
# must be byte-identical to the new one's. The baseline's output is then still
# compared and any difference reported, but it does not fail the run.
# Usage: bench/cusrep_report.sh [--baseline OLD_BIN_DIR] [--same-output-as REF_BIN_DIR]
#        BIN_DIR [RUNS] [CUSTOMERS]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
usage="usage: cusrep_report.sh [--baseline OLD_BIN_DIR] [--same-output-as REF_BIN_DIR] BIN_DIR [RUNS] [CUSTOMERS]"
OLD=""
REF=""
bench_arguments "$usage" --baseline=OLD --same-output-as=REF -- "$@"
RUNS=${BENCH_ARGS[0]:-5}
CUSTOMERS=${BENCH_ARGS[1]:-32766}
bench_workspace

bench_need_gnu_time

dir="$WORK/install"
start=$(date +%s%N)
KW_CLOCK=2026-12-22 bench_demo "$dir" --customers "$CUSTOMERS"
echo "kwdemo --customers $CUSTOMERS: $((($(date +%s%N) - start) / 1000000)) ms," \
    "$(($(stat -c %s "$dir/KWR1.DAT") / 256)) tickets"
printf '#!/bin/sh\nexit 0\n' >"$dir/MENU0" && chmod +x "$dir/MENU0"

# Cash and account customers, format 5, sorted by code, every customer; the
# ticket form: all customers, no pick-ups, drop-ins, no page eject; the
# drop-in form: every ticket, every due date; the printer-ready key; then Esc
# on the first menu.
cat >"$dir/keys.txt" <<'KEYS'
3 5 <TAB> <TAB>
Y N Y N <TAB>
N 000000 <TAB>
-
<ESC>
KEYS

# run_report BIN_DIR PRINTER_FILE [WRAPPER...]: one report run; fails
# unless it ends normally with the summary page printed.
run_report() {
    bench_headless_run "$dir" cusrep "CUSTOMER SUMMARY TOTALS" "no complete report" "$@"
}

# The peak memory is the child's own: GNU time forks it from a small process
# (a child forked from a large one would count the parent's pages too).
# timed_run SIDE BIN_DIR: one report into SIDE's printer file; its milliseconds.
timed_run() { bench_timed_printout run_report "$@"; }

# describe PRINTER_FILE: its size and form feeds.
describe() { echo "$(stat -c %s "$1") bytes, $(tr -cd '\f' <"$1" | wc -c) form feeds"; }

# printout SIDE: the size and form feeds of the side's printer file.
printout() { describe "$WORK/$1.prn"; }

declare -A times peaks
bench_sides
bench_rounds "$RUNS" timed_run printout

# The system calls of one more run: their total and the most frequent ones.
syscalls() {
    local bin=$1
    if command -v strace >/dev/null 2>&1; then
        run_report "$bin" "$WORK/traced.prn" strace -f -c -o "$WORK/strace"
        bench_strace_counts "$WORK/strace"
    elif command -v perf >/dev/null 2>&1; then
        run_report "$bin" "$WORK/traced.prn" perf stat -x, -e raw_syscalls:sys_enter -o "$WORK/perf"
        echo "$(grep sys_enter "$WORK/perf" | cut -d, -f1) system calls (perf stat)"
    else
        echo "system calls not counted: neither strace nor perf is installed"
    fi
}

bench_printout_summaries syscalls

failed=0
if [ -n "$REF" ]; then
    run_report "$REF" "$WORK/ref.prn"
    if cmp -s "$WORK/new.prn" "$WORK/ref.prn"; then
        echo "printer file byte-identical to that of $REF"
    else
        echo "PRINTER FILE DIFFERS from that of $REF: $(cmp "$WORK/new.prn" "$WORK/ref.prn")"
        failed=1
    fi
fi
if [ -n "$OLD" ]; then
    if cmp -s "$WORK/new.prn" "$WORK/old.prn"; then
        echo "printer files byte-identical"
    elif [ -n "$REF" ]; then
        echo "printer file differs from the baseline's: new $(describe "$WORK/new.prn")," \
            "baseline $(describe "$WORK/old.prn") ($(cmp "$WORK/new.prn" "$WORK/old.prn" | sed 's/.*: //'))"
    else
        echo "PRINTER FILES DIFFER: $(cmp "$WORK/new.prn" "$WORK/old.prn")"
        failed=1
    fi
    bench_ratio 0.5 2
fi
exit $failed
