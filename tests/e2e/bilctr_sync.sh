# The billing-center build's and the index rebuild's syncs, removes and
# renames as the system sees them (strace): with KW_SYNC=1 the new index and
# header (synced by the kit) and the new data file are on the disk before the
# files in use are removed or replaced, and the folder goes to the disk after
# each remove and rename; without it nothing is synced.
source "$(dirname "$0")/lib.bash" "$@"

if ! strace -f -qq -o /dev/null true 2>/dev/null; then
    echo "strace is not installed (or cannot trace here); skipping"
    exit 77
fi

# bilctr run under strace, through a folder of its own that run_program takes as BIN.
TRACED="$WORK/traced"
mkdir -p "$TRACED"
printf '#!/bin/sh\nexec strace -f -y -qq -o "$KW_TRACE" -e %s "%s/bilctr" "$@"\n' \
    "'trace=/^(f(data)?sync|rename(at2?)?|unlink(at)?)\$'" "$BIN" >"$TRACED/bilctr"
chmod +x "$TRACED/bilctr"

# The calls that matter, in order, as words: sync-idx / sync-map / sync-data
# (a sync of NEW.Idx, .Map, .Mas), sync-folder (the installation folder),
# rm-Mas / rm-Map (OLD.Mas, OLD.Map removed), mv-Idx / mv-Map / mv-Mas (NEW.*
# renamed over OLD.*), names matched without regard to case. Failed calls
# are left out. steps_of TRACE NEW OLD
steps_of() {
    awk -v folder="/$(basename "$dir")>)" -v new="/$(tr A-Z a-z <<<"$2")" \
        -v old="/$(tr A-Z a-z <<<"$3")" '
        !/= 0$/ { next }
        { line = tolower($0) }
        /f(data)?sync\(/ {
            if (index(line, new ".idx>)")) w = "sync-idx"
            else if (index(line, new ".map>)")) w = "sync-map"
            else if (index(line, new ".mas>)")) w = "sync-data"
            else if (index($0, folder)) w = "sync-folder"
            else next
        }
        /unlink(at)?\(/ {
            if (index(line, old ".mas\"")) w = "rm-Mas"
            else if (index(line, old ".map\"")) w = "rm-Map"
            else next
        }
        /rename(at2?)?\(/ {
            if (index(line, new ".idx\"")) w = "mv-Idx"
            else if (index(line, new ".map\"")) w = "mv-Map"
            else if (index(line, new ".mas\"")) w = "mv-Mas"
            else next
        }
        { printf "%s ", w }' "$1"
}

fixture_install bilctr_sync
# A first build makes the files in use that the traced builds replace.
run_program bilctr "$dir" "1 + <ESC>"
handed_over "$dir" "first build"

for sync in 0 1; do
    BIN=$TRACED run_program bilctr "$dir" "1 + <ESC>" KW_SYNC=$sync KW_TRACE="$WORK/trace-$sync.txt"
    handed_over "$dir" "build with KW_SYNC=$sync"
    check '[ "$(head -c 22 "$dir/Kwc3.Mas")" = "12HARBOR    HARBOR    " ]' "KW_SYNC=$sync: Kwc3.Mas key"
    check '[ ! -e "$dir/Kwc3New.Mas" ] && [ ! -e "$dir/Kwc3New.Idx" ] && [ ! -e "$dir/Kwc3New.Map" ]' \
        "KW_SYNC=$sync: new files left behind"
done

steps=$(steps_of "$WORK/trace-0.txt" Kwc3New Kwc3)
syncs=$(grep -cE 'f(data)?sync\(' "$WORK/trace-0.txt")
check '[ "$steps" = "rm-Mas rm-Map mv-Idx mv-Map mv-Mas " ]' "no sync, the steps: $steps"
check '[ "$syncs" -eq 0 ]' "no sync, yet $syncs syncs: $(grep -E 'f(data)?sync\(' "$WORK/trace-0.txt" | head -n 3)"

# The kit syncs the new header last when it closes the index, which may come
# after the data file's sync: all three are on the disk before the first remove.
steps=$(steps_of "$WORK/trace-1.txt" Kwc3New Kwc3)
before_rm=${steps%%rm-Mas *}
from_rm=${steps#"$before_rm"}
after_kit=${before_rm##*sync-map }
check '[ "$before_rm" != "$after_kit" ]' "KW_SYNC=1: the kit never synced the new header before the removes: $steps"
case " $before_rm" in
    *" sync-idx "*) ;;
    *) fail "KW_SYNC=1: the kit never synced the new index before the removes: $steps" ;;
esac
case " $before_rm" in
    *" sync-data "*) ;;
    *) fail "KW_SYNC=1: the new data file was not synced before the removes: $steps" ;;
esac
check '[ "${after_kit/sync-idx /}" = "$after_kit" ]' "KW_SYNC=1: the new index changed after its header's last sync: $steps"
check '[ "$from_rm" = "rm-Mas sync-folder rm-Map sync-folder mv-Idx sync-folder mv-Map sync-folder mv-Mas sync-folder " ]' \
    "KW_SYNC=1, from the first remove: $from_rm"

# kwidx rebuild of the customer index: the header is away while the node
# file is replaced; with KW_SYNC=1 the kit has synced the new files and the
# folder follows each step.
for sync in 0 1; do
    (cd "$dir" && KW_SYNC=$sync strace -f -y -qq -o "$WORK/rebuild-$sync.txt" \
        -e 'trace=/^(f(data)?sync|rename(at2?)?|unlink(at)?)$' "$BIN/kwidx" rebuild KWC1.IDX) \
        >"$WORK/rebuild-$sync.out" 2>&1
    rc=$?
    check '[ "$rc" -eq 0 ]' "KW_SYNC=$sync: kwidx rebuild failed: $(cat "$WORK/rebuild-$sync.out")"
    check '"$BIN/kwidx" check "$dir/KWC1.IDX" >/dev/null' "KW_SYNC=$sync: the rebuilt index is not sound"
    check '[ ! -e "$dir/~KWC1.IDX" ] && [ ! -e "$dir/~KWC1.MAP" ]' "KW_SYNC=$sync: new files left behind"
done
steps=$(steps_of "$WORK/rebuild-0.txt" "~KWC1" KWC1)
syncs=$(grep -cE 'f(data)?sync\(' "$WORK/rebuild-0.txt")
check '[ "$steps" = "rm-Map mv-Idx mv-Map " ]' "rebuild, no sync, the steps: $steps"
check '[ "$syncs" -eq 0 ]' "rebuild, no sync, yet $syncs syncs"
steps=$(steps_of "$WORK/rebuild-1.txt" "~KWC1" KWC1)
after_kit=${steps##*sync-map }
check '[ "$steps" != "$after_kit" ] && [ "${steps/sync-idx /}" != "$steps" ]' \
    "rebuild, KW_SYNC=1: the kit never synced the new files: $steps"
check '[ "$after_kit" = "rm-Map sync-folder mv-Idx sync-folder mv-Map sync-folder " ]' \
    "rebuild, KW_SYNC=1, after the kit's last sync: $after_kit"

finish
