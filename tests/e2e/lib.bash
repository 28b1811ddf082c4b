# Shared helpers of the end-to-end tests: sourced, not run.
# Usage in a test: source "$(dirname "$0")/lib.bash" "$@"
#
# Runs are headless in an installation directory, with the fixed clock, a key
# script, the screen snapshots in screen.txt and the printer output in
# printer.prn of that directory.
# KW_UPDATE_GOLDEN=1 writes the golden files anew instead of comparing; the
# script then names the files it wrote and fails, so a refreshed golden file
# is never taken for a passed test (read it against the templates first).
BIN=$(cd "${1:?bin dir}" && pwd)
SRC=$(cd "${2:?source dir}" && pwd)
WORK=$(mktemp -d)
# Rows of snapshots are cut by characters (box drawing is UTF-8), whatever
# locale the test is started in.
export LC_ALL=C.UTF-8
trap 'rm -rf "$WORK"' EXIT
# A home and a state folder of the test's own, never the home of whoever runs
# it (the printer log goes into the state folder); finish checks that the
# home is still empty.
export HOME="$WORK/home" XDG_STATE_HOME="$WORK/state"
mkdir -p "$HOME"
CLOCK="2026-12-22 09:05:00"
GOLDEN="$SRC/tests/e2e/golden"
failures=0
golden_written=()
printout_checks=()

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { if eval "$1"; then :; else fail "$2"; fi; }
finish() {
    check_printouts
    if [ -n "$(ls -A "$HOME" 2>/dev/null)" ]; then
        fail "the test wrote into its home folder: $(cd "$HOME" && find . -mindepth 1 | head -n 5 | tr '\n' ' ')"
    fi
    if [ ${#golden_written[@]} -gt 0 ]; then
        echo "KW_UPDATE_GOLDEN: wrote ${#golden_written[@]} golden file(s): ${golden_written[*]}" >&2
        echo "read them against the templates, then run the test again without KW_UPDATE_GOLDEN" >&2
        failures=$((failures + 1))
    fi
    [ "$failures" -eq 0 ] && echo "ok" || { echo "$failures failure(s)"; exit 1; }
}

# The helpers that make an installation set $dir rather than print it: run
# inside $(...) a failure would be counted in a subshell and lost.

# new_install NAME [kwdemo options...]: a fresh installation written by kwdemo
# into $WORK/NAME, dated from the tests' day (the programs run with KW_CLOCK
# on that day too); its path in $dir.
new_install() {
    dir="$WORK/$1"
    shift
    rm -rf "$dir"
    KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$dir" "$@" >/dev/null || fail "kwdemo $dir $*"
}

# fixture_install NAME: the fixed installation of the program tests in
# $WORK/NAME, with stand-ins for the three exit programs; its path in $dir.
fixture_install() {
    new_install "$1" --fixture
    local program
    for program in MENU0 ARMENU CUSMNT; do stand_in "$dir" "$program"; done
}

# The exit program each program hands over to.
exit_program_of() {
    case $1 in
        cusrep) echo MENU0 ;;
        stmprt) echo ARMENU ;;
        bilctr) echo CUSMNT ;;
    esac
}

# Checksums of the files of an installation. Left out: the run's own files
# (keys, screens, printer output, its messages, the stand-ins' marks), the
# lock folder, and the sort result files TSC1.n and TSAC1.n, work files of the
# workstation that a run stopped by an empty selection leaves for the next.
installation_sums() {
    (cd "$1" && find . -path ./.kwlock -prune -o -type f \
        ! -name keys.txt ! -name screen.txt ! -name printer.prn ! -name out.txt ! -name err.txt \
        ! -name 'ran-*' ! -iname 'TSC1.*' ! -iname 'TSAC1.*' -print0 | sort -z | xargs -0 -r md5sum)
}

# run_program PROGRAM DIR KEYS [VAR=value...]: runs the program headless in
# DIR with the key script KEYS (text) and the settings given, for at most a
# minute; sets rc (124 when it had to be stopped). The
# printer file, the snapshots and the stand-ins' marks are removed first.
# The report and statement programs only read the business's files: after a
# run of cusrep or stmprt every file of the installation (customers, tickets,
# A/R items and tables, their indexes and maps, the configuration) is byte for
# byte as before, and no work file is left behind.
run_program() {
    local program=$1 dir=$2 keys=$3 before
    shift 3
    printf '%s\n' "$keys" >"$dir/keys.txt"
    rm -f "$dir/printer.prn" "$dir/screen.txt" "$dir"/ran-*
    before=$(installation_sums "$dir")
    (cd "$dir" && env -u KW_STATION -u KW_DISPLAY KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
        KW_KEYS="$dir/keys.txt" KW_SCREEN="$dir/screen.txt" KW_PRINTER="$dir/printer.prn" "$@" \
        timeout 60 "$BIN/$program" </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
    rc=$?
    last_program=$program
    case $program in
        cusrep | stmprt) installation_unchanged "$dir" "$before" "$program" ;;
    esac
}

