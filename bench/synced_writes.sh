#!/usr/bin/env bash
# Benchmark of the index kit's synced changes (KW_SYNC=1): the kit's time per
# insert and per delete of kwbench's synced benchmarks (100 random keys into
# a new index, then deleted with their records freed; the median of nine
# iterations), run PAIRS times from this build and from another one (an
# earlier commit) in turn, A B A B. For each pair the ratio of this build's
# time to the other's; printed: both builds' medians and the median ratio.
# Then the syncs a command waits for: kwsoak's workstation (inserts and
# deletes in mode 2) under strace, fdatasync and fsync calls per command.
# Usage: bench/synced_writes.sh --baseline OLD_BIN_DIR BIN_DIR [PAIRS]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
usage="usage: synced_writes.sh --baseline OLD_BIN_DIR BIN_DIR [PAIRS]"
OLD=""
bench_arguments "$usage" --baseline=OLD -- "$@"
[ -n "$OLD" ] || { echo "$usage" >&2; exit 2; }
PAIRS=${BENCH_ARGS[0]:-5}
bench_workspace

# kit_times BIN_DIR: "INSERT_US DELETE_US", the kit's medians of one kwbench run.
kit_times() {
    local out
    out=$("$1/kwbench" --benchmark_filter='RandomSynced' 2>&1) || { echo "kwbench failed" >&2; exit 1; }
    local insert delete
    insert=$(sed -n 's/^insert 100 random keys, KW_SYNC=1: kit \([0-9.]*\) us.*/\1/p' <<<"$out")
    delete=$(sed -n 's/^delete 100 random keys, KW_SYNC=1: kit \([0-9.]*\) us.*/\1/p' <<<"$out")
    [ -n "$insert" ] && [ -n "$delete" ] || { echo "no kit figures from $1/kwbench" >&2; exit 1; }
    echo "$insert $delete"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

new_insert=() new_delete=() old_insert=() old_delete=() insert_ratio=() delete_ratio=()
for ((i = 1; i <= PAIRS; i++)); do
    read -r ni nd < <(kit_times "$BIN")
    read -r oi od < <(kit_times "$OLD")
    new_insert+=("$ni") new_delete+=("$nd") old_insert+=("$oi") old_delete+=("$od")
    insert_ratio+=("$(ratio "$ni" "$oi")") delete_ratio+=("$(ratio "$nd" "$od")")
    echo "pair $i: insert $ni us against $oi us (${insert_ratio[-1]}), delete $nd us against $od us (${delete_ratio[-1]})"
done
echo "synced insert: $(median "${new_insert[@]}") us against $(median "${old_insert[@]}") us, median ratio $(median "${insert_ratio[@]}")"
echo "synced delete: $(median "${new_delete[@]}") us against $(median "${old_delete[@]}") us, median ratio $(median "${delete_ratio[@]}")"

# syncs_per_command BIN_DIR: fdatasync and fsync calls of 200 commands, per command.
syncs_per_command() {
    local dir="$WORK/soak-$2" commands=200
    mkdir -p "$dir"
    "$1/kwsoak" create "$dir" >/dev/null || { echo "kwsoak create failed" >&2; exit 1; }
    KW_SYNC=1 strace -f -c -e trace=fdatasync,fsync -o "$WORK/strace-$2" \
        "$1/kwsoak" work "$dir" 1 "$WORK/log-$2" "$commands" || { echo "kwsoak work failed" >&2; exit 1; }
    awk -v n="$commands" '$NF == "fdatasync" || $NF == "fsync" { calls += $4 }
        END { printf "%.2f", calls / n }' "$WORK/strace-$2"
}
if command -v strace >/dev/null; then
    if [ -x "$OLD/kwsoak" ]; then
        echo "syncs per insert or delete: $(syncs_per_command "$BIN" new) against $(syncs_per_command "$OLD" old)"
    else
        echo "syncs per insert or delete: $(syncs_per_command "$BIN" new) ($OLD has no kwsoak to count)"
    fi
else
    echo "strace is not installed: no count of syncs"
fi
