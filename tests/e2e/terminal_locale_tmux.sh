#!/usr/bin/env bash
# The report program in a real terminal (tmux) under a locale that is not
# UTF-8 and under NO_COLOR, every byte it sends recorded (pipe-pane):
#   LANG=C    the boxes come from the terminal's line-drawing set (curses'
#             alternate character set: tmux shows its cells as the set's
#             letters, l q k x m j t u), and no byte above 127 is sent;
#   NO_COLOR  no colour is sent (no SGR 30-49 or 90-107), the boxes and the
#             highlight are still drawn (bold, reverse).
# In the UTF-8 locale the same screen sends its boxes as UTF-8 and colours.
# Usage: terminal_locale_tmux.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"
tmux_or_skip

new_install demo
stand_in "$dir" MENU0

# first_menu NAME SETTINGS...: cusrep's first menu in the terminal with the
# settings given, its bytes in $WORK/NAME.bin; the screen in $screen. Esc ends it.
first_menu() {
    local name=$1
    shift
    rm -f "$WORK/status"
    tmux_start "$name" "cd '$dir' && env $* KW_DISPLAY=terminal KW_CLOCK='2026-12-22 09:05:00' \
        KW_PRINTER='$dir/printer.prn' '$BIN/cusrep'"
    tmux -L "$TMUX_SOCKET" pipe-pane -t "$name" -o "cat >'$WORK/$name.bin'"
    keys C-l  # the whole page again, now that its bytes are recorded
    wait_for "Cash & Account Customers" || return 1
    sleep 0.3
    screen=$(pane)
    keys Escape
    wait_end "cusrep ($*)"
    tmux -L "$TMUX_SOCKET" kill-session -t "$name" 2>/dev/null
}
high_bytes() { LC_ALL=C grep -c -P '[\x80-\xff]' "$1"; }
colour_sequences() { LC_ALL=C grep -c -P '\x1b\[([0-9]+;)*(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9]+)*m' "$1"; }

first_menu plain LC_ALL=C.UTF-8 NO_COLOR=
check '[[ $screen == *"╔════"*"║CUSTOMER SELECTION"* ]]' "UTF-8: no box drawn: $(head -n 4 <<<"$screen")"
check '[ "$(high_bytes "$WORK/plain.bin")" -gt 0 ]' "UTF-8: no UTF-8 bytes sent"
check '[ "$(colour_sequences "$WORK/plain.bin")" -gt 0 ]' "UTF-8: no colour sent"

first_menu ascii LANG=C LC_ALL=C
check '[[ $screen == *"lqqqq"*"k"*"xCUSTOMER SELECTION"*"x"*"tqqqq"*"u"*"mqqqq"*"j"* ]]' \
    "LANG=C: the box is not from the line-drawing set: $(head -n 9 <<<"$screen")"
check '[[ $screen == *"Customer Master Reports"*"Kingsway Cleaners"* ]]' "LANG=C: the text is missing"
check '[ "$(high_bytes "$WORK/ascii.bin")" = 0 ]' "LANG=C: bytes above 127 were sent"
check 'LC_ALL=C grep -q -P "\x0e|\x1b\(0" "$WORK/ascii.bin"' "LANG=C: the line-drawing set was never chosen"

first_menu mono LC_ALL=C.UTF-8 NO_COLOR=1
check '[[ $screen == *"╔════"*"║CUSTOMER SELECTION"* ]]' "NO_COLOR: no box drawn: $(head -n 4 <<<"$screen")"
check '[ "$(colour_sequences "$WORK/mono.bin")" = 0 ]' "NO_COLOR: colour sequences were sent"
check 'LC_ALL=C grep -q -P "\x1b\[([0-9]+;)*(1|7)m" "$WORK/mono.bin"' "NO_COLOR: neither bold nor reverse was sent"
finish
