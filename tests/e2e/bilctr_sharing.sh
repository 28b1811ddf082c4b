# The billing-center program sharing its files with other workstations, with
# real processes on one installation: a second workstation holds a member's
# record lock and changes its address while the zeroing runs (shorter than the
# lock wait, and until the zeroing has ended); two builds started together; a
# listing started during a build; a build killed part-way.
source "$(dirname "$0")/lib.bash" "$@"

CLOCK="2026-12-22 09:05:00"
source "$(dirname "$0")/customer_file.bash"

# Every byte of the file as before, but the balances of the zeroed records
# (bytes 183-186, 203-238) and the first address line (57-81) of one record.
# Prints the first difference that is not allowed.
unexpected_changes() {
    local before=$1 after=$2 zeroed=$3 moved=$4
    paste -d'|' <(records "$before") <(records "$after") | awk -v zeroed=" $zeroed " -v moved="$moved" -F'|' '
        { n = split($1, b, " "); split($2, a, " ");
          for (p = 1; p <= n; p++) {
              if (a[p] == b[p]) continue
              if (index(zeroed, " " NR " ") && ((p >= 183 && p <= 186) || (p >= 203 && p <= 238))) continue
              if (NR == moved && p >= 57 && p <= 81) continue
              print "record " NR " byte " p ": " b[p] " -> " a[p]; exit
          } }'
}
# Row r of the first snapshot holding a text.
snap_with() { awk -v t="$2" '/^=== screen/{ if (hit) exit; n = 0; next } /^--- attributes/{ if (hit) exit; skip = 1; next } /^===/{skip=0} { n++; row[n] = $0; if (index($0, t)) hit = 1 }' "$1"; }

run_bilctr() {  # dir keys screen-file
    (cd "$1" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_KEYS="$1/$2" \
        KW_SCREEN="$1/$3" "$BIN/bilctr" </dev/null >/dev/null 2>"$1/$3.err")
}

# --- Zeroing while another workstation holds a member's lock ---------------
# 700: for 700 ms, shorter than the lock wait; ended: until the zeroing has ended.
for hold in 700 ended; do
    dir="$WORK/zero$hold"
    "$BIN/kwdemo" "$dir" >/dev/null || fail "kwdemo $dir"
    stand_in "$dir" CUSMNT
    cp "$dir/KWC1.DAT" "$WORK/before.dat"
    list=$(members "$dir/KWC1.DAT" | tr '\n' ' ')
    count=$(wc -w <<<"$list")
    held=$(awk '{print $1}' <<<"$list")
    check '[ "$count" -gt 10 ]' "the demo installation has $count charge class members"

    release="$WORK/release-$hold"
    if [ "$hold" = 700 ]; then holding=(700); else holding=(--until "$release"); fi
    "$BIN/holdcustomer" "$dir/KWC1.DAT" "$held" "1 NEW ADDRESS ST" "${holding[@]}" >"$WORK/hold.out" 2>&1 &
    peer=$!
    for _ in $(seq 100); do grep -q holding "$WORK/hold.out" && break; sleep 0.05; done
    # Zero (the billing-center file was never built: Esc for the open error),
    # the counts, Esc, and Esc on the menu.
    printf '%s\n' "3 + <ESC> <SNAP> <ESC> <ESC>" >"$dir/keys.txt"
    run_bilctr "$dir" keys.txt screen.txt
    rc=$?
    touch "$release"
    wait $peer
    check '[ $rc -eq 0 ]' "hold $hold: bilctr status $rc: $(cat "$dir/screen.txt.err")"
    check 'grep -q written "$WORK/hold.out"' "hold $hold: the second workstation did not write: $(cat "$WORK/hold.out")"
    check '[ "$(address "$dir/KWC1.DAT" "$held")" = "1 NEW ADDRESS ST         " ]' \
        "hold $hold: the address written meanwhile was lost: '$(address "$dir/KWC1.DAT" "$held")'"
    summary=$(grep -m1 "Charge Class Members Zeroed" "$dir/screen.txt")
    zero_bytes=$(printf '0%.0s' $(seq 80))
    if [ "$hold" = 700 ]; then
        # Shorter than the wait: every member zeroed, the held one after the wait.
        check 'grep -qF "* $count Charge Class Members Zeroed *" <<<"$summary"' "hold $hold: counts: $summary"
        for r in $list; do
            check '[ "$(balances "$dir/KWC1.DAT" "$r")" = "$zero_bytes" ]' "hold $hold: member $r not zeroed"
        done
        zeroed=$list
    else
        # Longer than the wait: the held member is left and reported, the others zeroed.
        check 'grep -qF "* $((count - 1)) Charge Class Members Zeroed, 1 Left (In Use) *" <<<"$summary"' \
            "hold $hold: counts: $summary"
        code=$(dd if="$dir/KWC1.DAT" bs=1 skip=$(( (held - 1) * RECORD + 1 )) count=10 2>/dev/null | tr -d ' ')
        check 'grep -qF "Left: $code" "$dir/screen.txt"' "hold $hold: the member left is not named ($code)"
        check '[ "$(balances "$dir/KWC1.DAT" "$held")" = "$(balances "$WORK/before.dat" "$held")" ]' \
            "hold $hold: the member left was changed"
        zeroed=""
        for r in $list; do
            [ "$r" = "$held" ] && continue
            zeroed="$zeroed $r"
            check '[ "$(balances "$dir/KWC1.DAT" "$r")" = "$zero_bytes" ]' "hold $hold: member $r not zeroed"
        done
    fi
    diff=$(unexpected_changes "$WORK/before.dat" "$dir/KWC1.DAT" "$zeroed" "$held")
    check '[ -z "$diff" ]' "hold $hold: a byte changed that the zeroing must keep: $diff"
