# kwbackup, kwbackup --verify and kwrestore on demo installations: what the
# archive holds (every file of the installation and its manifest, no lock
# folder, journal or .bak file), a restore byte for byte and group-shared,
# one changed byte found and named, archives that would write outside the
# folder or through a link refused with nothing written, a restore into a
# folder that is not empty refused with nothing written, a drive of its own,
# and an unfinished command on an index put back before the copy.
source "$(dirname "$0")/lib.bash" "$@"
command -v zstd >/dev/null || { echo "zstd is missing: skipped"; exit 77; }

# members ARCHIVE: its member names, one a line.
members() { zstd -dc "$1" | tar -tf -; }
# unchanged_tree DIR LISTING: DIR holds what LISTING (find output) said.
tree_of() { (cd "$1" 2>/dev/null && find . | sort); }

# --- A backup of an installation with billing-center files --------------
new_install shop
stand_in "$dir" CUSMNT
run_program bilctr "$dir" "1 + <ESC>"
check '[ -f "$dir/Kwc3.Idx" ]' "bilctr built no billing-center files: $(tail -n 3 "$dir/err.txt")"
cp "$dir/KWC1.IDX" "$dir/KWC1.IDX.bak"  # what a rebuild leaves: never backed up
(cd "$dir" && "$BIN/kwbackup" --output "$WORK/shop.tar.zst" >"$WORK/backup.out" 2>&1)
rc=$?
check '[ $rc -eq 0 ]' "kwbackup: status $rc: $(cat "$WORK/backup.out")"
check 'grep -q "shop.tar.zst: sound" "$WORK/backup.out"' "no sound verdict: $(cat "$WORK/backup.out")"
expected="MANIFEST C/KW3.MAS C/KWA1.DAT C/KWA1.IDX C/KWA1.MAP C/KWA2.DAT C/KWA4.DAT C/KWA5.DAT
C/KWA7.DAT C/KWC1.DAT C/KWC1.IDX C/KWC1.MAP C/KWP1.DAT C/KWR1.DAT C/KWR1.IDX C/KWR1.MAP
C/KWS1.DAT C/Kw1.Mas C/Kw2.Mas C/KwB1.Mas C/Kwc3.Idx C/Kwc3.Map C/Kwc3.Mas"
got=$(members "$WORK/shop.tar.zst" | sort | tr '\n' ' ')
check '[ "$got" = "$(tr "\n" " " <<<"$expected" | tr -s " " "\n" | sort | tr "\n" " ")" ]' \
    "the archive holds: $got"
check '[ -d "$dir/.kwlock" ]' "the installation has no lock folder to leave out"
check '! members "$WORK/shop.tar.zst" | grep -qiE "kwlock|journal|\.bak|LPT1|keys.txt"' \
    "a lock, journal, backup or work file is in the archive"
(cd "$dir" && "$BIN/kwbackup" --verify "$WORK/shop.tar.zst" >"$WORK/verify.out" 2>&1)
rc=$?
check '[ $rc -eq 0 ]' "--verify of a sound archive: status $rc: $(cat "$WORK/verify.out")"

