# The billing-center program headless on the fixture: build the file, list it
# (the listing screen compared with its golden snapshot), zero the charge
# class members, and Esc hands over to a stand-in CUSMNT.
source "$(dirname "$0")/lib.bash" "$@"

fixture_install bilctr
customers_before=$(od -An -tx1 "$dir/KWC1.DAT" | md5sum)

# Build, list (Enter ends the listing), zero (Esc after its counts), Esc.
run_program bilctr "$dir" "1 + 2 <SNAP> <ENTER> 3 + <ESC> <ESC>"
handed_over "$dir" "build, list and zero"

# The listing: the first snapshot, against its golden file and against the
# billing centers of the customer file.
snapshot 1 "$dir/screen.txt" >"$dir/list.snap"
golden bilctr_list.snap "$dir/list.snap"
printout_holds billing-centers "$dir/list.snap" "$dir/KWC1.DAT"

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

# A billing center whose code reads as a decimal number (0.12345): a
# telephone key, blank-padded to 10 in positions 3-12 of its key and record,
# the name code in 13-22, in the index (kwidx dump) and in Kwc3.Mas alike.
fixture_install bilctr-decimal
python3 - "$dir/KWC1.DAT" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.find(b"HARBOR    ")
assert at >= 0 and at % 248 == 1, at
data[at:at + 10] = b"0.12345   "
open(path, "wb").write(data)
PY
(cd "$dir" && "$BIN/kwidx" rebuild KWC1.IDX >/dev/null 2>&1) || fail "kwidx rebuild of the changed customer file"
run_program bilctr "$dir" "1 + <ESC>"
handed_over "$dir" "build with a decimal code"
want="120.12345   HARBOR    "
dump=$("$BIN/kwidx" dump "$dir/Kwc3.Idx" 2>&1)
check '[ "$(printf "%s\n" "$dump" | cut -f2)" = "$want" ]' "decimal code: Kwc3.Idx holds '$dump'"
check '[ "$(printf "%s\n" "$dump" | cut -f3)" = 1 ]' "decimal code: the key's record: '$dump'"
check '[ "$(head -c 22 "$dir/Kwc3.Mas")" = "$want" ]' "decimal code: Kwc3.Mas holds '$(head -c 32 "$dir/Kwc3.Mas" | od -An -c)'"

finish
