#!/usr/bin/env bash
# A folder the account cannot make files in is named at start-up, before a
# run fails halfway:
# - an installation folder without group write (its lock folder usable): the
#   report and statement programs end with status 1, naming the folder and
#   the missing permission, where a report ended in "Error Sorting
#   Customers"; with group write they run;
# - a statement PDF folder the account cannot write: status 1 naming it.
# Needs accounts that permissions apply to (root makes them; skipped
# otherwise, status 77).
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/share_lib.bash"

if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null && exec sudo -n bash "$0" "$@"
fi
need_unprivileged
user=${SHOP_USER2:-$SHOP_USER1}

REPORT='3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
- <SNAP> <ESC>'
STATEMENTS='1 <TAB> 1 - <SNAP> <ESC>'

fixture shop
[ "$(id -u)" -eq 0 ] && chown -R "$SHOP_USER1:$SHOP_GROUP" "$dir"
chmod 2775 "$dir"
# The first run makes the lock folder, usable by the whole group.
run_as "$SHOP_USER1" cusrep "$dir" "<ESC>"
check '[ $rc -eq 0 ] && [ -d "$dir/.kwlock" ]' "first run: status $rc; $(cat "$dir/err.txt")"

# The folder loses its group write (and, run by its owner, its owner's).
if [ "$(id -u)" -eq 0 ]; then chmod 2755 "$dir"; else chmod 0555 "$dir"; fi
for run in "cusrep REPORT" "stmprt STATEMENTS"; do
    read -r program keys <<<"$run"
    run_as "$user" "$program" "$dir" "${!keys}"
    check '[ $rc -eq 1 ] && grep -qF "The work folder $dir lacks write permission" "$dir/err.txt"' \
        "$program, folder without write: status $rc; '$(cat "$dir/err.txt")'"
    check '[ ! -s "$dir/printer.prn" ]' "$program, folder without write: something was printed"
    check '! grep -qs "Error Sorting" "$dir/screen.txt"' "$program: the run went as far as the sort"
done

# Given back, the programs run.
chmod 2775 "$dir"
run_as "$user" cusrep "$dir" "$REPORT"
check '[ $rc -eq 0 ] && [ -s "$dir/printer.prn" ]' "cusrep, folder writable: status $rc; $(cat "$dir/err.txt")"

# A statement PDF folder this account cannot write.
pdf="$WORK/pdf-read-only"
mkdir -p "$pdf"
chmod 0555 "$pdf"
run_as "$user" stmprt "$dir" "$STATEMENTS"
check '[ $rc -eq 0 ]' "stmprt without PDFs: status $rc; $(cat "$dir/err.txt")"
printf '%s\n' "$STATEMENTS" >"$dir/keys.txt"
run_as_with() {  # like run_as, with KW_STATEMENT_PDF set
    local -a as=()
    [ "$user" != "$(id -un)" ] && as=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups)
    (cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" KW_KEYS="$dir/keys.txt" \
        KW_SCREEN="$WORK/pdf-screen.txt" KW_PRINTER="$WORK/pdf-printer.prn" KW_STATEMENT_PDF="$pdf/%a.pdf" \
        "${as[@]}" "$BIN/stmprt" </dev/null >/dev/null 2>"$WORK/pdf-err.txt")
    rc=$?
}
run_as_with
check '[ $rc -eq 1 ] && grep -qF "the statement PDF folder $pdf lacks write permission" "$WORK/pdf-err.txt"' \
    "read-only PDF folder: status $rc; '$(cat "$WORK/pdf-err.txt")'"
check '[ ! -s "$WORK/pdf-printer.prn" ] && [ ! -s "$WORK/pdf-screen.txt" ]' \
    "read-only PDF folder: the run started"
finish
