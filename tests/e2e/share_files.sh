# Data files that are missing or read-only, and lock folders that cannot be
# used, with the programs the users run. A missing data file, or an index
# whose node (IDX) or header (MAP) file is missing, unreadable or not an
# index header, is a file error on the screen and a clean end (status 2) with
# nothing created or changed; an index that opens but breaks in use stops the
# run as damaged (status 2), also changing nothing; a read-only
# installation serves the programs that only read it; a lock folder that this
# account cannot use stops the start-up with its name and what is missing.
# The permission cases run as an unprivileged account (made here when root).
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/share_lib.bash"

# A snapshot at each of the first key waits: a file error may follow the
# kit's own code.
REPORT='3 2 <TAB> <TAB>
Y <TAB>
- <SNAP>
<ESC> <SNAP> <ESC> <ESC>'
TICKETS='3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
- <SNAP>
<ESC> <SNAP> <ESC> <ESC>'
STATEMENTS='1 <SNAP> <TAB> 1 - <ESC> <SNAP> <ESC> <ESC>'
ZERO='3 + <SNAP> <ESC> <SNAP> <ESC> <ESC>'
BUILD_LIST='1 + 2 <ENTER> <ESC>'
LIST='2 <ENTER> <ESC>'

# The files of an installation (the lock folder and the run's own records aside).
files_of() {
    (cd "$1" && find . -path ./.kwlock -prune -o -type f -print | grep -Ev \
        '^\./(keys\.txt|screen\.txt|printer\.prn|out\.txt|err\.txt|ran-.*)$' | sort)
}
# The same with each file's checksum, for a run that must change nothing.
sums_of() { (cd "$1" && files_of . | xargs -r md5sum 2>/dev/null); }

# A file of the installation spoilt: the program ends with status 2 and the
# wanted text on the screen and on standard error, every file as it was.
# spoil_and_run USER PROGRAM KEYS HOW FILE WANTED: HOW is rm (removed), cut
# (10 bytes left) or deny (no access for USER).
spoil_and_run() {
    local user=$1 program=$2 keys=$3 how=$4 file=$5 wanted=$6
    fixture "$how-$program-$file"
    case $how in
        rm) rm "$dir/$file" ;;
        cut) truncate -s 10 "$dir/$file" ;;
        deny) give_to "$dir" "$user"; chmod 0000 "$dir/$file" ;;
    esac
    before=$(sums_of "$dir")
    run_as "$user" "$program" "$dir" "${!keys}"
    [ "$how" = deny ] && chmod 0664 "$dir/$file"
    what="$program with $file ($how)"
    check '[ $rc -eq 2 ]' "$what: status $rc, wanted 2; $(cat "$dir/err.txt")"
    check 'grep -qF "$wanted" "$dir/screen.txt"' "$what: \"$wanted\" not on the screen"
    check 'grep -qF "$wanted" "$dir/err.txt"' "$what: \"$wanted\" not on standard error"
    check '[ "$(sums_of "$dir")" = "$before" ]' \
        "$what: files made or changed: $(diff <(echo "$before") <(sums_of "$dir"))"
    [ "$how" = rm ] && check '! ls "$dir" | grep -qi "^$file\$"' "$what: $file was created"
}

while read -r program keys how file wanted; do
    spoil_and_run "" "$program" "$keys" "$how" "$file" "$wanted"
