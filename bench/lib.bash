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
