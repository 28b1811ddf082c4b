# The NFS-like file system of the several-machines tests, on its own: two
# machines that write back only when they must (A with a 2 s attribute
# timeout), a third that writes back late at random moments; the cases are in
# nfsfs_cases.py (stale without a lock, fresh after a lock on the same file,
# stale after a lock on another file, fresh at open and after the attribute
# timeout, locks that conflict across machines, write-back at close, lock,
# unlock and fsync of only the bytes written, shared maps refused).
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/nfs_lib.bash"
need_fuse

mount_machine a --writeback-ms 0 --actimeo 2 || fail "mount a"
a=$machine
mount_machine b --writeback-ms 0 --actimeo 30 || fail "mount b"
b=$machine
mount_machine c --writeback-ms 50 --actimeo 30 || fail "mount c"
c=$machine
[ "$failures" -eq 0 ] || finish

timeout 100 python3 "$SRC/tests/e2e/nfsfs_cases.py" "$SERVER" "$a" "$b" "$c" 2 >"$WORK/cases.out" 2>&1
rc=$?
cat "$WORK/cases.out"
check '[ $rc -eq 0 ]' "the cases ended with status $rc"
check '[ "$(grep -c "^case:" "$WORK/cases.out")" -eq 10 ]' "not every case ran"
unmount_machines
check '! grep -q "^/dev/fuse\|nfsfs" <(grep "$WORK" /proc/self/mounts)' "a mount is left"
finish
