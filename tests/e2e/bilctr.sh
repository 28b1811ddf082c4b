# The billing-center program headless on the fixture: build the file, list it
# (the listing screen compared with its golden snapshot), zero the charge
# class members, and Esc hands over to a stand-in CUSMNT.
source "$(dirname "$0")/lib.bash" "$@"

CLOCK="2026-12-22 09:05:00"
GOLDEN="$SRC/tests/e2e/golden"

dir="$WORK/bilctr"
"$BIN/kwdemo" "$dir" --fixture >/dev/null || fail "kwdemo $dir --fixture"
stand_in "$dir" CUSMNT
customers_before=$(od -An -tx1 "$dir/KWC1.DAT" | md5sum)

printf '%s\n' "1 + 2 <SNAP> <ENTER> 3 + <ESC> <ESC>" >"$dir/keys.txt"
(cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_KEYS="$dir/keys.txt" \
    KW_SCREEN="$dir/screen.txt" "$BIN/bilctr" </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
rc=$?
check '[ $rc -eq 0 ] && [ -f "$dir/ran-CUSMNT" ]' "status $rc, CUSMNT ran: $(ls "$dir"/ran-* 2>/dev/null); $(cat "$dir/err.txt")"

# The listing: the first snapshot.
awk '/^=== screen/{k++} k==1' "$dir/screen.txt" >"$dir/list.snap"
if [ "${KW_UPDATE_GOLDEN:-}" = 1 ]; then
    cp "$dir/list.snap" "$GOLDEN/bilctr_list.snap"
elif ! cmp -s "$GOLDEN/bilctr_list.snap" "$dir/list.snap"; then
    fail "the listing differs from its golden snapshot:"
    diff "$GOLDEN/bilctr_list.snap" "$dir/list.snap" | head -n 40 >&2
fi

# The billing-center file: the one billing center of class 12, its key and a
# line end in a 32-byte record.
check '[ -f "$dir/Kwc3.Idx" ] && [ -f "$dir/Kwc3.Map" ]' "no billing-center index"
mas=$(od -An -c "$dir/Kwc3.Mas" | tr -s ' ' | tr -d '\n')
check '[ "$(stat -c %s "$dir/Kwc3.Mas")" -eq 32 ]' "Kwc3.Mas holds $(stat -c %s "$dir/Kwc3.Mas") bytes"
check '[ "$(tail -c +23 "$dir/Kwc3.Mas" | head -c 2 | od -An -tx1 | tr -d " \n")" = "0d0a" ]' "Kwc3.Mas line end: $mas"
check '[ "$(head -c 22 "$dir/Kwc3.Mas")" = "12HARBOR    HARBOR    " ]' "Kwc3.Mas key: $mas"

# The fixture's two members already have zero balances and the billing
# center is not one of them: the customer file is unchanged.
check '[ "$(od -An -tx1 "$dir/KWC1.DAT" | md5sum)" = "$customers_before" ]' "the zeroing changed the customer file"

# Esc on the menu: "Please Stand By..." on the key-help bar of the last screen.
check 'last_snapshot_row "$dir/screen.txt" 22 | grep -qF "Please Stand By..."' "no stand-by on Esc"

finish
