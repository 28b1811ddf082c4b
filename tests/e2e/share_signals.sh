# Runs ended by INT, TERM and HUP (Ctrl-C, kill, a closed SSH session) and a
# second program on a station number in use, with the programs the users run.
# A run stopped part-way leaves no work file, a sound index and an unchanged
# data file, and ends with 128 + the signal number; the terminal is restored.
source "$(dirname "$0")/lib.bash" "$@"

KEYS_REPORT='3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
-
<ESC>'
KEYS_STATEMENTS='1 <TAB> 1 - <ESC>'
# A printer that takes nothing until the file "release" appears in the
# installation (at most 30 seconds): the run stops in a printer write with its
# work file on the disk, and it ends once the printer has ended.
cat >"$WORK/held_printer.sh" <<'SH'
for i in $(seq 600); do [ -e release ] && break; sleep 0.05; done
exec cat > slow.prn
SH
HELD_PRINTER="|sh $WORK/held_printer.sh"
# A form feed on its line, then the normal pitch of station 1's printer type (PCL).
END_OF_FORM=$(printf '\f\r\n\033(8U\033(s0p10h12v0s0b3T')
# A printer that takes nothing and does not end by itself (a stuck spooler).
cat >"$WORK/stuck_printer.sh" <<'SH'
echo $$ > printer.pid
exec sleep 60
SH
STUCK_PRINTER="|sh $WORK/stuck_printer.sh"

# waits for a file to appear (up to 10 seconds)
wait_exists() { wait_until "[[ -e '$1' ]]"; }

# The installation after the run: the indexes sound, the data files as before.
check_installation() {
    local dir=$1 what=$2 f
    for f in KWC1 KWR1 KWA1; do
        "$BIN/kwidx" check "$dir/$f.IDX" >"$WORK/check.txt" 2>&1 ||
            fail "$what: $f.IDX not sound: $(cat "$WORK/check.txt")"
        cmp -s "$dir/$f.DAT" "$WORK/orig/$f.DAT" || fail "$what: $f.DAT changed"
    done
}

