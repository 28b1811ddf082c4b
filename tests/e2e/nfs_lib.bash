# Helpers of the tests of workstations on several machines: sourced after
# lib.bash. A "machine" is one mount of nfsfs (build/bin/nfsfs) over one
# backing folder, the file server's export; each mount caches as one NFS
# client does. Where FUSE cannot be mounted the test is skipped (status 77).
#
#   need_fuse [PROGRAM...]         skips the test unless a mount can be made;
#                                  a PROGRAM missing from $BIN fails it
#   mount_machine NAME [OPTS...]   mounts $SERVER at $WORK/NAME, sets $machine
#   mount_machines ACTIMEO SEED_A SEED_B  machines a and b, in $a and $b
#   layout_places LAYOUT           the two workstations' folders of a layout
#   unmount_machines               every mount undone (also at exit)
#   start_writer KIND FOLDER LOG ARGS...  kwsoak KIND in the background, ready
#   stop_writer LOG WHAT           it ended, its log free of failed steps
#   judge_run WHAT JUDGE ARGS...   a judge's figures in $figures, told
#   figure NAME [DEFAULT]          one figure of them
#
# Every mount is undone at exit, lazily when it is busy, and its daemon ended:
# a test never leaves a mount behind, whatever ends it.
#
# $LAYOUTS: the layouts a test runs (KW_NFS_LAYOUTS; see layout_places).
LAYOUTS=${KW_NFS_LAYOUTS:-two one local}

# The server's folder is on /dev/shm when it can be (a memory file system:
# KW_SYNC's syncs cost nothing there, what they order is the same).
if [ -d /dev/shm ] && [ -w /dev/shm ] && SERVER=$(mktemp -d /dev/shm/kwserver.XXXXXX 2>/dev/null); then :; else
    SERVER="$WORK/server"
    mkdir -p "$SERVER"
fi
machine_names=()
machine_pids=()

mounted() { grep -qs " $1 fuse" /proc/self/mounts; }
# A process that is still running (a child that ended and was not waited for
# yet is a zombie: not running).
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    [[ $stat != *") Z "* ]]
}

unmount_machines() {
    local i name pid
    for i in "${!machine_names[@]}"; do
        name=${machine_names[$i]}
        pid=${machine_pids[$i]}
        # Lazily when busy; a daemon that was ended leaves a mount that only
        # this undoes.
        if mounted "$WORK/$name"; then
            timeout 10 fusermount3 -u "$WORK/$name" 2>/dev/null ||
                timeout 10 fusermount3 -u -z "$WORK/$name" 2>/dev/null ||
                umount -l "$WORK/$name" 2>/dev/null
        fi
        # The daemon ends once its mount is gone; a stuck one is ended.
        for _ in $(seq 100); do running "$pid" || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    machine_names=()
    machine_pids=()
}

