# Helpers of the shared-installation tests: sourced after lib.bash.
#
# The permission cases need accounts that permissions apply to. As root the
# test makes a group and two unprivileged accounts in it (and removes them at
# the end), named after the test's process so that tests running at once do
# not share them; as another user it runs as that user alone. Without either
# the test is skipped (status 77, CTest's skip code).
CLOCK="2026-12-22 09:05:00"
SHOP_GROUP=kwshop$$
SHOP_USER1=
SHOP_USER2=
made_accounts=()

# A fresh fixture installation with stand-ins for the exit programs, in a
# folder every account can reach; its path in $dir.
fixture() {
    chmod 0755 "$WORK"
    fixture_install "$1"
    # kwdemo's index journals: the programs under test make the lock folder themselves.
    rm -rf "$dir/.kwlock"
}

# run_as USER PROGRAM DIR KEYS: the program headless with the key script, as
# USER (empty: as ourselves) under umask 022; sets rc.
run_as() {
    local user=$1 program=$2 dir=$3 keys=$4
    printf '%s\n' "$keys" >"$dir/keys.txt"
    rm -f "$dir/printer.prn" "$dir/screen.txt" "$dir"/ran-*
    local -a as=()
    [ -n "$user" ] && [ "$user" != "$(id -un)" ] && as=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups)
    (cd "$dir" && umask 022 && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
        KW_KEYS="$dir/keys.txt" KW_SCREEN="$dir/screen.txt" KW_PRINTER="$dir/printer.prn" \
        "${as[@]}" "$BIN/$program" </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
    [ -n "$user" ] && chown root "$dir"/*.txt "$dir"/printer.prn 2>/dev/null
    return 0
}

# give_to DIR USER: the installation belongs to the account.
give_to() { [ "$(id -u)" -eq 0 ] && chown -R "$2" "$1"; chown "$2" "$1" 2>/dev/null; return 0; }

remove_accounts() {
    local user
    for user in "${made_accounts[@]}"; do userdel "$user" >/dev/null 2>&1; done
    [ ${#made_accounts[@]} -gt 0 ] && groupdel "$SHOP_GROUP" >/dev/null 2>&1
    return 0
}

# Sets SHOP_USER1 and SHOP_USER2 (unprivileged accounts of the group
# SHOP_GROUP); skips the test when there can be none.
need_unprivileged() {
    if [ "$(id -u)" -ne 0 ]; then
        SHOP_USER1=$(id -un)
        return 0
    fi
    if ! command -v setpriv >/dev/null || ! command -v useradd >/dev/null; then
        echo "setpriv or useradd missing: skipped"
        exit 77
    fi
    getent group "$SHOP_GROUP" >/dev/null || groupadd "$SHOP_GROUP" || { echo "cannot add a group: skipped"; exit 77; }
    local user
    for user in "kw$$a" "kw$$b"; do
        if ! id "$user" >/dev/null 2>&1; then
            useradd -M -N -g "$SHOP_GROUP" -s /usr/sbin/nologin "$user" || { echo "cannot add $user: skipped"; exit 77; }
            made_accounts+=("$user")
        fi
    done
    trap 'remove_accounts; rm -rf "$WORK"' EXIT
    SHOP_USER1="kw$$a"
    SHOP_USER2="kw$$b"
}
