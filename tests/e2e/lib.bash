# Shared helpers of the end-to-end tests: sourced, not run.
# Usage in a test: source "$(dirname "$0")/lib.bash" "$@"
BIN=$(cd "${1:?bin dir}" && pwd)
SRC=$(cd "${2:?source dir}" && pwd)
WORK=$(mktemp -d)
# Rows of snapshots are cut by characters (box drawing is UTF-8), whatever
# locale the test is started in.
export LC_ALL=C.UTF-8
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { if eval "$1"; then :; else fail "$2"; fi; }
finish() { [ "$failures" -eq 0 ] && echo "ok" || { echo "$failures failure(s)"; exit 1; }; }

# A fresh demo installation in a directory of its own, dated from the tests'
# day (the programs run with KW_CLOCK on that day too).
new_install() {
    local dir="$WORK/$1"
    rm -rf "$dir"
    KW_CLOCK=2026-12-22 "$BIN/kwdemo" "$dir" >/dev/null || fail "kwdemo $dir"
    echo "$dir"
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