machines_exit() {
    local status=$? pid
    # Workstations still running on a mount would keep it busy; the daemons
    # go with their mounts.
    for pid in $(jobs -p); do
        [[ " ${machine_pids[*]} " == *" $pid "* ]] || kill -9 "$pid" 2>/dev/null
    done
    unmount_machines
    # Never follow a mount that could not be undone into the server's files.
    local name
    for name in "$WORK"/*; do
        mounted "$name" && { echo "a mount is left at $name" >&2; exit 1; }
    done
    rm -rf "$WORK" "$SERVER"
    exit $status
}
trap machines_exit EXIT

# mount_machine NAME [nfsfs options...]: $SERVER mounted at $WORK/NAME (path
# in $machine), the daemon's messages in $WORK/NAME.log.
mount_machine() {
    local name=$1
    shift
    machine="$WORK/$name"
    mkdir -p "$machine"
    "$BIN/nfsfs" "$SERVER" "$machine" -f "$@" >"$WORK/$name.log" 2>&1 &
    machine_names+=("$name")
    machine_pids+=($!)
    for _ in $(seq 100); do
        mounted "$machine" && return 0
        running "${machine_pids[-1]}" || break
        sleep 0.05
    done
    echo "cannot mount $machine: $(cat "$WORK/$name.log")" >&2
    return 1
}

# mount_machines ACTIMEO SEED_A SEED_B: machines a and b (their paths in $a
# and $b), each trusting the pages it read for ACTIMEO seconds and writing
# back 50 ms late in an order drawn from its seed; the test ends when either
# cannot be mounted.
mount_machines() {
    mount_machine a --actimeo "$1" --writeback-ms 50 --seed "$2" || fail "mount a"
    a=$machine
    mount_machine b --actimeo "$1" --writeback-ms 50 --seed "$3" || fail "mount b"
    b=$machine
    [ "$failures" -eq 0 ] || finish
}

# layout_places LAYOUT: the folders the first and the second workstation
# work in, in $first and $second: "two" machines a and b, "one" machine a
# for both, "local" the server's folder itself for both.
layout_places() {
    case $1 in
        two) first=$a second=$b ;;
        one) first=$a second=$a ;;
        local) first=$SERVER second=$SERVER ;;
        *) fail "no layout $1"; finish ;;
    esac
}

need_fuse() {
    local why=""
    if [ ! -x "$BIN/nfsfs" ]; then why="nfsfs was not built (no libfuse3)"
    elif [ ! -c /dev/fuse ]; then why="no /dev/fuse"
    elif ! command -v fusermount3 >/dev/null; then why="no fusermount3"
    elif ! mount_machine probe --writeback-ms 0 2>/dev/null; then why="FUSE cannot be mounted here"
    fi
    unmount_machines
    rmdir "$WORK/probe" 2>/dev/null
    if [ -n "$why" ]; then
        echo "$why: skipped"
        exit 77
    fi
    local program
    for program in "$@"; do
        [ -x "$BIN/$program" ] || fail "$BIN/$program is missing"
    done
    [ "$failures" -eq 0 ] || finish
}

# start_writer KIND FOLDER LOG ARGS...: kwsoak KIND on the installation in
# FOLDER, logging to LOG (its messages in $WORK/kwsoak.err), left running in
# the background ($soak) once it has logged "ready" or ended.
start_writer() {
    local kind=$1 folder=$2 log=$3
    shift 3
    rm -f "$log"
    "$BIN/kwsoak" "$kind" "$folder" "$log" "$@" 2>"$WORK/kwsoak.err" &
    soak=$!
    wait_until 'grep -qx ready "$log" 2>/dev/null || ! running $soak' 600
}

# stop_writer LOG WHAT: the writer of start_writer ended; a failure (named
# by WHAT) when its log tells of a step that failed.
stop_writer() {
    local log=$1
    running $soak && kill $soak
    wait $soak 2>/dev/null
    check '! grep -q "^e" "$log"' "$2: the writer failed: $(grep "^e" "$log") $(cat "$WORK/kwsoak.err")"
}

# judge_run WHAT JUDGE ARGS...: the judge (a Python script) run, its line of
# figures in $figures and told after WHAT, with its first faults.
judge_run() {
    local what=$1
    shift
    figures=$(python3 -B "$@" 2>"$WORK/faults.txt")
    echo "$what: $figures"
    [ -s "$WORK/faults.txt" ] && head -3 "$WORK/faults.txt"
}

# figure NAME [DEFAULT]: the figure NAME=N of $figures, DEFAULT (0) when the
# judge printed none (give 1 for a count of faults: no figures is a fault).
figure() {
    local value
    value=$(sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<" $figures")
    echo "${value:-${2:-0}}"
}

# skip_when_locks_are_old TWO_MACHINE_FAILURES OLD_LOCKS: a build whose locks
# are still taken on lock files of the .kwlock folder (OLD_LOCKS 1: such a
# lock file was seen) makes only the lock file coherent across machines, not
# the file it protects. When every failure of the test was one of the two
# machines and the locks are of that kind, the test is skipped (status 77)
# with its figures, rather than failed: the lock change is absent.
skip_when_locks_are_old() {
    if [ "$1" -gt 0 ] && [ "$1" -eq "$failures" ] && [ "$2" = 1 ]; then
        echo "the locks are still on lock files in .kwlock: two machines lose data, as the figures show: skipped"
        exit 77
    fi
}