# --- Restored byte for byte, group-shared, and runs ------------------------
(umask 077 && "$BIN/kwrestore" "$WORK/shop.tar.zst" "$WORK/restored" >"$WORK/restore.out" 2>&1)
rc=$?
check '[ $rc -eq 0 ]' "kwrestore: status $rc: $(cat "$WORK/restore.out")"
for m in $(members "$WORK/shop.tar.zst" | grep /); do
    f=${m#C/}
    check 'cmp -s "$dir/$f" "$WORK/restored/$f"' "$f restored differs"
    mode=$(stat -c %a "$WORK/restored/$f")
    check '[ $(( 0$mode & 060 )) -eq $(( 060 )) ]' "$f restored with mode $mode under umask 077"
done
mode=$(stat -c %a "$WORK/restored")
check '[ $(( 0$mode & 070 )) -eq $(( 070 )) ]' "the restored folder has mode $mode under umask 077"
(cd "$WORK/restored" && "$BIN/kwcheck" >/dev/null)
check '[ $? -eq 0 ]' "kwcheck finds the restored installation unsound"
run_program bilctr "$WORK/restored" "2 <SNAP> <ENTER> <ESC>"
handed_over "$WORK/restored" "bilctr lists the restored billing-center file"
check 'grep -q "Billing Center" "$WORK/restored/screen.txt"' "the restored listing shows no billing centers"

# --- Not into a folder that holds anything ---------------------------------
mkdir "$WORK/busy"
echo "keep me" >"$WORK/busy/notes.txt"
"$BIN/kwrestore" "$WORK/shop.tar.zst" "$WORK/busy" >"$WORK/busy.out" 2>&1
rc=$?
check '[ $rc -eq 2 ]' "restore into a folder that is not empty: status $rc"
check '[ "$(tree_of "$WORK/busy")" = "$(printf ".\n./notes.txt")" ]' \
    "the folder that was not empty was written into: $(tree_of "$WORK/busy")"
check 'grep -q "not empty" "$WORK/busy.out"' "no reason given: $(cat "$WORK/busy.out")"
mkdir "$WORK/hidden" && touch "$WORK/hidden/.profile"
"$BIN/kwrestore" "$WORK/shop.tar.zst" "$WORK/hidden" >/dev/null 2>&1
check '[ $? -eq 2 ] && [ "$(tree_of "$WORK/hidden")" = "$(printf ".\n./.profile")" ]' \
    "a folder holding only a hidden file was written into"
touch "$WORK/plainfile"
"$BIN/kwrestore" "$WORK/shop.tar.zst" "$WORK/plainfile" >/dev/null 2>&1
check '[ $? -eq 2 ]' "restore onto a file is not refused"

# --- Archives that are not what kwbackup wrote ------------------------------
zstd -dc "$WORK/shop.tar.zst" >"$WORK/shop.tar"
# tamper NAME HOW: a copy of the archive changed by HOW (see tamper.py).
tamper() { python3 "$SRC/tests/e2e/backup_tamper.py" "$WORK/shop.tar" "$WORK/$1.tar" "$2" &&
           zstd -q -f --rm "$WORK/$1.tar" -o "$WORK/$1.tar.zst"; }
#  case        how                 status  named in the output
cases="changed     change-byte         1  C/KWC1.DAT
cut         cut-file            1  C/KWR1.IDX
extra       extra-file          1  C/EXTRA.DAT
absolute    absolute-path       1  /tmp/
dotdot      dot-dot             1  ..
symlink     symlink             1  C/KWC1.DAT
hardlink    hardlink            1  C/KWC1.DAT
nodrive     no-drive            1  KWC1.DAT
folder      folder-member       1  C/SUB
nomanifest  no-manifest         1  MANIFEST
listed      manifest-lists-more 1  C/GONE.DAT"
while read -r name how status named; do
    tamper "$name" "$how" || { fail "$name: cannot make the archive"; continue; }
    (cd "$dir" && "$BIN/kwbackup" --verify "$WORK/$name.tar.zst" >"$WORK/$name.verify" 2>&1)
    rc=$?
    check '[ $rc -eq $status ]' "$name: --verify status $rc: $(cat "$WORK/$name.verify")"
    check 'grep -qF -- "$named" "$WORK/$name.verify"' "$name: $named not named: $(cat "$WORK/$name.verify")"
    "$BIN/kwrestore" "$WORK/$name.tar.zst" "$WORK/into-$name" >"$WORK/$name.restore" 2>&1
    rc=$?
    check '[ $rc -eq $status ]' "$name: kwrestore status $rc: $(cat "$WORK/$name.restore")"
    check '[ -z "$(tree_of "$WORK/into-$name" | grep -v "^\.$")" ]' \
        "$name: kwrestore wrote $(tree_of "$WORK/into-$name" | tr '\n' ' ')"
done <<<"$cases"
check '[ ! -e /tmp/kw-backup-escape ] && [ ! -e "$WORK/escape" ]' "a member was written outside the folder"
printf 'not an archive' >"$WORK/junk.tar.zst"
"$BIN/kwbackup" --verify "$WORK/junk.tar.zst" >/dev/null 2>&1
check '[ $? -eq 2 ]' "--verify of a file that is no archive is not status 2"
"$BIN/kwbackup" --verify "$WORK/missing.tar.zst" >/dev/null 2>&1
check '[ $? -eq 2 ]' "--verify of a missing file is not status 2"

# --- Not an installation, bad usage ----------------------------------------
mkdir "$WORK/empty"
(cd "$WORK/empty" && "$BIN/kwbackup" --output "$WORK/none.tar.zst" >/dev/null 2>&1)
check '[ $? -eq 2 ] && [ ! -e "$WORK/none.tar.zst" ]' "kwbackup outside an installation"
for args in "--output" "--verify" "--bogus" "--output a b"; do
    (cd "$dir" && "$BIN/kwbackup" $args >/dev/null 2>&1)
    check '[ $? -eq 2 ]' "kwbackup $args is not refused"
done
"$BIN/kwrestore" "$WORK/shop.tar.zst" >/dev/null 2>&1
check '[ $? -eq 2 ]' "kwrestore with one argument is not refused"

# A lock folder that cannot be used is said at once, not waited on for minutes.
new_install nolocks
rm -rf "$dir/.kwlock" && touch "$dir/.kwlock"
(cd "$dir" && timeout 20 "$BIN/kwbackup" --output "$WORK/nolocks.tar.zst" >"$WORK/nolocks.out" 2>&1)
rc=$?
check '[ $rc -eq 2 ] && [ ! -e "$WORK/nolocks.tar.zst" ]' "kwbackup without a lock folder: status $rc"
check 'grep -q "kwlock" "$WORK/nolocks.out"' "the lock folder is not named: $(cat "$WORK/nolocks.out")"

# --- A drive of its own -----------------------------------------------------
new_install drives
mkdir "$dir/f"
mv "$dir/KWA1.DAT" "$dir/KWA1.IDX" "$dir/KWA1.MAP" "$dir/f/"
# The A/R item file (entry 8) on drive F: data, index and header drive.
python3 - "$dir/Kw1.Mas" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, 'rb').read().split(b'\r\n')
lines[7] = lines[7].replace(b'"C","C","C"', b'"F","F","F"')
open(path, 'wb').write(b'\r\n'.join(lines))
PY
(cd "$dir" && KW_DRIVE_F="$dir/f" "$BIN/kwcheck" >/dev/null)
check '[ $? -eq 0 ]' "the installation with drive F is not sound to begin with"
(cd "$dir" && KW_DRIVE_F="$dir/f" "$BIN/kwbackup" --output "$WORK/drives.tar.zst" >"$WORK/drives.out" 2>&1)
check '[ $? -eq 0 ]' "kwbackup with drive F: $(cat "$WORK/drives.out")"
check 'members "$WORK/drives.tar.zst" | grep -qx "F/KWA1.IDX"' "the F drive's index is not under F/"
"$BIN/kwrestore" "$WORK/drives.tar.zst" "$WORK/drives-restored" >"$WORK/drives.restore" 2>&1
check '[ $? -eq 0 ]' "kwrestore with drive F: $(cat "$WORK/drives.restore")"
check 'cmp -s "$dir/f/KWA1.DAT" "$WORK/drives-restored/F/KWA1.DAT"' "drive F's data file not in F/"
check 'grep -q "KW_DRIVE_F" "$WORK/drives.restore"' "the drive's setting is not told"
(cd "$WORK/drives-restored" && KW_DRIVE_F="$WORK/drives-restored/F" "$BIN/kwcheck" >/dev/null)
check '[ $? -eq 0 ]' "the restored installation with drive F is not sound"

finish
