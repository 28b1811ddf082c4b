# Helpers of the customer report end-to-end tests: sourced after lib.bash.
#
# Each run starts the report program headless in a fixture installation, with
# the fixed clock, a key script, the screen snapshots in screen.txt and the
# printer output in printer.prn of the installation directory.
# KW_UPDATE_GOLDEN=1 writes the golden files anew instead of comparing (they
# must then be read and checked by hand before they are committed).
CLOCK="2026-12-22 09:05:00"
GOLDEN="$SRC/tests/e2e/golden"

# A fresh fixture installation with a stand-in MENU0.
fixture_install() {
    local dir="$WORK/$1"
    rm -rf "$dir"
    "$BIN/kwdemo" "$dir" --fixture >/dev/null || fail "kwdemo $dir --fixture"
    stand_in "$dir" MENU0
    echo "$dir"
}

# run_cusrep DIR KEYS [VAR=value...]: runs cusrep with the key script KEYS
# (text); sets rc. The printer file and the snapshots are emptied first.
run_cusrep() {
    local dir=$1 keys=$2; shift 2
    printf '%s\n' "$keys" >"$dir/keys.txt"
    rm -f "$dir/printer.prn" "$dir/screen.txt" "$dir/ran-MENU0"
    (cd "$dir" && env -u KW_STATION -u KW_DISPLAY KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_KEYS="$dir/keys.txt" \
        KW_SCREEN="$dir/screen.txt" KW_PRINTER="$dir/printer.prn" "$@" \
        "$BIN/cusrep" </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
}

# The run ended normally: status 0 and the hand-over to MENU0.
check_handed_over() {
    local ran=no
    [ -f "$1/ran-MENU0" ] && ran=yes
    check '[ $rc -eq 0 ] && [ $ran = yes ]' "$2: status $rc, MENU0 ran: $ran; $(tail -n 3 "$1/err.txt" 2>/dev/null)"
}

# golden NAME FILE: FILE equals the golden file NAME.
golden() {
    local name=$1 file=$2
    if [ "${KW_UPDATE_GOLDEN:-}" = 1 ]; then
        mkdir -p "$GOLDEN"
        cp "$file" "$GOLDEN/$name"
        return 0
    fi
    if [ ! -f "$file" ]; then
        fail "$name: no output file $file"
    elif ! cmp -s "$GOLDEN/$name" "$file"; then
        fail "$name differs from its golden file:"
        diff <(cat -v "$GOLDEN/$name") <(cat -v "$file") | head -n 40 >&2
    fi
}

# snapshot N FILE: the Nth snapshot (from 1) of a snapshot file, rows and
# attributes.
snapshot() {
    awk -v n="$1" '/^=== screen/{k++} k==n' "$2"
}
# The number of snapshots in a file.
snapshot_count() { grep -c '^=== screen' "$1"; }
