# Data files that are missing or read-only, and lock folders that cannot be
# used, with the programs the users run. A missing data file is a file error
# on the screen and a clean end (status 2) with nothing created; a read-only
# installation serves the programs that only read it; a lock folder that this
# account cannot use stops the start-up with its name and what is missing.
# The permission cases run as an unprivileged account (made here when root).
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/share_lib.bash"

REPORT='3 2 <TAB> <TAB>
Y <TAB>
- <SNAP>
<ESC> <ESC> <ESC>'
TICKETS='3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
- <SNAP>
<ESC> <ESC> <ESC>'
STATEMENTS='1 <SNAP> <TAB> 1 - <ESC> <ESC> <ESC>'
ZERO='3 + <SNAP> <ESC> <ESC> <ESC>'
BUILD_LIST='1 + 2 <ENTER> <ESC>'
LIST='2 <ENTER> <ESC>'

# The files of an installation (the lock folder and the run's own records aside).
files_of() {
    (cd "$1" && find . -path ./.kwlock -prune -o -type f -print | grep -Ev \
        '^\./(keys\.txt|screen\.txt|printer\.prn|out\.txt|err\.txt|ran-.*)$' | sort)
}

# A missing data file: program, keys, the file removed, the name on the screen.
while read -r program keys file shown; do
    fixture "missing-$program-$file"
    rm "$dir/$file"
    before=$(files_of "$dir")
    run_as "" "$program" "$dir" "${!keys}"
    what="$program without $file"
    check '[ $rc -eq 2 ]' "$what: status $rc, wanted 2; $(cat "$dir/err.txt")"
    check 'grep -qF "File Error: $shown" "$dir/screen.txt"' "$what: no file error for $shown"
    check 'grep -qF "File Error: $shown" "$dir/err.txt"' "$what: no file error on standard error"
    check '[ "$(files_of "$dir")" = "$before" ]' "$what: files made: $(diff <(echo "$before") <(files_of "$dir"))"
    check '! ls "$dir" | grep -qi "^$file\$"' "$what: $file was created"
done <<'TABLE'
cusrep REPORT KWC1.DAT C:KWC1.DAT
cusrep TICKETS KWR1.DAT C:KWR1.DAT
stmprt STATEMENTS KWA1.DAT C:KWA1.DAT
stmprt STATEMENTS KWC1.DAT C:KWC1.DAT
bilctr ZERO KWC1.DAT C:KWC1.DAT
TABLE

# An installation whose files are all read-only (the folders writable, for
# the lock folder and the work files): the programs that only read it run.
need_unprivileged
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