# run_beside_writer PROGRAM DIR KEYS PRINTOUT SECONDS: PROGRAM run headless
# in DIR with the key script KEYS, printing to PRINTOUT, for at most SECONDS,
# while another station may be changing the files (so nothing is compared
# with what was there before); status in $rc, errors in $WORK/PROGRAM.err.
run_beside_writer() {
    local program=$1 dir=$2 printout=$4 seconds=$5
    printf '%s\n' "$3" >"$WORK/keys.txt"
    rm -f "$printout"
    (cd "$dir" && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK="$CLOCK" \
        KW_KEYS="$WORK/keys.txt" KW_SCREEN="$WORK/screen.txt" KW_PRINTER="$printout" \
        timeout "$seconds" "$BIN/$program" </dev/null >/dev/null 2>"$WORK/$program.err")
    rc=$?
}

# installation_unchanged DIR SUMS WHAT: the installation's checksums are
# still SUMS (taken with installation_sums before WHAT ran).
installation_unchanged() {
    local after
    after=$(installation_sums "$1")
    if [ "$2" != "$after" ]; then
        fail "$3 changed the installation in $1:"
        diff <(echo "$2") <(echo "$after") | grep '^[<>]' >&2
    fi
}

# handed_over DIR WHAT: the last run ended normally, with status 0 and the
# hand-over to the program's exit program.
handed_over() {
    local exit_program ran=no
    exit_program=$(exit_program_of "$last_program")
    [ -f "$1/ran-$exit_program" ] && ran=yes
    check '[ $rc -eq 0 ] && [ $ran = yes ]' \
        "$2: status $rc, $exit_program ran: $ran; $(tail -n 3 "$1/err.txt" 2>/dev/null)"
}

# golden NAME FILE: FILE equals the golden file NAME.
golden() {
    local name=$1 file=$2
    if [ ! -f "$file" ]; then
        fail "$name: no output file $file"
    elif [ "${KW_UPDATE_GOLDEN:-}" = 1 ]; then
        mkdir -p "$GOLDEN"
        if cmp -s "$GOLDEN/$name" "$file"; then
            golden_written+=("$name(unchanged)")
        else
            cp "$file" "$GOLDEN/$name"
            golden_written+=("$name")
        fi
    elif ! cmp -s "$GOLDEN/$name" "$file"; then
        fail "$name differs from its golden file:"
        diff <(cat -v "$GOLDEN/$name") <(cat -v "$file") | head -n 40 >&2
    fi
}

