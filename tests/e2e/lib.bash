# Shared helpers of the end-to-end tests: sourced, not run.
# Usage in a test: source "$(dirname "$0")/lib.bash" "$@"
BIN=$(cd "${1:?bin dir}" && pwd)
SRC=$(cd "${2:?source dir}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { if eval "$1"; then :; else fail "$2"; fi; }
finish() { [ "$failures" -eq 0 ] && echo "ok" || { echo "$failures failure(s)"; exit 1; }; }

# A fresh demo installation in a directory of its own.
new_install() {
    local dir="$WORK/$1"
    rm -rf "$dir"
    "$BIN/kwdemo" "$dir" >/dev/null || fail "kwdemo $dir"
    echo "$dir"
}

# Row r (1-25) of the last snapshot in a snapshot file.
last_snapshot_row() {
    local file=$1 row=$2
    awk -v r="$row" '/^=== screen/{n=0; delete rows; inside=1; next} /^--- attributes/{inside=0} inside{n++; rows[n]=$0} END{print rows[r]}' "$file"
}
last_snapshot_header() { grep '^=== screen' "$1" | tail -n 1; }

# A stand-in exit program that records that it ran.
stand_in() {
    local dir=$1 name=$2
    printf '#!/bin/sh\necho "%s ran in $(pwd)" > ran-%s\n' "$name" "$name" > "$dir/$name"
    chmod +x "$dir/$name"
}
