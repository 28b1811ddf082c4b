#!/usr/bin/env bash
# Benchmark of kwexport on the largest installation: the demo of 32766
# customers exported whole (the customer index walked key by key through the
# index kit, every record read and written as CSV), and a selection through
# the report's sort kit command. Prints the wall time of each run and the
# median of each.
# Usage: bench/kwexport_customers.sh BIN_DIR [RUNS] [CUSTOMERS]
set -u
BIN=$(cd "${1:?usage: kwexport_customers.sh BIN_DIR [RUNS] [CUSTOMERS]}" && pwd)
RUNS=${2:-5}
CUSTOMERS=${3:-32766}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

dir="$WORK/install"
"$BIN/kwdemo" "$dir" --customers "$CUSTOMERS" >/dev/null || { echo "kwdemo failed" >&2; exit 1; }

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }

measure() {
    local label=$1
    shift
    local times=() run start ms rows
    for ((run = 1; run <= RUNS; run++)); do
        start=$(date +%s%N)
        (cd "$dir" && "$BIN/kwexport" "$@" --output "$WORK/out.csv") || { echo "kwexport $* failed" >&2; exit 1; }
        ms=$((($(date +%s%N) - start) / 1000000))
        times+=("$ms")
    done
    rows=$(($(wc -l <"$WORK/out.csv") - 1))
    echo "$label: $rows rows, $(stat -c %s "$WORK/out.csv") bytes; runs ${times[*]} ms; median $(median "${times[@]}") ms"
}

measure "kwexport customers" customers
measure "kwexport customers --where 'Ytd Sales >=100' --order 'Last Name' --order City" \
    customers --where "Ytd Sales >=100" --order "Last Name" --order City
measure "kwexport tickets" tickets
measure "kwexport items" items
