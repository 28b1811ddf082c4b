# Two Unix accounts of the shop's group use one installation under umask 022:
# each builds and lists the billing centers (index commands on the files the
# other made), prints a report and statements. Whatever the programs create
# is group-readable and group-writable and takes the group of the folder.
# Needs root to make the accounts (skipped otherwise, status 77).
source "$(dirname "$0")/lib.bash" "$@"
source "$(dirname "$0")/share_lib.bash"

if [ "$(id -u)" -ne 0 ]; then
    # A user that may use sudo without a password runs it as root.
    sudo -n true 2>/dev/null && exec sudo -n bash "$0" "$@"
    echo "needs root to make a second account: skipped"
    exit 77
fi
need_unprivileged

BUILD_LIST='1 + <SNAP> 2 <SNAP> <ENTER> <ESC>'
REPORT='3 5 <TAB> <TAB>
Y Y Y N <TAB>
N 000000 <TAB>
- <SNAP> <ESC>'
STATEMENTS='1 <TAB> 1 - <SNAP> <ESC>'

fixture shop
chown -R "$SHOP_USER1:$SHOP_GROUP" "$dir"
chmod 2775 "$dir"  # the folder gives its group to what is made in it

for user in "$SHOP_USER1" "$SHOP_USER2" "$SHOP_USER1"; do
    for run in "bilctr BUILD_LIST no" "cusrep REPORT yes" "stmprt STATEMENTS yes"; do
        read -r program keys printed <<<"$run"
        run_as "$user" "$program" "$dir" "${!keys}"
        what="$user, $program"
        check '[ $rc -eq 0 ]' "$what: status $rc; $(cat "$dir/err.txt")"
        check '! grep -q "Command:\|Error" "$dir/screen.txt"' \
            "$what: $(grep -m1 'Command:\|Error' "$dir/screen.txt")"
        [ "$printed" = yes ] && check '[ -s "$dir/printer.prn" ]' "$what: nothing printed"
        [ "$program" = bilctr ] && check 'grep -q " Class    Acct Code      Name Code " "$dir/screen.txt"' \
            "$what: no billing-center listing"
    done
done

# What the programs made: the billing-center files, the lock folder and its
# files (journals included), all of the shop's group and writable by it.
made=$(cd "$dir" && find Kwc3.* .kwlock -print 2>/dev/null)
check '[ -n "$made" ]' "nothing made"
for path in $made; do
    mode=$(stat -c %a "$dir/$path")
    group=$(stat -c %G "$dir/$path")
    check '[ "$group" = "$SHOP_GROUP" ]' "$path: group $group"
    check '[ $((8#$mode & 8#060)) -eq $((8#060)) ]' "$path: mode $mode is not group-writable"
done
check '[ -g "$dir/.kwlock" ]' "the lock folder lost the set-group-ID bit"
finish