done <<'TABLE'
cusrep REPORT rm KWC1.DAT File Error: C:KWC1.DAT
cusrep TICKETS rm KWR1.DAT File Error: C:KWR1.DAT
stmprt STATEMENTS rm KWA1.DAT File Error: C:KWA1.DAT
stmprt STATEMENTS rm KWC1.DAT File Error: C:KWC1.DAT
bilctr ZERO rm KWC1.DAT File Error: C:KWC1.DAT
cusrep REPORT rm KWC1.IDX File Error: C:KWC1.IDX
cusrep TICKETS rm KWR1.IDX File Error: C:KWR1.IDX
cusrep TICKETS rm KWR1.MAP File Error: C:KWR1.IDX
cusrep TICKETS cut KWR1.MAP File Error: C:KWR1.IDX
cusrep TICKETS cut KWR1.IDX Run kwidx check on C:KWR1.IDX
stmprt STATEMENTS rm KWA1.IDX File Error: C:KWA1.IDX
stmprt STATEMENTS rm KWA1.MAP File Error: C:KWA1.IDX
stmprt STATEMENTS cut KWA1.MAP File Error: C:KWA1.IDX
stmprt STATEMENTS cut KWA1.IDX Run kwidx check on C:KWA1.IDX
stmprt STATEMENTS rm KWC1.MAP File Error: C:KWC1.IDX
bilctr ZERO rm KWC1.IDX File Error: C:KWC1.IDX
bilctr ZERO rm KWC1.MAP File Error: C:KWC1.IDX
bilctr ZERO cut KWC1.MAP File Error: C:KWC1.IDX
bilctr ZERO cut KWC1.IDX Run kwidx check on C:KWC1.IDX
TABLE

# An installation whose files are all read-only (the folders writable, for
# the lock folder and the work files): the programs that only read it run.
need_unprivileged
# Index files this account may not read.
while read -r program keys file wanted; do
    spoil_and_run "$SHOP_USER1" "$program" "$keys" deny "$file" "$wanted"
done <<'TABLE'
cusrep TICKETS KWR1.IDX File Error: C:KWR1.IDX
stmprt STATEMENTS KWC1.MAP File Error: C:KWC1.IDX
bilctr ZERO KWC1.IDX File Error: C:KWC1.IDX
TABLE

fixture readonly
run_as "" bilctr "$dir" "1 + <ESC>"  # the billing-center file, built before
give_to "$dir" "$SHOP_USER1"
find "$dir" -maxdepth 1 -type f -exec chmod a-w {} +
before=$(files_of "$dir")
while read -r program keys printed; do
    run_as "$SHOP_USER1" "$program" "$dir" "${!keys}"
    what="read-only installation, $program"
    check '[ $rc -eq 0 ]' "$what: status $rc; $(cat "$dir/err.txt")"
    check '! grep -q "Error\|Command:" "$dir/screen.txt"' "$what: an error on the screen: $(grep -m1 'Error\|Command:' "$dir/screen.txt")"
    [ "$printed" = yes ] && check '[ -s "$dir/printer.prn" ]' "$what: nothing printed"
    check '[ "$(files_of "$dir")" = "$before" ]' "$what: files made: $(diff <(echo "$before") <(files_of "$dir"))"
done <<'TABLE'
cusrep TICKETS yes
stmprt STATEMENTS yes
bilctr LIST no
TABLE

# A lock folder this account cannot use: named at start-up with what is missing.
while read -r case wanted; do
    fixture "lockfolder-$case"
    give_to "$dir" "$SHOP_USER1"
    case $case in
        unwritable) mkdir -m 0555 "$dir/.kwlock"; chown "$SHOP_USER1" "$dir/.kwlock" ;;
        cannot-make) chmod 0555 "$dir" ;;
        lock-file) mkdir -m 0775 "$dir/.kwlock"; : >"$dir/.kwlock/KWC1.IDX"
            chmod 0444 "$dir/.kwlock/KWC1.IDX"; chown -R "$SHOP_USER1" "$dir/.kwlock" ;;
    esac
    run_as "$SHOP_USER1" cusrep "$dir" "$REPORT"
    chmod 0775 "$dir"
    what="lock folder $case"
    check '[ $rc -eq 1 ]' "$what: status $rc; $(cat "$dir/err.txt")"
    check 'grep -qF "$dir/.kwlock" "$dir/err.txt"' "$what: the folder is not named: $(cat "$dir/err.txt")"
    check 'grep -qF "$wanted" "$dir/err.txt"' "$what: wanted \"$wanted\": $(cat "$dir/err.txt")"
    if [ "$case" != cannot-make ]; then  # else there is no folder to record the screen in
        check 'grep -qF "The lock f" "$dir/screen.txt"' "$what: message not on the screen"
        check '! grep -q "Index Code Bad" "$dir/screen.txt"' "$what: index errors instead"
    fi
done <<'TABLE'
unwritable lacks write permission
cannot-make cannot be made
lock-file lacks write permission
TABLE
finish
