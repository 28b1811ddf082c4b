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

# What the runs write of their own (snapshots, printer file, messages) goes
# into a folder every account can write, outside the installation.
OUT="$WORK/out"
mkdir -p "$OUT"
chmod 1777 "$OUT"
# run_user PROGRAM KEYS [VAR=value...]: the program headless as $user; sets rc.
run_user() {
    local program=$1 keys=$2
    shift 2
    printf '%s\n' "$keys" >"$OUT/keys.txt"
    rm -f "$OUT/screen.txt" "$OUT/printer.prn" "$OUT/err.txt" "$dir"/ran-*
    local -a as=()
    [ "$user" != "$(id -un)" ] && as=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups)
    (cd "$dir" && umask 022 && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
        KW_KEYS="$OUT/keys.txt" KW_SCREEN="$OUT/screen.txt" KW_PRINTER="$OUT/printer.prn" "$@" \
        "${as[@]}" "$BIN/$program" </dev/null >/dev/null 2>"$OUT/err.txt")
    rc=$?
}

# The folder loses its group write (and, run by its owner, its owner's).
if [ "$(id -u)" -eq 0 ]; then chmod 2755 "$dir"; else chmod 0555 "$dir"; fi
for run in "cusrep REPORT" "stmprt STATEMENTS"; do
    read -r program keys <<<"$run"
    run_user "$program" "${!keys}"
    check '[ $rc -eq 1 ] && grep -qF "The work folder $dir lacks write permission" "$OUT/err.txt"' \
        "$program, folder without write: status $rc; '$(cat "$OUT/err.txt")'"
    check 'grep -qF "The work folder $dir lacks write permission" "$OUT/screen.txt"' \
        "$program, folder without write: the message is not on the last screen"
    check '[ ! -s "$OUT/printer.prn" ] && ! grep -q "Error Sorting" "$OUT/screen.txt"' \
        "$program, folder without write: the run went on: $(grep -m1 "Error Sorting" "$OUT/screen.txt")"
done

# Given back, the programs run.
chmod 2775 "$dir"
run_user cusrep "$REPORT"
check '[ $rc -eq 0 ] && [ -s "$OUT/printer.prn" ]' "cusrep, folder writable: status $rc; $(cat "$OUT/err.txt")"

# A statement PDF folder this account cannot write: status 1 naming it,
# before the screen.
pdf="$WORK/pdf-read-only"
mkdir -p "$pdf"
chmod 0555 "$pdf"
run_user stmprt "$STATEMENTS" KW_STATEMENT_PDF="$pdf/%a.pdf"
check '[ $rc -eq 1 ] && grep -qF "the statement PDF folder $pdf lacks write permission" "$OUT/err.txt"' \
    "read-only PDF folder: status $rc; '$(cat "$OUT/err.txt")'"
check '[ ! -s "$OUT/printer.prn" ] && [ ! -s "$OUT/screen.txt" ]' "read-only PDF folder: the run started"
finish
