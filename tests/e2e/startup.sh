# The start-up of the three programs, headless, with the fixed clock.
source "$(dirname "$0")/lib.bash" "$@"

run() {  # dir program clock [extra env...] ; sets rc (Esc leaves the first menu)
    local dir=$1 prog=$2 clock=$3; shift 3
    (cd "$dir" && env KW_DISPLAY=headless KW_CLOCK="$clock" KW_SCREEN="$dir/screen.txt" "$@" \
        "$BIN/$prog" <<<"<ESC>" >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
}

for pair in cusrep:MENU0 stmprt:ARMENU bilctr:CUSMNT; do
    prog=${pair%%:*}; exitprog=${pair##*:}

    new_install "$prog-date"
    run "$dir" "$prog" 1985-06-01
    check '[ $rc -eq 1 ]' "$prog 1985: status $rc"
    row10=$(last_snapshot_row "$dir/screen.txt" 10)
    check '[ "${row10:27:29}" = " Invalid System Date 06/01/85" ]' "$prog 1985 row 10: '$row10'"
    row18=$(last_snapshot_row "$dir/screen.txt" 18)
    check '[ "${row18:0:18}" = " Reenter The Date " ]' "$prog 1985 row 18: '$row18'"
    check 'grep -q "Invalid System Date 06/01/85" "$dir/err.txt"' "$prog 1985: message on stderr"

    new_install "$prog-ok"
    stand_in "$dir" "$exitprog"
    run "$dir" "$prog" 2026-12-22
    check '[ $rc -eq 0 ]' "$prog 2026: status $rc"
    check '[ -f "$dir/ran-$exitprog" ]' "$prog 2026: $exitprog did not run"

    new_install "$prog-nokw1"
    rm "$dir/Kw1.Mas"
    run "$dir" "$prog" 2026-12-22
    check '[ $rc -eq 1 ]' "$prog no Kw1.Mas: status $rc"
    row10=$(last_snapshot_row "$dir/screen.txt" 10)
    check '[ "${row10:9:22}" = "File Kw1.Mas Not Found" ]' "$prog no Kw1.Mas row 10: '$row10'"
    check 'grep -q "File Kw1.Mas Not Found" "$dir/err.txt"' "$prog no Kw1.Mas: message on stderr"

    new_install "$prog-station"
    stand_in "$dir" "$exitprog"
    { printf '4,0,0\r\n%57s' ''; tail -c +65 "$dir/Kw2.Mas"; } > "$dir/Kw2.new" && mv "$dir/Kw2.new" "$dir/Kw2.Mas"
    run "$dir" "$prog" 2026-12-22 KW_STATION=5
    check '[ $rc -eq 1 ]' "$prog station 5 > 4: status $rc"
    check 'grep -q "ERROR STATION # 5 > 4" "$dir/screen.txt"' "$prog station 5 > 4 not on screen"
    check '[ ! -f "$dir/ran-$exitprog" ]' "$prog station 5 > 4 still handed over"
    touch "$dir/Kw5.Mas"
    run "$dir" "$prog" 2026-12-22 KW_STATION=5
    check '[ $rc -eq 0 ] && [ -f "$dir/ran-$exitprog" ]' "$prog with Kw5.Mas: status $rc"
done

# Without an exit program anywhere the program simply ends.
new_install "no-exit-program"
run "$dir" cusrep 2026-12-22 PATH=/usr/bin:/bin
check '[ $rc -eq 0 ]' "cusrep without MENU0: status $rc"

# curshape sets the normal cursor and ends.
new_install "curshape"
run "$dir" curshape 2026-12-22
check '[ $rc -eq 0 ]' "curshape: status $rc"
check 'last_snapshot_header "$dir/screen.txt" | grep -q " visible "' "curshape: cursor not visible"

finish
