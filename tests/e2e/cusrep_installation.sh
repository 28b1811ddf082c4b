# The installations kwdemo writes: deterministic from the seed, sound indexes
# whose keys match the records, and the fixed installation of the report tests.
source "$(dirname "$0")/lib.bash" "$@"

size_of() { stat -c %s "$1"; }
# Key texts of key number $2 of index $1.
keys_of() { "$BIN/kwidx" dump "$1" "$2" | cut -f 2; }

new_install a; a=$dir
KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$WORK/b" >/dev/null || fail "kwdemo b"
KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$WORK/c" --seed 2 >/dev/null || fail "kwdemo c --seed 2"
for f in KWC1.DAT KWC1.IDX KWC1.MAP KWR1.DAT KWR1.IDX KWR1.MAP KWP1.DAT Kw1.Mas Kw2.Mas KwB1.Mas KW3.MAS; do
    check 'cmp -s "$a/$f" "$WORK/b/$f"' "$f differs between two runs with the same seed"
done
check '! cmp -s "$a/KWC1.DAT" "$WORK/c/KWC1.DAT"' "seed 2 gave the same customers"
check '! cmp -s "$a/KWR1.DAT" "$WORK/c/KWR1.DAT"' "seed 2 gave the same tickets"

# 400 customers of 248 bytes, each under its code and its name key.
check '[ "$(size_of "$a/KWC1.DAT")" -eq $((400 * 248)) ]' "customer file size $(size_of "$a/KWC1.DAT")"
for idx in KWC1.IDX KWR1.IDX; do
    check '"$BIN/kwidx" check "$a/$idx" >/dev/null' "$idx is not sound: $("$BIN/kwidx" check "$a/$idx")"
done
check '[ "$(keys_of "$a/KWC1.IDX" 1 | wc -l)" -eq 400 ] && [ "$(keys_of "$a/KWC1.IDX" 2 | wc -l)" -eq 400 ]' \
    "customer index does not hold 400 keys of each number"
check '[ "$(keys_of "$a/KWC1.IDX" 1 | sort | uniq -d | wc -l)" -eq 0 ]' "two customers share a code"
tickets=$(($(size_of "$a/KWR1.DAT") / 256))
check '[ $((tickets * 256)) -eq "$(size_of "$a/KWR1.DAT")" ] && [ "$tickets" -gt 400 ]' "ticket file of $tickets records"
check '[ "$(keys_of "$a/KWR1.IDX" 2 | wc -l)" -eq "$tickets" ]' "ticket key 2 count differs from the ticket count"

# Every customer's stored code (bytes 2-11) is its key 1 (a telephone code
# trimmed); every ticket's kind and stored code begin its key 2.
python3 - "$a" "$BIN/kwidx" <<'PY' || fail "keys do not match the records"
import re, subprocess, sys
d, kwidx = sys.argv[1], sys.argv[2]
def dump(name, keyno):
    out = subprocess.run([kwidx, "dump", f"{d}/{name}", str(keyno)], capture_output=True, text=True).stdout
    return [line.split("\t") for line in out.splitlines()]
cust = open(f"{d}/KWC1.DAT", "rb").read()
for _, key, rec in dump("KWC1.IDX", 1):
    code = cust[(int(rec) - 1) * 248 + 1:(int(rec) - 1) * 248 + 11].decode()
    number = re.match(r" *[+-]?([0-9]*(\.[0-9]*)?)", code[:7]).group(1)
    want = code.strip() if number not in ("", ".") and float(number) > 0 else code
    assert key == want, (rec, key, code)
tick = open(f"{d}/KWR1.DAT", "rb").read()
for _, key, rec in dump("KWR1.IDX", 2):
    r = tick[(int(rec) - 1) * 256:int(rec) * 256]
    assert key[0] == str(r[0]) and key[1:11] == r[2:12].decode() and key[11:17] == r[12:18].decode(), (rec, key)
PY

# The department table: ten records of the table's record length, the second
# item of each a name.
check '[ "$(size_of "$a/KWP1.DAT")" -eq 1600 ]' "department table size $(size_of "$a/KWP1.DAT")"
check 'head -c 160 "$a/KWP1.DAT" | grep -q "^\"0\",\"DRY CLEANING\","' "department 1 is not DRY CLEANING"

# The largest installation: 32766 customers, tickets up to the index's limit.
big="$WORK/big"
check '"$BIN/kwdemo" "$big" --customers 32766 >/dev/null' "kwdemo --customers 32766 failed"
check '[ "$(size_of "$big/KWC1.DAT")" -eq $((32766 * 248)) ]' "32766 customers: size $(size_of "$big/KWC1.DAT")"
check '"$BIN/kwidx" check "$big/KWC1.IDX" >/dev/null && "$BIN/kwidx" check "$big/KWR1.IDX" >/dev/null' \
    "32766 customers: an index is not sound"
check '[ "$(size_of "$big/KWR1.DAT")" -le $((32766 * 256)) ]' "more tickets than an index can number"
check '! "$BIN/kwdemo" "$WORK/too-many" --customers 32767 2>/dev/null' "32767 customers accepted"
check '! "$BIN/kwdemo" 2>/dev/null' "no directory accepted"

# The fixed installation: 21 customers, the six-digit code beside the
# seven-digit code it begins, and the tickets of each under key 2.
fx="$WORK/fixture"
check '"$BIN/kwdemo" "$fx" --fixture >/dev/null' "kwdemo --fixture failed"
check '[ "$(size_of "$fx/KWC1.DAT")" -eq $((21 * 248)) ]' "fixture customers: $(size_of "$fx/KWC1.DAT")"
check 'keys_of "$fx/KWC1.IDX" 1 | grep -qx 555123 && keys_of "$fx/KWC1.IDX" 1 | grep -qx 5551234' \
    "fixture lacks the codes 555123 and 5551234"
check '[ "$(keys_of "$fx/KWR1.IDX" 2 | grep -c "^15551234   ")" -eq 2 ]' "5551234 lacks its two drop-ins"
check '! keys_of "$fx/KWR1.IDX" 2 | grep -q "^.555123    "' "555123 has tickets"
check 'keys_of "$fx/KWC1.IDX" 2 | grep -qx "MCDONAL   "' "fixture name key of MCDONALD"

finish