done

# --- Two builds together, a listing during a build, a killed build --------
dir="$WORK/build"
"$BIN/kwdemo" "$dir" >/dev/null || fail "kwdemo $dir"
stand_in "$dir" CUSMNT
# A second billing center of class 5 beside the demo's own: the first build
# stops at its duplicate message and waits there for Esc, holding the lock.
bt=$(records "$dir/KWC1.DAT" | awk '$140 $141 == "4254" && $144 $145 == "2035" { print NR; exit }')
other=$(records "$dir/KWC1.DAT" | awk '$134 == "41" && $140 $141 != "4254" { print NR; exit }')
check '[ -n "$bt" ] && [ -n "$other" ]' "no billing center of class 5 ($bt) or account customer ($other) in the demo"
printf 'BT' | dd of="$dir/KWC1.DAT" bs=1 seek=$(( (other - 1) * RECORD + 139 )) conv=notrunc 2>/dev/null
printf ' 5' | dd of="$dir/KWC1.DAT" bs=1 seek=$(( (other - 1) * RECORD + 143 )) conv=notrunc 2>/dev/null

# A first build, then the files in use as they are.
printf '%s\n' "1 + <ESC> <ESC>" >"$dir/first.txt"
run_bilctr "$dir" first.txt first.snap || fail "first build: status $?"
for f in Kwc3.Idx Kwc3.Map Kwc3.Mas; do cp "$dir/$f" "$WORK/$f.first"; done

# Build A runs until its duplicate message and waits for keys on a pipe.
mkfifo "$WORK/keysA"
(cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_STATION=2 \
    KW_SCREEN="$dir/a.snap" "$BIN/bilctr" <"$WORK/keysA" >/dev/null 2>"$dir/a.err"; echo $? >"$WORK/a.rc") &
exec 3>"$WORK/keysA"
echo "1 + <SNAP>" >&3
for _ in $(seq 100); do grep -q "More than 1 Billing Center" "$dir/a.snap" 2>/dev/null && break; sleep 0.05; done
check 'grep -q "More than 1 Billing Center Customer assigned CLASS CODE= 5" "$dir/a.snap"' "build A did not reach its duplicate"

# A listing started now waits for build A to end (through build B's try
# below), then lists its file.
printf '%s\n' "2 <SNAP> <ENTER> <ESC>" >"$dir/c.txt"
(cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_KEYS="$dir/c.txt" \
    KW_SCREEN="$dir/c.snap" "$BIN/bilctr" </dev/null >/dev/null 2>"$dir/c.err"; echo $? >"$WORK/c.rc") &
lister=$!

