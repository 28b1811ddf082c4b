# kwidx rebuild while another process reads the customer index throughout:
# every read of the reader (kwexport, which walks key 1 through the index kit
# in network mode 2) succeeds and sees every customer, before, during and
# after five rebuilds; afterwards kwcheck finds the installation sound.
source "$(dirname "$0")/lib.bash" "$@"

new_install rebuild
rows=$(($(cd "$dir" && "$BIN/kwexport" customers | wc -l) - 1))
check '[ $rows -eq 400 ]' "before: $rows customers"

reader() {
    local i n
    for ((i = 0; i < 60; i++)); do
        n=$(cd "$dir" && "$BIN/kwexport" customers 2>>"$WORK/reader.err" | wc -l)
        echo "${PIPESTATUS[0]} $n" >>"$WORK/reader.log"
    done
}
reader &
pid=$!
for ((i = 0; i < 5; i++)); do
    out=$(cd "$dir" && "$BIN/kwidx" rebuild KWC1.IDX 2>&1)
    check '[ $? -eq 0 ]' "rebuild $i: $out"
    sleep 0.1
done
wait "$pid"

runs=$(wc -l <"$WORK/reader.log")
bad=$(awk '$1 != 0 || $2 != 401' "$WORK/reader.log" | wc -l)
check '[ "$runs" -eq 60 ] && [ "$bad" -eq 0 ]' "reader: $bad of $runs reads failed; $(head -c 300 "$WORK/reader.err")"
out=$(cd "$dir" && "$BIN/kwcheck")
check '[ $? -eq 0 ]' "after the rebuilds: $out"
check '[ -f "$dir/KWC1.IDX.bak" ] && [ -f "$dir/KWC1.MAP.bak" ]' "the old index is not kept as .bak"

finish
