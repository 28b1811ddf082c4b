# Damage is never reported as success: a table of spoilt installations, each
# run through the program or tool that meets the damage, with the status and
# the message each must end with. Every row first runs on the sound
# installation, where it must end normally.
source "$(dirname "$0")/lib.bash" "$@"

escs="<ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC>"
report_keys="3 2 <TAB> <TAB>
Y <TAB>
- $escs"
statement_keys="1 <TAB> 1 - $escs"

# Swaps the first two entries of the first leaf of an index holding three or
# more: "entry 2 of node N is out of order", a tree whose walks still go on.
swap_entries() {
    python3 -S - "$1" "$2" <<'EOF'
import sys
idx, header = sys.argv[1], sys.argv[2]
key = open(header, 'rb').read(1)[0] - 1
size = key + 7
data = bytearray(open(idx, 'rb').read())
for n in range(len(data) // 1024):
    base = n * 1024
    count = data[base]
    entries = [data[base + 5 + i * size:base + 5 + (i + 1) * size] for i in range(count)]
    if count < 3 or any(e[key + 5] or e[key + 6] for e in entries):
        continue
    a, b = base + 5, base + 5 + size
    data[a:a + size], data[b:b + size] = bytes(data[b:b + size]), bytes(data[a:a + size])
    open(idx, 'wb').write(data)
    break
EOF
}
set_customer_length() { sed -i "1s/\"C\",\"C\",\"C\",248,/\"C\",\"C\",\"C\",$2,/" "$1/Kw1.Mas"; }

# spoil KIND: the damage of a row, done to $dir.
spoil() {
    case $1 in
    out-of-order) swap_entries "$dir/KWC1.IDX" "$dir/KWC1.MAP" ;;
    cut-customers) truncate -s $((300 * 248)) "$dir/KWC1.DAT" ;;
    length-10) set_customer_length "$dir" 10 ;;
    length-huge) set_customer_length "$dir" 99999999 ;;
    build-index-fails) mkdir "$dir/Kwc3New.Map" ;;
    random-key-table)  # 600 bytes from a fixed seed
        python3 -S -c 'import random, sys; random.seed(600); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(600)))' >"$dir/KW3.MAS" ;;
    drive-unknown) sed -i '1s/"C","C","C",248,/"?","?","?",248,/' "$dir/Kw1.Mas" ;;
    esac
}

# run WHAT: sets rc and what was said (standard error and output, the last screen).
run() {
    rm -f "$dir/screen.txt"
    case $1 in
    cusrep) run_program cusrep "$dir" "$report_keys" ;;
    stmprt) run_program stmprt "$dir" "$statement_keys" ;;
    bilctr) run_program bilctr "$dir" "1 + $escs" ;;
    *)
        (cd "$dir" && timeout 60 "$BIN"/$1 >"$dir/out.txt" 2>"$dir/err.txt")
        rc=$? ;;
    esac
    said="$(cat "$dir/err.txt" "$dir/out.txt" 2>/dev/null)"
    [ -f "$dir/screen.txt" ] && said="$said $(last_snapshot_row "$dir/screen.txt" 22) $(last_snapshot_row "$dir/screen.txt" 25) $(last_snapshot_row "$dir/screen.txt" 10)"
}

# damage | run | status | what is said
cases="out-of-order|kwexport customers|2|entry 2 of node 1 is out of order
cut-customers|cusrep|2|C:KWC1.DAT holds 300 records, C:KWC1.IDX names 400
cut-customers|stmprt|2|C:KWC1.DAT holds 300 records, C:KWC1.IDX names 400
cut-customers|kwexport customers|2|C:KWC1.DAT holds 300 records, C:KWC1.IDX names 400
length-10|cusrep|1|Kw1.Mas entry 1: record length 10, customers take 248-32767
length-10|stmprt|1|Kw1.Mas entry 1: record length 10, customers take 248-32767
length-10|kwexport customers|1|Kw1.Mas entry 1: record length 10, customers take 248-32767
length-10|kwidx rebuild KWC1.IDX|1|Kw1.Mas entry 1: record length 10, customers take 248-32767
length-10|kwcheck|1|has record length 10; customers take 248 to 32767
length-huge|kwexport customers|1|Kw1.Mas entry 1: record length 99999999, customers take 248-32767
length-huge|kwcheck|1|has record length 99999999; customers take 248 to 32767
build-index-fails|bilctr|2|Billing Center File NOT Built
random-key-table|kwcheck|1|Key Tables; 10 Are Used
random-key-table|cusrep|1|Key Tables; 10 Are Used
drive-unknown|kwidx rebuild KWC1.IDX|2|is not an index kwidx can rebuild"

n=0
while IFS='|' read -r damage what status message; do
    n=$((n + 1))
    new_install "sound-$n"
    for program in MENU0 ARMENU CUSMNT; do stand_in "$dir" "$program"; done
    run "$what"
    check '[ $rc -eq 0 ]' "$what on a sound installation: status $rc: $said"

    new_install "spoilt-$n"
    spoil "$damage"
    run "$what"
    check '[ $rc -eq $status ]' "$damage, $what: status $rc, not $status: $said"
    check '[[ "$said" == *"$message"* ]]' "$damage, $what: '$message' not said: $said"
    check '[[ "$said" != *"terminate called"* ]]' "$damage, $what: aborted: $said"
    check '[ ! -f "$dir/ran-MENU0" ] && [ ! -f "$dir/ran-ARMENU" ] && [ ! -f "$dir/ran-CUSMNT" ]' \
        "$damage, $what: handed over to the next program as if done"
done <<<"$cases"

finish
