#!/usr/bin/env bash
# Drives the window demo in a real terminal (tmux): the menu's frame, title
# and selection bar appear where the window library puts them, the arrow keys
# move the bar, a scrolling list pages, and Esc leaves.
# Usage: windemo_tmux.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"
tmux_or_skip

# count characters of screen row $1 from column $2 (both counted from 1).
cells() {
    local line
    line=$(row "$1")
    echo "${line:$(($2 - 1)):$3}"
}
# True when the text on screen row $1 starts right after an attribute change
# (the selection bar is the one cell of the item area drawn differently).
barred() {
    local line pattern
    line=$(pane_escapes | sed -n "${1}p")
    pattern=$'\e''\[[0-9;]*m'"$2"
    [[ $line =~ $pattern ]]
}

# True when the bar is on menu row $1 alone (screen rows 7 to 9 hold the
# three items).
bar_only_on() {
    local r
    local -a items=("" "" "" "" "" "" "" "1 Scrolling List" "2 Form" "3 Table")
    for r in 7 8 9; do
        if [[ $r == "$1" ]]; then
            barred "$r" "${items[$r]}" || return 1
        else
            barred "$r" "${items[$r]}" && return 1
        fi
    done
    return 0
}

# The bar reaches menu row $1 within 5 seconds (the terminal may lag the keys).
expect_bar() {
    local i
    for ((i = 0; i < 50; i++)); do
        bar_only_on "$1" && return 0
        sleep 0.1
    done
    fail "$2: the bar is not on screen row $1 alone"
    pane_escapes | sed -n 7,9p | cat -v
}

tmux_start demo \
    "cd '$WORK' && KW_DISPLAY=terminal KW_CLOCK=1995-01-31 KW_SCREEN='$WORK/screen.txt' \
     '$BIN/windemo'"

wait_for "Select Option" || exit 1

# The menu: title of 20 at column 30, heading box rows 4-6, items 7-9, frame
# columns 29 and 50.
top="┌────────────────────┐"
joined="├────────────────────┤"
bottom="└────────────────────┘"
[[ $(cells 4 29 22) == "$top" ]] || fail "top border: \"$(cells 4 29 22)\""
[[ $(cells 5 29 22) == "│Window Demo         │" ]] || fail "title line: \"$(cells 5 29 22)\""
[[ $(cells 6 29 22) == "$joined" ]] || fail "joined border: \"$(cells 6 29 22)\""
[[ $(cells 7 29 22) == "│1 Scrolling List    │" ]] || fail "item 1: \"$(cells 7 29 22)\""
[[ $(cells 9 29 22) == "│3 Table             │" ]] || fail "item 3: \"$(cells 9 29 22)\""
[[ $(cells 10 29 22) == "$bottom" ]] || fail "bottom border: \"$(cells 10 29 22)\""
[[ $(cells 22 20 41) == "<Arrows> Move  <Enter> Select  <Esc> Exit" ]] || fail "key bar"

expect_bar 7 "at the start"
keys Down
expect_bar 8 "after Down"
keys Down Down
expect_bar 9 "after Down past the last item"
keys Up
expect_bar 8 "after Up"

# Picking by number opens the scrolling list; PgDn shows the next ten rows.
keys 1
wait_for "Pick a Customer" || exit 1
[[ $(cells 6 9 22) == "║Customer 1          ║" ]] || fail "list row 1: \"$(cells 6 9 22)\""
barred 6 "Customer 1 " || fail "the bar is not on the first customer"
keys PageDown
wait_for "Customer 20" || exit 1
[[ $(cells 6 10 20) == "Customer 11         " ]] || fail "after PgDn: \"$(cells 6 10 20)\""
[[ $(cells 15 10 20) == "Customer 20         " ]] || fail "after PgDn: \"$(cells 15 10 20)\""
barred 6 "Customer 11" || fail "the bar is not on customer 11 after PgDn"
# The keypad's + - * type their characters (no item begins with them), never
# an Esc: the list stays, its bar where it was.
keys KP+ KP- KP*
sleep 0.5
pane | grep -qF "Pick a Customer" || fail "the keypad keys left the list"
barred 6 "Customer 11" || fail "the bar moved on the keypad keys"
keys Escape
wait_for "Select Option" || exit 1
[[ $(cells 4 29 22) == "$top" ]] || fail "the menu is back"

# Esc on the menu ends the program normally.
keys Escape
wait_end windemo
grep -q "^=== screen " "$WORK/screen.txt" 2>/dev/null || fail "no last snapshot"
finish
