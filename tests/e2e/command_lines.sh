#!/usr/bin/env bash
# Every tool reads its command line the GNU way (getopt_long): long and short
# forms, "--name=value" and "--name value", a unique beginning of a long
# name, options after the operands, "--" ending the options, short options
# combined. Each row of the table runs two command lines that must do the
# same (same status, same standard output, same files written), or one
# command line and the status and message it must give. Every --help fits
# 80 columns.
# Usage: command_lines.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"

BUILD=$(cd "$BIN/.." && pwd)
mapfile -t executables < "$BUILD/executables.txt"
for name in "${executables[@]}"; do
    wide=$("$BIN/$name" --help | awk 'length > 80 { print NR ": " $0 }')
    check '[ -z "$wide" ]' "$name --help is wider than 80 columns: $wide"
    for form in -h --hel; do
        out=$("$BIN/$name" $form 2>&1)
        check '[[ $out == "Usage: $name"* ]]' "$name $form: ${out:0:100}"
    done
    for form in -V --vers; do
        out=$("$BIN/$name" $form 2>&1)
        check '[[ $out == "$name (kw) "* ]]' "$name $form: ${out:0:100}"
    done
done

new_install inst
inst=$dir
printf 'hello\r\n\f' >"$WORK/job.prn"

# run TAG COMMAND...: runs in a fresh copy of the installation (always at the
# same path, which some outputs name), keeping the status, standard output
# and error and the sums of the files it left.
run() {
    local tag=$1
    shift
    rm -rf "$WORK/run"
    cp -r "$inst" "$WORK/run"
    cp "$WORK/job.prn" "$WORK/run/"
    (cd "$WORK/run" && KW_CLOCK=2026-12-22 "$@" >"$WORK/out-$tag" 2>"$WORK/err-$tag")
    echo $? >"$WORK/rc-$tag"
    (cd "$WORK/run" && find . -type f -print0 | sort -z | xargs -0 md5sum) >"$WORK/left-$tag"
}

# same A... == B...: both command lines do the same.
same() {
    local a=() b=()
    while [ "$1" != "==" ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    run a "${a[@]}"
    run b "${b[@]}"
    check 'cmp -s "$WORK/rc-a" "$WORK/rc-b" && cmp -s "$WORK/out-a" "$WORK/out-b" && cmp -s "$WORK/left-a" "$WORK/left-b"' \
        "'${a[*]}' and '${b[*]}' differ: status $(cat "$WORK/rc-a") and $(cat "$WORK/rc-b"); $(head -c 200 "$WORK/err-a") / $(head -c 200 "$WORK/err-b")"
    check '[ "$(cat "$WORK/rc-a")" = 0 ]' "'${a[*]}': status $(cat "$WORK/rc-a"): $(head -c 200 "$WORK/err-a")"
}
# refused STATUS MESSAGE COMMAND...: the command line is refused so.
refused() {
    local status=$1 message=$2
    shift 2
    run r "$@"
    check '[ "$(cat "$WORK/rc-r")" = "$status" ] && grep -qF -- "$message" "$WORK/err-r"' \
        "'$*': status $(cat "$WORK/rc-r"), '$(head -c 300 "$WORK/err-r")'"
}

same "$BIN/kwdemo" --customers 7 --seed 3 new == "$BIN/kwdemo" -n7 -s 3 new
same "$BIN/kwdemo" --customers=7 new == "$BIN/kwdemo" new -n 7
same "$BIN/kwdemo" --fixture new == "$BIN/kwdemo" -f -- new
same "$BIN/kwdemo" --fix -- -dashed == "$BIN/kwdemo" -f -- -dashed
same "$BIN/kwexport" customers --output=c.csv == "$BIN/kwexport" -o c.csv customers
same "$BIN/kwexport" --output c.csv -- customers == "$BIN/kwexport" -oc.csv customers
same "$BIN/kwexport" customers --where "City=BUENA PARK" --order "Last Name" == \
    "$BIN/kwexport" -w "City=BUENA PARK" -s "Last Name" customers
same "$BIN/kwexport" customers --delimiter=';' --bom == "$BIN/kwexport" --bo -d ';' customers
same "$BIN/kwcheck" --json == "$BIN/kwcheck" -j
same "$BIN/kwcheck" --json --help == "$BIN/kwcheck" -jh
same "$BIN/kwidx" check KWC1.IDX == "$BIN/kwidx" check -- KWC1.IDX
same "$BIN/kwidx" recover KWC1.IDX --discard == "$BIN/kwidx" recover -d KWC1.IDX
same "$BIN/kwidx" dump KWC1.IDX 2 == "$BIN/kwidx" dump -- KWC1.IDX 2
if [ -x "$BIN/kwprint" ]; then
    same "$BIN/kwprint" --type=9 --png=page job.prn == "$BIN/kwprint" -t9 -i page job.prn
    same "$BIN/kwprint" --type 9 --dpi 50 --pages 1 --png p job.prn == \
        "$BIN/kwprint" job.prn -r 50 -P1 -t 9 -ip
fi

refused 2 'needs a value' "$BIN/kwdemo" new --customers
refused 2 'needs a value' "$BIN/kwdemo" new -n
refused 2 'unknown option "--colour"' "$BIN/kwdemo" new --colour
refused 2 'unknown option "-x"' "$BIN/kwdemo" -x new
refused 2 '--customers: "ten" is not a whole number from 1 to 32766' "$BIN/kwdemo" -n ten new
refused 2 'unknown option "-q"' "$BIN/kwcheck" -jq
refused 2 'unexpected argument "extra"' "$BIN/kwcheck" extra
refused 2 'unknown option "--shred"' "$BIN/kwidx" check KWC1.IDX --shred
refused 2 'needs a value' "$BIN/kwexport" customers --where
if [ -x "$BIN/kwprint" ]; then
    refused 2 'needs a value' "$BIN/kwprint" job.prn -t
    refused 2 'only one INPUT' "$BIN/kwprint" -t 9 -i x job.prn -- --pdf
fi
finish