# stop_run PROGRAM KEYS WORKFILE SIGNAL: the run stopped by the signal while it prints.
stop_run() {
    local program=$1 keys=$2 workFile=$3 signal=$4 dir pid rc
    new_install "$program-$signal"
    rm -rf "$WORK/orig" && mkdir "$WORK/orig" && cp "$dir"/*.DAT "$WORK/orig/"
    printf '%s\n' "$keys" >"$dir/keys.txt"
    (cd "$dir" && exec env -u KW_STATION KW_DISPLAY=headless KW_KEYS=keys.txt KW_SCREEN=screen.txt \
        KW_PRINTER="$HELD_PRINTER" "$BIN/$program" </dev/null >out.txt 2>err.txt) &
    pid=$!
    if ! wait_exists "$dir/$workFile"; then
        fail "$program: no work file $workFile to stop with"
        kill -KILL "$pid" 2>/dev/null
        touch "$dir/release"
        return
    fi
    wait_asleep_in "$pid" '*poll*' || fail "$program $signal: the run never waited in a printer write"
    # The signal is pending before the printer takes a byte.
    kill -"$signal" "$pid"
    touch "$dir/release"
    wait "$pid"
    rc=$?
    local want=$((128 + $(kill -l "$signal")))
    check '[ $rc -eq $want ]' "$program $signal: status $rc, wanted $want; $(cat "$dir/err.txt")"
    check '[ ! -e "$dir/$workFile" ]' "$program $signal: $workFile left behind"
    check '[ ! -e "$dir/ran-MENU0" ] && [ ! -e "$dir/ran-ARMENU" ]' "$program $signal: exit program started"
    check '[ -s "$dir/screen.txt" ]' "$program $signal: no last snapshot"
    # What was printed ends cleanly: the form it stopped in fed out, then
    # the normal pitch of the station's printer (PCL); the screen says so.
    check 'tail -c ${#END_OF_FORM} "$dir/slow.prn" | cmp -s - <(printf %s "$END_OF_FORM")' \
        "$program $signal: the printout ends in $(tail -c 40 "$dir/slow.prn" | od -An -c | tr -s ' ')"
    check 'last_snapshot_row "$dir/screen.txt" 23 | grep -qF "The last form on the printer is incomplete"' \
        "$program $signal: the info line is '$(last_snapshot_row "$dir/screen.txt" 23)'"
    check 'grep -qF "The last form on the printer is incomplete" "$dir/err.txt"' \
        "$program $signal: standard error holds $(cat "$dir/err.txt")"
    check_installation "$dir" "$program $signal"
}

for signal in TERM HUP INT; do
    stop_run cusrep "$KEYS_REPORT" TSC1.1 "$signal"
    stop_run stmprt "$KEYS_STATEMENTS" TSAC1.1 "$signal"
done

# has_ended PID: the process is gone or a zombie not yet waited for.
has_ended() {
    local state
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)
    [[ -z $state || $state == Z ]]
}

# A printer that never takes a byte: the stop is not held up by it. The run
# ends within seconds, without its work file, and the printer command is
# ended (a stopped run gives it two seconds).
new_install stuck
printf '%s\n' "$KEYS_REPORT" >"$dir/keys.txt"
(cd "$dir" && exec env -u KW_STATION KW_DISPLAY=headless KW_KEYS=keys.txt \
    KW_PRINTER="$STUCK_PRINTER" "$BIN/cusrep" </dev/null >out.txt 2>err.txt) &
pid=$!
if wait_exists "$dir/TSC1.1" && wait_exists "$dir/printer.pid"; then
    wait_asleep_in "$pid" '*poll*' || fail "stuck printer: the run never waited for the printer"
    kill -TERM "$pid"
    wait_until 'has_ended "$pid"' 100 || fail "stuck printer: the run did not end on TERM"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    rc=$?
    check '[ $rc -eq 143 ]' "stuck printer: status $rc; $(cat "$dir/err.txt")"
    check '[ ! -e "$dir/TSC1.1" ]' "stuck printer: TSC1.1 left behind"
    check 'has_ended "$(cat "$dir/printer.pid")"' "stuck printer: the printer command still runs"
else
    fail "stuck printer: no report started"
    kill -KILL "$pid" 2>/dev/null
fi

# A second program on a station number in use is refused; on its own number
# it runs. The first, waiting for a key on its standard input, then ends on TERM.
new_install station
stand_in "$dir" MENU0
stand_in "$dir" ARMENU
mkfifo "$WORK/keys.fifo"
(cd "$dir" && exec env -u KW_STATION KW_DISPLAY=headless "$BIN/cusrep" <"$WORK/keys.fifo" \
    >first.out 2>first.err) &
first=$!
exec 7>"$WORK/keys.fifo"  # held open: the first program waits for its keys
wait_asleep_in "$first" '*pipe_read' || fail "the first program never waited for its keys"
printf '<ESC>\n' >"$dir/esc.txt"
(cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_KEYS=esc.txt KW_SCREEN=second.txt \
    "$BIN/stmprt" </dev/null >second.out 2>second.err)
rc=$?
check '[ $rc -eq 1 ]' "second program on station 1: status $rc"
check 'grep -q "Station 1 is in use by another program" "$dir/second.err"' \
    "second program: message $(cat "$dir/second.err")"
check 'grep -q "KW_STATION" "$dir/second.err"' "second program: how to set KW_STATION"
check 'grep -q "Station 1 is in use" "$dir/second.txt"' "second program: message not on the screen"
check '[ ! -e "$dir/ran-ARMENU" ]' "refused program handed over"
(cd "$dir" && env KW_STATION=2 KW_DISPLAY=headless KW_KEYS=esc.txt "$BIN/stmprt" </dev/null \
    >third.out 2>third.err)
rc=$?
check '[ $rc -eq 0 ] && [ -e "$dir/ran-ARMENU" ]' "program on station 2: status $rc $(cat "$dir/third.err")"
kill -TERM "$first"
wait "$first"
rc=$?
exec 7>&-
check '[ $rc -eq 143 ]' "first program ended by TERM at a key wait: status $rc"
check '[ ! -e "$dir/ran-MENU0" ]' "first program handed over after TERM"

# In a real terminal: Ctrl-C's signal during a report restores the terminal.
tmux_or_skip
new_install terminal
tmux_start term "stty -g > '$WORK/stty.before'; cd '$dir' && sh -c 'echo \$\$ > pid; exec env -u KW_STATION -u KW_DISPLAY KW_PRINTER=\"$HELD_PRINTER\" \"$BIN/cusrep\"'; echo \$? > '$WORK/rc.term'; stty -g > '$WORK/stty.after'"
wait_for "CUSTOMER SELECTION"
keys 3 5 Tab Tab; wait_for "TICKET INCLUDE SELECTS"
keys Y Y Y N Tab; wait_for "LIST DROP-IN TICKET SELECTS"
keys N 000000 Tab; wait_for "Ready Printer With Paper...Press <->"
keys -
if wait_exists "$dir/TSC1.1"; then
    pid=$(cat "$dir/pid")
    wait_asleep_in "$pid" '*poll*' || fail "terminal run: never waited in a printer write"
    kill -INT "$pid"
    touch "$dir/release"
    wait_file "$WORK/rc.term" || fail "terminal run did not end on INT"
    check '[ "$(cat "$WORK/rc.term")" = 130 ]' "terminal run: status $(cat "$WORK/rc.term")"
    check '[ ! -e "$dir/TSC1.1" ]' "terminal run: TSC1.1 left behind"
    for i in $(seq 1 50); do [[ -s $WORK/stty.after ]] && break; sleep 0.1; done
    check 'cmp -s "$WORK/stty.before" "$WORK/stty.after"' "terminal modes not restored"
else
    fail "terminal run: no report started"
    pane
fi
finish
