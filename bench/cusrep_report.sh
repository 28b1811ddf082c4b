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
"$BIN/kwdemo" "$dir" --customers "$CUSTOMERS" >/dev/null || { echo "kwdemo failed" >&2; exit 1; }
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

python3 - "$BIN/cusrep" "$dir" "$RUNS" <<'PY'
import os, resource, statistics, subprocess, sys, time
cusrep, d, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = dict(os.environ, KW_DISPLAY="headless", KW_CLOCK="2026-12-22 09:05:00",
           KW_KEYS=f"{d}/keys.txt", KW_PRINTER=f"{d}/printer.prn")
times, peaks = [], []
for run in range(runs):
    if os.path.exists(f"{d}/printer.prn"):
        os.remove(f"{d}/printer.prn")
    start = time.monotonic()
    proc = subprocess.Popen([cusrep], cwd=d, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.monotonic() - start
    code = os.waitstatus_to_exitcode(status)
    printed = open(f"{d}/printer.prn", "rb").read() if os.path.exists(f"{d}/printer.prn") else b""
    if code != 0 or b"CUSTOMER SUMMARY TOTALS" not in printed:
        sys.exit(f"run {run + 1}: status {code}, {len(printed)} bytes printed: "
                 f"{proc.stderr.read().decode(errors='replace')[-400:]}")
    pages = printed.count(b"\x0c")
    times.append(elapsed)
    peaks.append(usage.ru_maxrss)
    print(f"run {run + 1}: {elapsed:.3f} s, peak {usage.ru_maxrss / 1024:.1f} MiB, "
          f"{len(printed)} bytes, {pages} form feeds")
print(f"median: {statistics.median(times):.3f} s, peak {statistics.median(peaks) / 1024:.1f} MiB")
PY
