# Helpers of the statement program end-to-end tests: sourced after lib.bash.
#
# Each run starts the statement program headless in a fixture installation,
# with the fixed clock, a key script, the screen snapshots in screen.txt and
# the printer output in printer.prn of the installation directory.
CLOCK="2026-12-22 09:05:00"

# A fresh fixture installation with a stand-in ARMENU.
install() {
    local dir="$WORK/$1"
    rm -rf "$dir"
    "$BIN/kwdemo" "$dir" --fixture >/dev/null || fail "kwdemo $dir --fixture"
    stand_in "$dir" ARMENU
    echo "$dir"
}

# run_stmprt DIR KEYS: the program with the key script KEYS; sets rc.
run_stmprt() {
    local dir=$1 keys=$2
    printf '%s\n' "$keys" >"$dir/keys.txt"
    rm -f "$dir/printer.prn" "$dir/screen.txt" "$dir/ran-ARMENU"
    (cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_KEYS="$dir/keys.txt" \
        KW_SCREEN="$dir/screen.txt" KW_PRINTER="$dir/printer.prn" \
        "$BIN/stmprt" </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
}

# The run ended normally: status 0 and the hand-over to ARMENU.
handed_over() {
    local ran=no
    [ -f "$1/ran-ARMENU" ] && ran=yes
    check '[ $rc -eq 0 ] && [ $ran = yes ]' "$2: status $rc, ARMENU ran: $ran; $(tail -n 3 "$1/err.txt" 2>/dev/null)"
}

# Row r (1-25) of the nth snapshot (from 1), its characters only.
snap_row() {
    awk -v n="$1" -v r="$2" '/^=== screen/{k++; i=0; inside=(k==n); next} /^--- attributes/{inside=0} inside{i++; if (i==r) print}' "$3"
}
# The number of snapshots in a file.
snap_count() { grep -c '^=== screen' "$1"; }
