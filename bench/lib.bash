# What the benchmark scripts share; sourced by them, after `set -u`.

# bench_arguments USAGE OPTION=VARIABLE... -- ARGUMENTS...: reads the options
# named (each followed by a folder of programs, set into VARIABLE as an
# absolute path), then BIN_DIR into BIN; what follows is left in BENCH_ARGS.
# An option not named, or a folder that is missing, ends the script with 2.
bench_arguments() {
    local usage=$1
    shift
    local -A variables=()
    while [ "$1" != -- ]; do
        variables[${1%%=*}]=${1#*=}
        shift
    done
    shift
    local folder
    while [ $# -gt 0 ]; do
        case $1 in
            --*)
                [ -n "${variables[$1]:-}" ] || { echo "$usage" >&2; exit 2; }
                folder=$(cd "${2:?$usage}" && pwd) || exit 2
                printf -v "${variables[$1]}" '%s' "$folder"
                shift 2
                ;;
            *) break ;;
        esac
    done
    BIN=$(cd "${1:?$usage}" && pwd) || exit 2
    shift
    # shellcheck disable=SC2034  # read by the sourcing script
    BENCH_ARGS=("$@")
}

# bench_workspace: a temporary folder in WORK, removed when the script ends.
bench_workspace() {
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
}

# bench_demo FOLDER [KWDEMO_OPTIONS...]: the demo installation of BIN's kwdemo
# written into FOLDER; the script ends when it cannot be.
bench_demo() {
    "$BIN/kwdemo" "$@" >/dev/null || { echo "kwdemo failed" >&2; exit 1; }
}

# median NUMBERS...: the middle one.
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# bench_need_gnu_time: ends the script unless GNU time is there for the peak
# memory.
bench_need_gnu_time() {
    if ! /usr/bin/time -f %M true >/dev/null 2>&1; then
        echo "GNU time (/usr/bin/time) is needed for the peak memory" >&2
        exit 1
    fi
}

# bench_sides: the sides that take turns into the array sides: new (BIN),
# then old (OLD) when a baseline was given.
bench_sides() {
    sides=(new)
    [ -n "${OLD:-}" ] && sides+=(old)
}

# bench_bin SIDE: that side's folder of programs.
bench_bin() {
    if [ "$1" = old ]; then echo "$OLD"; else echo "$BIN"; fi
}

# bench_rounds RUNS TIMED_RUN [DESCRIBE]: RUNS rounds in which the sides take
# turns. TIMED_RUN SIDE BIN_DIR runs once with its peak memory in
# $WORK/peak (GNU time) and prints its milliseconds, or fails and the script
# ends; DESCRIBE SIDE prints what the round's line tells after the figures.
# The figures go into times[SIDE] and peaks[SIDE] (associative arrays).
bench_rounds() {
    local runs=$1 timed=$2 describe=${3:-} run side ms peak extra
    for ((run = 1; run <= runs; run++)); do
        for side in "${sides[@]}"; do
            ms=$("$timed" "$side" "$(bench_bin "$side")") || exit 1
            peak=$(tail -n 1 "$WORK/peak")
            # shellcheck disable=SC2004  # associative arrays, declared by the script
            times[$side]+="$ms "
            # shellcheck disable=SC2004
            peaks[$side]+="$peak "
            extra=""
            [ -n "$describe" ] && extra=", $("$describe" "$side")"
            echo "run $run $side: $ms ms, peak $peak KiB$extra"
        done
    done
}

# bench_medians SIDE: the side's median time and peak memory.
bench_medians() {
    # shellcheck disable=SC2086  # the figures are words of one string
    echo "median $(median ${times[$1]}) ms, peak $(median ${peaks[$1]}) KiB"
}

# bench_strace_counts FILE: the total and the most frequent system calls of
# a strace -c table (calls in the 4th column, the name in the last, then the
# total row).
bench_strace_counts() {
    local total top
    total=$(awk '/^-/ {rule++; next} rule == 2 {print $4}' "$1")
    top=$(awk '/^-/ {rule++; next} rule == 1 && NF >= 5 {print $4, $NF}' "$1" |
        sort -rn | head -n 4 | awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $1}')
    echo "$total system calls (strace): $top"
}

# bench_ratio WANTED DECIMALS: the ratio of the median times, new over old,
# against the most it may be.
bench_ratio() {
    # shellcheck disable=SC2086  # the figures are words of one string
    awk -v new="$(median ${times[new]})" -v old="$(median ${times[old]})" -v wanted="$1" \
        -v decimals="$2" 'BEGIN {
        r = new / old
        printf "time new / old = %." decimals "f (wanted at most %.2f)  %s\n", r, wanted,
            r <= wanted ? "ok" : "TOO SLOW" }'
}

# bench_headless_run FOLDER PROGRAM MARK MISSING BIN_DIR PRINTER_FILE
# [WRAPPER...]: BIN_DIR's PROGRAM run headless in FOLDER from the key script
# FOLDER/keys.txt on 12/22/26, printing into PRINTER_FILE; the script (or
# the subshell) ends unless it ends normally with MARK in the printer file
# (MISSING tells what is missing).
bench_headless_run() {
    local folder=$1 program=$2 mark=$3 missing=$4 bin=$5 printer=$6
    shift 6
    rm -f "$printer"
    (cd "$folder" && env KW_DISPLAY=headless KW_CLOCK="2026-12-22 09:05:00" \
        KW_KEYS="$folder/keys.txt" KW_PRINTER="$printer" "$@" "$bin/$program" \
        </dev/null >/dev/null 2>"$WORK/err")
    local status=$?
    if [ $status -ne 0 ] || ! grep -aq "$mark" "$printer"; then
        echo "$bin/$program: status $status, $missing: $(tail -c 400 "$WORK/err")" >&2
        exit 1
    fi
}

# bench_timed_printout RUN SIDE BIN_DIR: RUN BIN_DIR PRINTER_FILE WRAPPER...
# once into SIDE's printer file, under GNU time for the peak memory; prints
# its milliseconds.
bench_timed_printout() {
    local run=$1 side=$2 bin=$3 start
    start=$(date +%s%N)
    "$run" "$bin" "$WORK/$side.prn" /usr/bin/time -f %M -o "$WORK/peak"
    echo $((($(date +%s%N) - start) / 1000000))
}

# bench_printout_summaries SYSCALLS: each side's medians, the size of its
# printer file ($WORK/SIDE.prn) and what SYSCALLS BIN_DIR tells of one more run.
bench_printout_summaries() {
    local side bin
    for side in "${sides[@]}"; do
        bin=$(bench_bin "$side")
        echo "$side ($bin): $(bench_medians "$side")," \
            "output $(stat -c %s "$WORK/$side.prn") bytes; $("$1" "$bin")"
    done
}
