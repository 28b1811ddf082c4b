# A workstation killed with kill -9 mid-command on one machine while a
# workstation of another machine goes on commanding the same index in mode 2:
# the other's next commands put back what the killed one left, and at the end
# the index is sound and holds every key as the workstations were told
# (judged on the server's folder by kwsoak verify and kwidx check). Also with
# both workstations on one machine and on the local folder.
#
# KW_NFS_KILLS kills (10) per layout; KW_NFS_LAYOUTS ("two one local").
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/nfs_lib.bash"
need_fuse kwsoak

KILLS=${KW_NFS_KILLS:-10}

mount_machines 3 3 4

old_locks=0 two_failures=0
for layout in $LAYOUTS; do
    layout_places $layout
    before=$failures
    rm -rf "$SERVER/soak" "$WORK/logs"
    mkdir -p "$SERVER/soak" "$WORK/logs"
    "$BIN/kwsoak" create "$first/soak" || { fail "$layout: kwsoak create"; continue; }
    # The other machine's workstation runs throughout.
    "$BIN/kwsoak" work "$second/soak" B "$WORK/logs/b" 0 2>/dev/null &
    other=$!
    cut=0
    for kill in $(seq "$KILLS"); do
        "$BIN/kwsoak" work "$first/soak" "K$kill" "$WORK/logs/k$kill" 0 2>/dev/null &
        victim=$!
        sleep "0.$(printf '%02d' $((RANDOM % 40 + 10)))"
        kill -9 $victim
        wait $victim 2>/dev/null
        case $(timeout 30 "$BIN/kwsoak" inspect "$second/soak") in unfinished=1) cut=$((cut + 1)) ;; esac
    done
    # The other workstation's commands after the last kill, then it ends too.
    sleep 0.3
    running $other || fail "$layout: the other machine's workstation stopped: $(grep '^e' "$WORK/logs/b")"
    kill -9 $other 2>/dev/null
    wait $other 2>/dev/null
    # The next command, on the other machine, then the judgement on the server.
    timeout 60 "$BIN/kwsoak" verify "$second/soak" "$WORK"/logs/* >/dev/null 2>&1
    line=$(timeout 60 "$BIN/kwsoak" verify "$SERVER/soak" "$WORK"/logs/* 2>"$WORK/problems")
    timeout 120 "$BIN/kwidx" check "$SERVER/soak/SOAK.IDX" >>"$WORK/problems" 2>&1 || line="$line check=failed"
    [ -e "$SERVER/soak/.kwlock/SOAK.IDX" ] && old_locks=1
    echo "$layout: $KILLS kills, $cut cut a command short: $line"
    if ! grep -q 'damaged=0 lost=0 keys=[0-9]* errors=0$' <<<"$line"; then
        fail "$layout: $line"
        head -3 "$WORK/problems"
    fi
    [ "$layout" = two ] && two_failures=$((failures - before))
done
skip_when_locks_are_old "$two_failures" "$old_locks"
finish
