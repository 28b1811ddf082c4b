# A table of symbolic links planted, before the program runs, in the place of
# a file the programs make for themselves in the installation, each pointing
# at another account's file outside it: the file pointed at is byte for byte
# as it was, the program names the link, and it ends with its documented
# status. The same runs without the link end normally.
source "$(dirname "$0")/lib.bash" "$@"

OUTSIDE="$WORK/other-account"
mkdir -p "$OUTSIDE"

report_keys="3 2 <TAB> <TAB>
Y <TAB>
- <ESC> <ESC> <ESC> <ESC> <ESC> <ESC>"
escs="<ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC>"
statement_keys="1 <TAB> 1 - $escs"

# headless PROGRAM KEYS [VAR=value...]: as run_program, without its check
# that the installation is unchanged (a printer file or PDF may be written).
headless() {
    local program=$1 keys=$2
    shift 2
    printf '%s\n' "$keys" >"$dir/keys.txt"
    rm -f "$dir/screen.txt"
    (cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
        KW_KEYS="$dir/keys.txt" KW_SCREEN="$dir/screen.txt" KW_PRINTER="$dir/printer.prn" "$@" \
        timeout 60 "$BIN/$program" </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
}

# run_case KIND: runs what makes the file of that kind in $dir; sets rc and
# the text of its messages (standard error, lines of the screen snapshots
# that name a link) in said.
run_case() {
    case $1 in
    report-result | journal | earlier-index-lock)
        run_program cusrep "$dir" "$report_keys" ;;
    statement-list)
        run_program stmprt "$dir" "$statement_keys" ;;
    printer-file)
        # The snapshot is taken at the printer failure's wait; the run ends
        # there and the menu comes back.
        headless cusrep "${report_keys/- /- <SNAP> }" KW_PRINTER=LPT1.PRN ;;
    station-lock | earlier-station-lock)
        run_program cusrep "$dir" "<ESC>" ;;
    statement-pdf)
        # The snapshot is taken at the first key read: the wait of the one
        # message that stops the run's PDFs.
        headless stmprt "1 <TAB> 1 - <SNAP> $escs" KW_STATEMENT_PDF="../$(basename "$dir")-pdf/%a.pdf" ;;
    rebuild-node | rebuild-map)
        (cd "$dir" && "$BIN/kwidx" rebuild KWC1.IDX >"$dir/out.txt" 2>"$dir/err.txt")
        rc=$? ;;
    export-journal)
        (cd "$dir" && "$BIN/kwexport" customers >"$dir/out.txt" 2>"$dir/err.txt")
        rc=$? ;;
    export-part)
        (cd "$dir" && "$BIN/kwexport" customers --output "$dir/customers.csv" \
            >"$dir/out.txt" 2>"$dir/err.txt")
        rc=$? ;;
    billing-center-new)
        run_program bilctr "$dir" "1 + <ESC> <ESC>" ;;
    esac
    said="$(cat "$dir/err.txt" "$dir/out.txt" 2>/dev/null) $(grep -h 'is a link' "$dir/screen.txt" 2>/dev/null)"
}

# kind | file the link takes the place of | status with the link | what is said
# (status and message as documented: a work file, journal or lock of a run is a
# file error that ends it with 2; the station lock refuses the start-up (1);
# the printer file is a printer failure: the run ends, the menu comes back (0);
# a statement PDF stops the run's PDFs with one message, the run goes on; the
# billing-center build first removes what a stopped build left, so the link
# goes without anything written through it. The lock files of earlier
# versions are only looked at, never opened through a link: "(left)".)
cases="report-result|TSC1.1|2|TSC1.1 is a link: remove it
statement-list|TSAC1.1|2|TSAC1.1 is a link: remove it
journal|.kwlock/KWC1.IDX.JNL|2|KWC1.IDX.JNL is a link: remove it
export-journal|.kwlock/KWC1.IDX.JNL|2|KWC1.IDX.JNL is a link: remove it
earlier-index-lock|.kwlock/KWC1.IDX|0|(left)
earlier-station-lock|.kwlock/STATIONS|0|(left)
station-lock|.kwlock/STATIONS.LCK|1|STATIONS.LCK is a link: remove it
printer-file|LPT1.PRN|0|LPT1.PRN is a link: remove it
statement-pdf|../link-statement-pdf-pdf/HARBOR.pdf|0|Statement PDFs Stopped: HARBOR.pdf is a link: remove it
rebuild-node|~KWC1.IDX|2|~KWC1.IDX is a link: remove it
rebuild-map|~KWC1.MAP|2|~KWC1.MAP is a link: remove it
export-part|customers.csv.part|2|customers.csv.part is a link: remove it
billing-center-new|Kwc3New.Idx|0|"

while IFS='|' read -r kind file status message; do
    # Without the link: the run ends normally.
    fixture_install "plain-$kind"
    mkdir -p "$dir/.kwlock" "$dir-pdf"
    run_case "$kind"
    check '[ $rc -eq 0 ]' "$kind without a link: status $rc: $said"
    check '[[ "$said" != *"is a link"* ]]' "$kind without a link: $said"

    # With the link in place before the run.
    fixture_install "link-$kind"
    mkdir -p "$dir/.kwlock" "$dir-pdf"
    target="$OUTSIDE/$kind.notes"
    printf 'notes of another account: %s\n' "$kind" >"$target"
    chmod 666 "$target"
    before=$(md5sum <"$target")
    rm -f "$dir/$file"
    ln -s "$target" "$dir/$file"
    run_case "$kind"
    check '[ "$(md5sum <"$target")" = "$before" ]' "$kind: the file the link points at was written"
    check '[ $rc -eq $status ]' "$kind: status $rc, not $status: $said"
    if [ "$message" = "(left)" ]; then
        check '[[ "$said" != *"is a link"* ]]' "$kind: a link named that is only looked at: $said"
        check '[ -L "$dir/$file" ]' "$kind: the link was taken away"
    elif [ -n "$message" ]; then
        check '[[ "$said" == *"$message"* ]]' "$kind: the link is not named ('$message'): $said"
        check '[ -L "$dir/$file" ]' "$kind: the link was taken away"
    else
        check '[ ! -e "$dir/$file" ] || [ ! -L "$dir/$file" ]' "$kind: the link is still there"
    fi
done <<<"$cases"

finish
