# The billing-center build's syncs, removes and renames as the system sees
# them (strace): with KW_SYNC=1 the new index and header (synced by the kit)
# and the new data file are on the disk before the files in use are removed
# or replaced, and the folder goes to the disk after each remove and rename;
# without it nothing is synced.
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
# (a sync of Kwc3New.Idx, .Map, .Mas), sync-folder (the installation
# folder), rm-Mas / rm-Map (Kwc3.Mas, Kwc3.Map removed), mv-Idx / mv-Map /
# mv-Mas (Kwc3New.* renamed over Kwc3.*). Failed calls are left out.
steps_of() {
    awk -v folder="/$(basename "$dir")>)" '
        !/= 0$/ { next }
        /f(data)?sync\(/ {
            if (index($0, "/Kwc3New.Idx>)")) w = "sync-idx"
            else if (index($0, "/Kwc3New.Map>)")) w = "sync-map"
            else if (index($0, "/Kwc3New.Mas>)")) w = "sync-data"
            else if (index($0, folder)) w = "sync-folder"
            else next
        }
        /unlink(at)?\(/ {
            if (index($0, "/Kwc3.Mas\"")) w = "rm-Mas"
            else if (index($0, "/Kwc3.Map\"")) w = "rm-Map"
            else next
        }
        /rename(at2?)?\(/ {
            if (index($0, "/Kwc3New.Idx\"")) w = "mv-Idx"
            else if (index($0, "/Kwc3New.Map\"")) w = "mv-Map"
            else if (index($0, "/Kwc3New.Mas\"")) w = "mv-Mas"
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

steps=$(steps_of "$WORK/trace-0.txt")
syncs=$(grep -cE 'f(data)?sync\(' "$WORK/trace-0.txt")
check '[ "$steps" = "rm-Mas rm-Map mv-Idx mv-Map mv-Mas " ]' "no sync, the steps: $steps"
check '[ "$syncs" -eq 0 ]' "no sync, yet $syncs syncs: $(grep -E 'f(data)?sync\(' "$WORK/trace-0.txt" | head -n 3)"

steps=$(steps_of "$WORK/trace-1.txt")
after_kit=${steps##*sync-map }
check '[ "$steps" != "$after_kit" ]' "KW_SYNC=1: the kit never synced the new header: $steps"
case " $steps" in
    *" sync-idx "*) ;;
    *) fail "KW_SYNC=1: the kit never synced the new index: $steps" ;;
esac
check '[ "$after_kit" = "sync-data rm-Mas sync-folder rm-Map sync-folder mv-Idx sync-folder mv-Map sync-folder mv-Mas sync-folder " ]' \
    "KW_SYNC=1, after the kit's last sync: $after_kit"

finish