# Build B meanwhile is refused; the files in use are untouched by it.
printf '%s\n' "1 + <SNAP> <ESC> <ESC>" >"$dir/b.txt"
(cd "$dir" && env KW_STATION=3 KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_KEYS="$dir/b.txt" \
    KW_SCREEN="$dir/b.snap" "$BIN/bilctr" </dev/null >/dev/null 2>"$dir/b.err")
rc=$?
check '[ $rc -eq 0 ]' "build B: status $rc"
check 'grep -q "Billing Center File Is Being Built At Another Workstation" "$dir/b.snap"' "build B was not refused"
check '! grep -q "More than 1" "$dir/b.snap"' "build B gave a duplicate message"
for f in Kwc3.Idx Kwc3.Map Kwc3.Mas; do
    check 'cmp -s "$dir/$f" "$WORK/$f.first"' "$f changed while build A was running"
done

check '[ ! -s "$WORK/c.rc" ]' "the listing did not wait for the build"
echo "<ESC> <ESC>" >&3   # build A goes on from its duplicate, ends; Esc leaves the menu
exec 3>&-
wait $lister
for _ in $(seq 100); do [ -s "$WORK/a.rc" ] && break; sleep 0.05; done
check '[ "$(cat "$WORK/a.rc")" = 0 ]' "build A: status $(cat "$WORK/a.rc"): $(cat "$dir/a.err")"
check '[ "$(cat "$WORK/c.rc")" = 0 ]' "listing: status $(cat "$WORK/c.rc"): $(cat "$dir/c.err")"
check '[ "$(grep -c "More than 1" "$dir/a.snap")" = 1 ]' "build A: a duplicate message that is not one"
check 'grep -q " Class    Acct Code      Name Code " "$dir/c.snap"' "the listing did not list"
# Kwc3.Mas record n holds the key of record n, for every key of the index.
"$BIN/kwidx" dump "$dir/Kwc3.Idx" >"$WORK/dump.txt" || fail "kwidx dump: $(cat "$WORK/dump.txt")"
keys=0
while IFS= read -r line; do
    rec=$(cut -f3 <<<"$line")
    key=$(cut -f2 <<<"$line")
    stored=$(dd if="$dir/Kwc3.Mas" bs=32 skip=$((rec - 1)) count=1 2>/dev/null | head -c 22)
    check '[ "$stored" = "$key" ]' "Kwc3.Mas record $rec holds '$stored', its key is '$key'"
    keys=$((keys + 1))
done <"$WORK/dump.txt"
check '[ $keys -gt 3 ]' "the built index holds $keys keys"
check '"$BIN/kwidx" check "$dir/Kwc3.Idx" >/dev/null' "the built index is not sound"
for f in Kwc3.Idx Kwc3.Map Kwc3.Mas; do cp "$dir/$f" "$WORK/$f.built"; done

# A build killed part-way leaves the files in use as they were.
mkfifo "$WORK/keysD"
(cd "$dir" && exec env KW_STATION=2 KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
    KW_SCREEN="$dir/d.snap" "$BIN/bilctr" <"$WORK/keysD" >/dev/null 2>&1) &
killed=$!
exec 4>"$WORK/keysD"
echo "1 + <SNAP>" >&4
for _ in $(seq 100); do grep -q "More than 1 Billing Center" "$dir/d.snap" 2>/dev/null && break; sleep 0.05; done
check 'grep -q "More than 1 Billing Center" "$dir/d.snap"' "the build to kill did not get under way"
check '[ -n "$(ls "$dir" | grep -i kwc3new)" ]' "the build to kill has no files of its own"
kill -9 $killed
wait $killed 2>/dev/null
exec 4>&-
for f in Kwc3.Idx Kwc3.Map Kwc3.Mas; do
    check 'cmp -s "$dir/$f" "$WORK/$f.built"' "$f changed by the killed build"
done
# The next build clears what the killed one left.
run_bilctr "$dir" first.txt e.snap || fail "build after the kill: status $?"
check '[ -z "$(ls "$dir" | grep -i kwc3new)" ]' "the killed build's files are left: $(ls "$dir" | grep -i kwc3)"
check '"$BIN/kwidx" check "$dir/Kwc3.Idx" >/dev/null' "the index after the kill is not sound"

finish
