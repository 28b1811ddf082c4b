# A workstation waiting for a lock another workstation holds says so on the
# message line after a few seconds, and the line is cleared when it gets the
# lock: in a real terminal, with another process holding the customer index's
# lock the way the index kit does (an open-file-description lock).
source "$(dirname "$0")/lib.bash" "$@"
tmux_or_skip
command -v python3 >/dev/null || { echo "python3 is not installed; skipping"; exit 77; }

new_install lockwait
# Holds the index lock byte of KWC1.IDX (on the node file itself, beyond its
# data: 2^31 - 2^17 + 65536) until the file "release" appears.
cat >"$WORK/hold.py" <<'PY'
import fcntl, os, struct, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
lock = struct.pack("hh4xqqi4x", fcntl.F_WRLCK, os.SEEK_SET, 0x7FFE0000 + 65536, 1, 0)
fcntl.fcntl(fd, fcntl.F_OFD_SETLK, lock)
open(sys.argv[2], "w").write("held\n")
while not os.path.exists(sys.argv[3]):
    time.sleep(0.05)
PY
tmux_start wait "cd '$dir' && env -u KW_STATION -u KW_DISPLAY KW_PRINTER='$dir/printer.prn' '$BIN/cusrep'"
wait_for "CUSTOMER SELECTION"
index=$(ls "$dir" | grep -ix kwc1.idx)
python3 "$WORK/hold.py" "$dir/$index" "$WORK/held" "$WORK/release" &
holder=$!
wait_file "$WORK/held" || fail "the holder took no lock"
keys 3 2 Tab Tab; wait_for "TICKET INCLUDE SELECTS"
keys Y Tab; wait_for "Ready Printer With Paper...Press <->"
keys -
sleep 1.5
check '! pane | grep -q "Waiting for another workstation"' "the message came before a few seconds"
wait_for "Waiting for another workstation to finish..."
check '[ ! -s "$dir/printer.prn" ]' "printed while the lock was held"
touch "$WORK/release"
wait "$holder"
for i in $(seq 1 100); do [[ -s $dir/printer.prn ]] && break; sleep 0.1; done
check '[ -s "$dir/printer.prn" ]' "nothing printed after the lock came"
wait_for "CUSTOMER SELECTION"
check '! pane | grep -q "Waiting for another workstation"' "the message stayed after the lock came"
keys Escape
wait_end cusrep
finish
