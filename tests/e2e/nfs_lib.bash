# Helpers of the tests of workstations on several machines: sourced after
# lib.bash. A "machine" is one mount of nfsfs (build/bin/nfsfs) over one
# backing folder, the file server's export; each mount caches as one NFS
# client does. Where FUSE cannot be mounted the test is skipped (status 77).
#
#   need_fuse                      skips the test unless a mount can be made
#   mount_machine NAME [OPTS...]   mounts $SERVER at $WORK/NAME, sets $machine
#   unmount_machines               every mount undone (also at exit)
#
# Every mount is undone at exit, lazily when it is busy, and its daemon ended:
# a test never leaves a mount behind, whatever ends it.
SERVER="$WORK/server"
mkdir -p "$SERVER"
machine_names=()
machine_pids=()

unmount_machines() {
    local i name pid
    for i in "${!machine_names[@]}"; do
        name=${machine_names[$i]}
        pid=${machine_pids[$i]}
        if mountpoint -q "$WORK/$name" 2>/dev/null; then
            timeout 10 fusermount3 -u "$WORK/$name" 2>/dev/null ||
                timeout 10 fusermount3 -u -z "$WORK/$name" 2>/dev/null ||
                umount -l "$WORK/$name" 2>/dev/null
        fi
        # The daemon ends once its mount is gone; a stuck one is ended.
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    machine_names=()
    machine_pids=()
}

machines_exit() {
    local status=$?
    # Workstations still running on a mount would keep it busy.
    jobs -p | xargs -r kill -9 2>/dev/null
    unmount_machines
    # Never follow a mount that could not be undone into the server's files.
    local name
    for name in "$WORK"/*; do
        mountpoint -q "$name" 2>/dev/null && { echo "a mount is left at $name" >&2; exit 1; }
    done
    rm -rf "$WORK"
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
        mountpoint -q "$machine" && return 0
        kill -0 "${machine_pids[-1]}" 2>/dev/null || break
        sleep 0.05
    done
    echo "cannot mount $machine: $(cat "$WORK/$name.log")" >&2
    return 1
}

need_fuse() {
    local why=""
    if [ ! -x "$BIN/nfsfs" ]; then why="nfsfs was not built (no libfuse3)"
    elif [ ! -c /dev/fuse ]; then why="no /dev/fuse"
    elif ! command -v fusermount3 >/dev/null; then why="no fusermount3"
    elif ! command -v mountpoint >/dev/null; then why="no mountpoint"
    elif ! mount_machine probe --writeback-ms 0 2>/dev/null; then why="FUSE cannot be mounted here"
    fi
    unmount_machines
    rmdir "$WORK/probe" 2>/dev/null
    if [ -n "$why" ]; then
        echo "$why: skipped"
        exit 77
    fi
}
