#!/usr/bin/env bash
# kwidx matches the index's node and header file names without regard to
# case, like the programs, and tells an unsound index (status 1) from a file
# it cannot open or a bad usage (status 2).
# Usage: kwidx_tool.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"

kwidx() { "$BIN/kwidx" "$@" >"$WORK/out" 2>"$WORK/err"; rc=$?; }

new_install inst
# The demo writes KWC1.IDX and KWC1.MAP; any spelling names them.
for name in KWC1.IDX kwc1.idx Kwc1.Idx; do
    kwidx check "$dir/$name"
    check '[ $rc -eq 0 ] && grep -q ": sound: " "$WORK/out"' "check $name: status $rc $(cat "$WORK/err")"
    kwidx dump "$dir/$name" 1
    check '[ $rc -eq 0 ] && [ -s "$WORK/out" ]' "dump $name: status $rc $(cat "$WORK/err")"
done
mv "$dir/KWC1.MAP" "$dir/kwc1.map"
kwidx check "$dir/KWC1.IDX"
check '[ $rc -eq 0 ]' "a header file in lower case: status $rc $(cat "$WORK/err")"
(cd "$dir" && "$BIN/kwidx" check kwc1.IDX >/dev/null 2>&1)
check '[ $? -eq 0 ]' "a name in the current directory is not found"

# Cannot open, or bad usage: 2, with a message naming the file.
rm "$dir/kwc1.map"
kwidx check "$dir/KWC1.IDX"
check '[ $rc -eq 2 ] && grep -qi "kwc1.map" "$WORK/err"' "no header file: status $rc $(cat "$WORK/err")"
kwidx dump "$dir/KWC1.IDX"
check '[ $rc -eq 2 ]' "dump without a header file: status $rc"
kwidx check "$dir/NOSUCH.IDX"
check '[ $rc -eq 2 ] && grep -q "NOSUCH.IDX" "$WORK/err"' "no node file: status $rc $(cat "$WORK/err")"
kwidx check "$dir"
check '[ $rc -eq 2 ]' "a directory as the index: status $rc"
for args in "" "check" "frob $dir/KWR1.IDX" "check $dir/KWR1.IDX extra"; do
    # shellcheck disable=SC2086
    kwidx $args
    check '[ $rc -eq 2 ] && grep -q "^Usage: kwidx" "$WORK/err"' "kwidx $args: status $rc"
done

# Unsound: 1, the problems listed.
cp "$dir/KWR1.IDX" "$WORK/KWR1.IDX.sound"
printf '\377\377\377\377\377\377\377\377' | dd of="$dir/KWR1.IDX" bs=1 seek=1024 conv=notrunc 2>/dev/null
kwidx check "$dir/kwr1.idx"
check '[ $rc -eq 1 ] && [ -s "$WORK/out" ]' "a damaged index: status $rc $(cat "$WORK/out" "$WORK/err")"
kwidx dump "$dir/kwr1.idx"
check '[ $rc -eq 1 ]' "dump of a damaged index: status $rc"
finish
