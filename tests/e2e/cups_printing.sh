#!/usr/bin/env bash
# KW_PRINTER=cups:QUEUE against a real CUPS scheduler that this test starts
# on a socket of its own: a raw queue whose back end appends each job to a
# file. A report printed through the queue reaches that file byte for byte
# as the same report printed to a printer file, as one job per print run
# whose id is in the printer log; a queue that does not exist shows CUPS's
# own error text on the message line. Skipped (77) where a scheduler cannot
# be started: no cupsd or lpadmin, not root, or a build without libcups.
source "$(dirname "$0")/lib.bash" "$@"

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
for tool in "$cupsd" "$lpadmin"; do
    if [ ! -x "$tool" ]; then
        echo "$tool is not installed (cups-daemon, cups-client): no scheduler to print to"
        exit 77
    fi
done
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: a CUPS scheduler cannot be started with a back end of its own"
    exit 77
fi
if ! grep -q "^KW_HAVE_CUPS:INTERNAL=1" "$BIN/../CMakeCache.txt" 2>/dev/null; then
    echo "built without libcups"
    exit 77
fi

# The scheduler's folders, configuration and back end, all under $WORK.
cups="$WORK/scheduler"
mkdir -p "$cups/etc/ppd" "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/log" \
    "$cups/serverbin/backend" "$cups/out"
chmod 0755 "$WORK"
chmod 1777 "$cups/out"
for part in /usr/lib/cups/*; do
    [ "$(basename "$part")" = backend ] || ln -s "$part" "$cups/serverbin/"
done
cat >"$cups/serverbin/backend/kwfile" <<'SH'
#!/bin/sh
# A CUPS back end: the job's bytes appended to the file its device URI names.
if [ $# -eq 0 ]; then
    echo 'direct kwfile "Unknown" "kw test file"'
    exit 0
fi
target=${DEVICE_URI#kwfile:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >>"$target" || exit 1
SH
chmod 0700 "$cups/serverbin/backend/kwfile"
socket="$cups/cups.sock"
cat >"$cups/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$cups/etc/cups-files.conf" <<CONF
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/printcap
ServerBin $cups/serverbin
DataDir /usr/share/cups
CONF
"$cupsd" -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
trap 'kill $cupsd_pid 2>/dev/null; wait $cupsd_pid 2>/dev/null; rm -rf "$WORK"' EXIT
export CUPS_SERVER=$socket
if ! wait_until '[ -S "$socket" ] && lpstat -r >/dev/null 2>&1' 200; then
    echo "the CUPS scheduler did not start: $(tail -n 5 "$cups/log/error_log" "$cups/log/cupsd.out" 2>/dev/null)"
    exit 77
fi
printed="$cups/out/counter.out"
added=$("$lpadmin" -p counter -E -v "kwfile:$printed" 2>&1)
check '[ $? -eq 0 ]' "lpadmin: $added"

# completed N: waits until the scheduler has completed N jobs.
completed() {
    wait_until '[ "$(lpstat -W completed -o counter 2>/dev/null | wc -l)" -ge '"$1"' ] &&
        [ -z "$(lpstat -o counter 2>/dev/null)" ]' 300
}

# A multi-page report (format 5, every ticket listed), first to a printer
# file, then through the queue, then once more through it: two jobs, each
# the printer file's bytes.
keys="3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
-
<ESC>"
fixture_install shop
run_program cusrep "$dir" "$keys"
handed_over "$dir" "report to a file"
reference="$WORK/report.prn"
cp "$dir/printer.prn" "$reference"
check '[ -s "$reference" ]' "the report printed nothing to the file"
log="$WORK/printer.log"
for run in 1 2; do
    run_program cusrep "$dir" "$keys" KW_PRINTER=cups:counter KW_PRINTER_LOG="$log"
    handed_over "$dir" "report through CUPS, run $run"
    check 'completed '"$run" "CUPS did not complete job $run: $(lpstat -W all -o 2>&1)"
done
size=$(stat -c %s "$reference")
check '[ "$(stat -c %s "$printed" 2>/dev/null)" = $((2 * size)) ]' \
    "the queue's file holds $(stat -c %s "$printed" 2>/dev/null) bytes, two runs are $((2 * size))"
check 'cmp -s <(head -c "$size" "$printed") "$reference"' "the first job differs from the printer file"
check 'cmp -s <(tail -c "$size" "$printed") "$reference"' "the second job differs from the printer file"
jobs=$(grep -c '^cups: job [0-9]* on counter$' "$log" 2>/dev/null)
check '[ "$jobs" = 2 ]' "printer log: $(cat "$log" 2>/dev/null)"
ids=$(sed -n 's/^cups: job \([0-9]*\) on counter$/\1/p' "$log" | tr '\n' ' ')
listed=$(lpstat -W completed -o counter | awk '{print $1}' | sed 's/^counter-//' | sort -n | tr '\n' ' ')
check '[ "$ids" = "$listed" ]' "the logged job ids ($ids) are not the scheduler's ($listed)"

# The default destination: "cups:" alone.
check '"$lpadmin" -d counter 2>/dev/null' "lpadmin -d counter failed"
run_program cusrep "$dir" "$keys" KW_PRINTER=cups: KW_PRINTER_LOG="$log"
handed_over "$dir" "report to the default destination"
check 'completed 3' "CUPS did not complete the job to the default destination"
check '[ "$(stat -c %s "$printed" 2>/dev/null)" = $((3 * size)) ]' "the default destination's job is missing"

# A queue that does not exist: CUPS's own words on the message line, as for
# any printer failure; the run ends, Esc brings the menu back, and Esc there
# ends the program as usual.
failing="3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
-
<SNAP>
<ESC>
<ESC>"
run_program cusrep "$dir" "$failing" KW_PRINTER=cups:nosuchqueue KW_PRINTER_LOG="$log"
handed_over "$dir" "cusrep after the CUPS failure"
said=$(awk '/^=== screen/{n=0; next} {n++} n==25' "$dir/screen.txt")
check '[[ $said == *"The printer or class does not exist."* ]]' \
    "no CUPS error on the screen for a missing queue: $(grep -a -m 3 -i "printer\|cups" "$dir/screen.txt")"
check '[ "$(stat -c %s "$printed" 2>/dev/null)" = $((3 * size)) ]' "a job reached the file from a missing queue"
finish
