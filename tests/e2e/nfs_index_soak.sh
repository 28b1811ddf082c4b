# The index kit in mode 2 with two workstations on one index, inserting and
# deleting keys of their own, in three layouts: one workstation on each of two
# machines (two nfsfs mounts of one server folder), both on one machine, both
# on the local disk; each with and without KW_SYNC=1. Every run is judged on
# the server's folder: kwsoak verify (keys as the workstations were told) and
# kwidx check. 0 keys lost, 0 damaged indexes, 0 command errors.
#
# KW_NFS_RUNS runs (2) of KW_NFS_COMMANDS commands (1000) per workstation;
# bench/nfs_soak.sh runs 20 of 5000 and prints the figures. KW_NFS_LAYOUTS
# picks layouts ("two one local").
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/nfs_lib.bash"
need_fuse kwsoak

RUNS=${KW_NFS_RUNS:-2}
COMMANDS=${KW_NFS_COMMANDS:-1000}

mount_machines 3 1 2

# soak LAYOUT SYNC: the runs of one layout; prints its figures, counts its faults.
old_locks=0
soak() {
    local layout=$1 sync=$2 run first second wrong=0 lost=0 damaged=0 errors=0 keys=0
    local started=$SECONDS
    layout_places $layout
    for run in $(seq "$RUNS"); do
        rm -rf "$SERVER/soak" "$WORK/logs"
        mkdir -p "$SERVER/soak" "$WORK/logs"
        "$BIN/kwsoak" create "$first/soak" || { fail "$layout: kwsoak create"; return; }
        KW_SYNC=$sync timeout 300 "$BIN/kwsoak" work "$first/soak" "A$run" "$WORK/logs/a" "$COMMANDS" &
        local one=$!
        KW_SYNC=$sync timeout 300 "$BIN/kwsoak" work "$second/soak" "B$run" "$WORK/logs/b" "$COMMANDS" &
        local other=$!
        wait $one
        local rc1=$?
        wait $other
        local rc2=$?
        [ $rc1 -eq 124 ] || [ $rc2 -eq 124 ] && fail "$layout KW_SYNC=$sync run $run: a workstation ran 5 minutes"
        local line
        line=$(timeout 120 "$BIN/kwsoak" verify "$SERVER/soak" "$WORK"/logs/* 2>"$WORK/problems")
        local d=0 l=0 e=0 field
        for field in $line; do
            case $field in
                damaged=*) d=${field#*=} ;;
                lost=*) l=${field#*=} ;;
                errors=*) e=${field#*=} ;;
                keys=*) keys=$((keys + ${field#*=})) ;;
            esac
        done
        timeout 120 "$BIN/kwidx" check "$SERVER/soak/SOAK.IDX" >>"$WORK/problems" 2>&1 || d=1
        [ -e "$SERVER/soak/.kwlock/SOAK.IDX" ] && old_locks=1
        if [ "$d" != 0 ] || [ "$l" != 0 ] || [ "$e" != 0 ]; then
            wrong=$((wrong + 1))
            [ $wrong -eq 1 ] && echo "$layout KW_SYNC=$sync run $run: $line; first problems:" && head -3 "$WORK/problems"
        fi
        lost=$((lost + l))
        damaged=$((damaged + d))
        errors=$((errors + e))
    done
    echo "$layout KW_SYNC=$sync: $RUNS runs of 2 x $COMMANDS commands: $wrong wrong," \
        "$lost keys lost, $damaged indexes damaged, $errors command errors ($keys keys kept in all; $((SECONDS - started)) s)"
    check '[ $wrong -eq 0 ]' "$layout KW_SYNC=$sync: $wrong of $RUNS runs wrong"
    [ "$layout" = two ] && [ $wrong -gt 0 ] && two_failures=$((two_failures + 1))
}

two_failures=0
for layout in $LAYOUTS; do
    for sync in 0 1; do soak "$layout" "$sync"; done
done
skip_when_locks_are_old "$two_failures" "$old_locks"
finish