# printout_holds KIND FILE [ARGUMENTS...]: check_printout.py, which reads
# printouts on its own, finds every sum, balance and customer field in place.
# A copy of FILE is kept and the checks of a script run together at finish.
printout_holds() {
    local kind=$1 file=$2 copy
    shift 2
    copy="$WORK/checked-${#printout_checks[@]}-$(basename "$(dirname "$file")")-$(basename "$file")"
    if [ ! -f "$file" ]; then
        fail "$kind: no printout $file"
        return
    fi
    cp "$file" "$copy"
    printout_checks+=("$(printf '%s\t' "$kind" "$copy" "$@")")
}
check_printouts() {
    [ ${#printout_checks[@]} -eq 0 ] && return
    local out
    out=$(printf '%s\n' "${printout_checks[@]}" | python3 -S "$SRC/tests/e2e/check_printout.py" - 2>&1) ||
        fail "$out"
}

# snapshot N FILE: the Nth snapshot (from 1) of a snapshot file, rows and
# attributes.
snapshot() {
    awk -v n="$1" '/^=== screen/{k++} k==n' "$2"
}
# The number of snapshots in a file.
snapshot_count() { grep -c '^=== screen' "$1"; }
# Row r (1-25) of the nth snapshot (from 1), its characters only.
snap_row() {
    awk -v n="$1" -v r="$2" '/^=== screen/{k++; i=0; inside=(k==n); next} /^--- attributes/{inside=0} inside{i++; if (i==r) print}' "$3"
}

# Row r (1-25) of the last snapshot in a snapshot file.
last_snapshot_row() {
    local file=$1 row=$2
    awk -v r="$row" '/^=== screen/{n=0; delete rows; inside=1; next} /^--- attributes/{inside=0} inside{n++; rows[n]=$0} END{print rows[r]}' "$file"
}
last_snapshot_header() { grep '^=== screen' "$1" | tail -n 1; }

# A stand-in exit program for the installation in dir that records, in the
# directory it runs in, that it ran. The programs never look for their exit
# program in the current directory (the installation), so the stand-ins lie
# in a folder of their own on PATH.
EXIT_PROGRAMS="$WORK/exit-programs"
mkdir -p "$EXIT_PROGRAMS"
export PATH="$EXIT_PROGRAMS:$PATH"
stand_in() {
    local dir=$1 name=$2
    printf '#!/bin/sh\necho "%s ran in $(pwd)" > ran-%s\n' "$name" "$name" > "$EXIT_PROGRAMS/$name"
    chmod +x "$EXIT_PROGRAMS/$name"
}

# wait_until CONDITION [TENTHS]: waits for the shell condition (a text run
# with eval, as check does) to hold, looking every tenth of a second, at most
# TENTHS times (100: ten seconds); status 1 when it never holds.
wait_until() {
    local i
    for ((i = 0; i < ${2:-100}; i++)); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

# sleeps_in PID CALL: the process sleeps in the kernel function CALL (a
# pattern against /proc/PID/wchan), e.g. '*pipe_write' in a write into a full
# pipe, '*pipe_read' in a read of an empty pipe or FIFO.
sleeps_in() { [[ $(cat "/proc/$1/wchan" 2>/dev/null) == $2 ]]; }
# Whether the kernel names those functions (else wchan reads 0), seen on
# processes that sleep while the test runs: the first process and the one
# that started the test.
kernel_names_waits() { [[ $(cat /proc/1/wchan "/proc/$PPID/wchan" 2>/dev/null) == *[a-z]* ]]; }
# wait_asleep_in PID CALL: waits up to ten seconds for the process to sleep in
# that kernel function; where the kernel names none, a fixed 0.3 seconds.
wait_asleep_in() {
    local pid=$1 call=$2
    if kernel_names_waits; then wait_until 'sleeps_in "$pid" "$call"'; else sleep 0.3; fi
}

# Terminal tests run a program in tmux, on a server of the test's own that is
# stopped when the test ends. Without tmux the test is skipped (status 77,
# which CTest reports as Skipped).
tmux_or_skip() {
    if ! tmux -V >/dev/null 2>&1; then
        echo "tmux is not installed (or does not run); skipping"
        exit 77
    fi
    export LC_ALL=C.UTF-8
    TMUX_SOCKET="kw-$(basename "$0" .sh)-$$"
    trap 'tmux -L "$TMUX_SOCKET" kill-server >/dev/null 2>&1; rm -rf "$WORK"' EXIT
}
# tmux_start SESSION COMMAND: runs the shell command in a terminal of 100 by 30;
# its exit status is written to $WORK/status.
tmux_start() {
    TMUX_SESSION=$1
    tmux -L "$TMUX_SOCKET" new-session -d -x 100 -y 30 -s "$TMUX_SESSION" \
        "$2; echo \$? > '$WORK/status'; sleep 60"
}
pane() { tmux -L "$TMUX_SOCKET" capture-pane -p -t "$TMUX_SESSION"; }
pane_escapes() { tmux -L "$TMUX_SOCKET" capture-pane -p -e -t "$TMUX_SESSION"; }
row() { pane | sed -n "${1}p"; }
keys() { tmux -L "$TMUX_SOCKET" send-keys -t "$TMUX_SESSION" "$@"; }

# Waits up to 15 seconds for text on the screen.
wait_for() {
    local i
    for ((i = 0; i < 150; i++)); do
        if pane | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    fail "waited in vain for \"$1\""
    pane
    return 1
}
# Waits up to 15 seconds for a file that is not empty.
wait_file() {
    local i
    for ((i = 0; i < 150; i++)); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    return 1
}
# wait_end NAME: the program in the terminal ends, with status 0, within 15 seconds.
wait_end() {
    if ! wait_file "$WORK/status"; then
        fail "$1 did not end on Esc"
    elif [[ $(cat "$WORK/status") != 0 ]]; then
        fail "$1 ended with status $(cat "$WORK/status")"
    fi
}
