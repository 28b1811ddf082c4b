# The judge of the statement runs made while a workstation adds and changes
# A/R charges (check_statements.py), on the local folder: after kwsoak items
# has filed, changed and added charges and stopped, a statement run lists
# every charge it left, with its own fields, and is judged sound; copies of
# that printout spoilt as stale or wrong records would spoil it are judged
# faulty (the cases are in statement_judge_cases.py).
source "$(dirname "$0")/lib.bash" "$@"

KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$WORK/shop" --customers 300 >/dev/null || fail "kwdemo"
stand_in "$WORK/shop" ARMENU
statement_run() {
    run_beside_writer stmprt "$WORK/shop" "1 <TAB> 1 - <ESC>" "$WORK/$1" 60
    check '[ $rc -eq 0 ]' "statement run $1: $(cat "$WORK/stmprt.err")"
}
statement_run before.prn
codes=($(python3 -B "$SRC/tests/e2e/check_statements.py" --codes "$WORK/before.prn" | awk 'NR <= 4'))
check '[ ${#codes[@]} -eq 4 ]' "only ${#codes[@]} account customers with a statement"
"$BIN/kwsoak" items "$WORK/shop" "$WORK/items.log" 24 40 "${codes[@]}" 2>"$WORK/kwsoak.err"
check '[ $? -eq 0 ]' "kwsoak items: $(cat "$WORK/kwsoak.err")"
check '[ "$(grep -c "^r " "$WORK/items.log")" -gt 0 ] && [ "$(grep -c "^a " "$WORK/items.log")" -gt 0 ]' \
    "the writer made no change or no add: $(cut -c1 "$WORK/items.log" | sort | uniq -c | tr '\n' ' ')"
statement_run after.prn
# Every charge left is listed: the pool and the adds, each change in the
# place of the charge it renewed.
left=$(grep -c "^[+a] " "$WORK/items.log")
figures=$(python3 -B "$SRC/tests/e2e/check_statements.py" "$WORK/items.log" "$WORK/after.prn")
check '[[ " $figures" == *" faults=0"* ]] && [[ " $figures" == *" ours=$left "* ]]' \
    "after the writer stopped, $left charges left: $figures"
mkdir -p "$WORK/cases"
(cd "$SRC/tests/e2e" && python3 -B statement_judge_cases.py "$WORK/items.log" "$WORK/after.prn" "$WORK/cases") >"$WORK/cases.out" 2>&1
rc=$?
cat "$WORK/cases.out"
check '[ $rc -eq 0 ]' "the judge's cases ended with status $rc"
check '[ "$(grep -c "^case:" "$WORK/cases.out")" -eq 6 ]' "not every case ran"
finish
