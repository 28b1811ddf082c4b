#!/usr/bin/env bash
# The index kit under a shop's worst days, with figures (not part of make test).
#
#   bench/index_soak.sh [BUILD_DIR] [KILLS] [FULL_DISK_RUNS]
#
# 1. KILLS (1000) times kill -9, at a random moment, one of four workstations
#    inserting and deleting on one index in mode 2; after each kill the
#    index's journal is looked at under the index lock (a command cut short
#    and not put back yet); every 20 kills all four are killed at once and the
#    index is judged as the next command sees it. When the index holds more
#    than 30,000 keys (the record numbers run to 65,535) a new one is started.
# 2. FULL_DISK_RUNS (100) runs of two workstations on an index on a tmpfs too
#    small for them (root only: mounts one; otherwise skipped with a message),
#    each run with a different amount of room left, judged afterwards.
# A judgement counts the index damaged when it is not sound after the next
# command's recovery, and counts lost every key that is not as the
# workstations were told (an acknowledged key missing or with another record,
# a deleted key or the key of a failed command still there). Both must be 0.
set -u
BUILD=${1:-build}
KILLS=${2:-1000}
RUNS=${3:-100}
SOAK="$BUILD/bin/kwsoak"
[ -x "$SOAK" ] || { echo "index_soak: $SOAK is missing (make build)" >&2; exit 2; }

work=$(mktemp -d)
# The shell's own notices of killed workstations ("Killed") go nowhere; the
# script's messages go to the standard error it was given.
exec 3>&2 2>/dev/null
mnt=""
cleanup() {
    jobs -p | xargs -r kill -9 2>/dev/null
    wait 2>/dev/null
    [ -n "$mnt" ] && umount "$mnt" 2>/dev/null && rmdir "$mnt"
    rm -rf "$work"
}
trap cleanup EXIT

damaged=0 lost=0 unfinished=0 judged=0 errors=0 keys=0
judge() {  # judge DIR LOG...
    local line
    line=$("$SOAK" verify "$@" 2>>"$work/problems") || { echo "index_soak: verify failed" >&3; exit 2; }
    judged=$((judged + 1))
    for field in $line; do
        case $field in
            unfinished=*) unfinished=$((unfinished + ${field#*=})) ;;
            damaged=*) damaged=$((damaged + ${field#*=})) ;;
            lost=*) lost=$((lost + ${field#*=})) ;;
            errors=*) errors=$((errors + ${field#*=})) ;;
            keys=*) keys=${field#*=} ;;
        esac
    done
}

# --- 1. kill -9 at random moments --------------------------------------
idx="$work/kills"
mkdir -p "$idx" "$work/logs"
"$SOAK" create "$idx" || exit 2
generation=0
declare -a pids
start() {  # start SLOT
    generation=$((generation + 1))
    "$SOAK" work "$idx" "S$1G$generation" "$work/logs/$generation" &
    pids[$1]=$!
}
for slot in 0 1 2 3; do start $slot; done
kills=0 cut=0 indexes=1
started=$(date +%s)
while [ $kills -lt "$KILLS" ]; do
    sleep "0.0$(printf '%02d' $((RANDOM % 45 + 5)))"
    if [ $((kills % 20)) -eq 19 ] || [ $((kills + 4)) -ge "$KILLS" ]; then
        # All at once, then the next command's view.
        for slot in 0 1 2 3; do kill -9 "${pids[$slot]}" 2>/dev/null; done
        wait 2>/dev/null
        kills=$((kills + 4))
        case $("$SOAK" inspect "$idx") in unfinished=1) cut=$((cut + 1)) ;; esac
        judge "$idx" "$work"/logs/*
        if [ "$keys" -gt 30000 ]; then
            rm -rf "$idx" "$work/logs"
            mkdir -p "$idx" "$work/logs"
            "$SOAK" create "$idx" || exit 2
            indexes=$((indexes + 1))
        fi
        [ $kills -lt "$KILLS" ] && for slot in 0 1 2 3; do start $slot; done
    else
        slot=$((RANDOM % 4))
        kill -9 "${pids[$slot]}" 2>/dev/null
        wait "${pids[$slot]}" 2>/dev/null
        kills=$((kills + 1))
        case $("$SOAK" inspect "$idx") in unfinished=1) cut=$((cut + 1)) ;; esac
        start $slot
    fi
done
echo "kill -9: $kills kills in $(( $(date +%s) - started )) s on $indexes indexes;" \
     "$cut kills cut a command short (an unfinished journal under the lock);" \
     "$judged judgements: damaged $damaged, lost $lost, other errors $errors"
kill_damaged=$damaged kill_lost=$lost

# --- 2. full disk --------------------------------------------------------
damaged=0 lost=0 unfinished=0 judged=0 errors=0
if [ "$(id -u)" -ne 0 ]; then
    echo "full disk: skipped (mounting a small tmpfs needs root)"
    disk_damaged=0 disk_lost=0
else
    mnt=$(mktemp -d)
    mount -t tmpfs -o size=160k tmpfs "$mnt" || { echo "index_soak: cannot mount a tmpfs" >&3; exit 2; }
    failed=0 refused=0 full=0
    for run in $(seq 1 "$RUNS"); do
        rm -rf "$mnt"/* "$mnt"/.kwlock "$work/disk"
        mkdir -p "$work/disk"
        # A different amount of room left in each run.
        head -c $(( (RANDOM % 80 + 40) * 1024 )) /dev/zero > "$mnt/filler"
        "$SOAK" create "$mnt" || { failed=$((failed + 1)); continue; }
        "$SOAK" work "$mnt" "A$run" "$work/disk/a" 4000 &
        "$SOAK" work "$mnt" "B$run" "$work/disk/b" 4000 &
        wait
        judge "$mnt" "$work"/disk/a "$work"/disk/b
        n=$(cat "$work"/disk/a "$work"/disk/b | grep -c '^x')
        refused=$((refused + n))
        [ "$n" -gt 0 ] && full=$((full + 1))
    done
    echo "full disk: $judged runs on a 160 KiB tmpfs, $full of them ran out of room" \
         "($refused commands refused with 25; $failed could not even create the index):" \
         "damaged $damaged, lost $lost, other errors $errors"
    disk_damaged=$damaged disk_lost=$lost
fi

total_damaged=$((kill_damaged + disk_damaged))
total_lost=$((kill_lost + disk_lost))
echo "damaged $total_damaged, lost $total_lost"
if [ -s "$work/problems" ]; then
    echo "first problems:"
    head -20 "$work/problems"
fi
[ $total_damaged -eq 0 ] && [ $total_lost -eq 0 ]
