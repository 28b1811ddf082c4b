#!/usr/bin/env bash
# Benchmark of a large customer report: the demo installation of 32766
# customers and their tickets, a "Cash & Account Customers" report in format
# 5 (address, detail and A/R) with every customer's drop-in tickets listed,
# run headless from a key script. Prints the wall time and the peak resident
# memory of each run and their medians.
# Usage: bench/cusrep_report.sh BIN_DIR [RUNS] [CUSTOMERS]
set -u
BIN=$(cd "${1:?usage: cusrep_report.sh BIN_DIR [RUNS] [CUSTOMERS]}" && pwd)
RUNS=${2:-3}
CUSTOMERS=${3:-32766}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

dir="$WORK/install"
start=$(date +%s%N)
KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$dir" --customers "$CUSTOMERS" >/dev/null || { echo "kwdemo failed" >&2; exit 1; }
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

# The peak memory is the child's own: GNU time forks it from a small process
# (a child forked from a large one would count the parent's pages too).
if ! /usr/bin/time -f %M true >/dev/null 2>&1; then
    echo "GNU time (/usr/bin/time) is needed for the peak memory" >&2
    exit 1
fi
times=()
peaks=()
for ((run = 1; run <= RUNS; run++)); do
    rm -f "$dir/printer.prn"
    start=$(date +%s%N)
    (cd "$dir" && env KW_DISPLAY=headless KW_CLOCK="2026-12-22 09:05:00" KW_KEYS="$dir/keys.txt" \
        KW_PRINTER="$dir/printer.prn" /usr/bin/time -f %M -o "$WORK/peak" "$BIN/cusrep" \
        </dev/null >/dev/null 2>"$WORK/err")
    status=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    if [ $status -ne 0 ] || ! grep -aq "CUSTOMER SUMMARY TOTALS" "$dir/printer.prn"; then
        echo "run $run: status $status, no complete report: $(tail -c 400 "$WORK/err")" >&2
        exit 1
    fi
    peak=$(tail -n 1 "$WORK/peak")
    times+=("$ms")
    peaks+=("$peak")
    echo "run $run: $ms ms, peak $peak KiB," \
        "$(stat -c %s "$dir/printer.prn") bytes, $(tr -cd '\f' <"$dir/printer.prn" | wc -c) form feeds"
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "median: $(median "${times[@]}") ms, peak $(median "${peaks[@]}") KiB"
