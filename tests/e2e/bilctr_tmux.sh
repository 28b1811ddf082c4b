#!/usr/bin/env bash
# Drives the billing-center program in a real terminal (tmux) on the demo
# installation: the billing-center file is built and listed through the menu,
# and Esc on the menu hands over to CUSMNT (a stand-in that records that it ran).
# Usage: bilctr_tmux.sh BIN_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.bash" "$@"
tmux_or_skip

new_install demo
stand_in "$dir" CUSMNT

tmux_start bilctr \
    "cd '$dir' && KW_DISPLAY=terminal KW_CLOCK='2026-12-22 09:05:00' '$BIN/bilctr'"

wait_for "Build Billing Center File" || exit 1
keys 1
wait_for "Press <+> To Create Billing Center File" || exit 1
keys +
wait_for "Select Option" || exit 1
[[ -f "$dir/Kwc3.Mas" || -f "$dir/KWC3.MAS" ]] || fail "no billing-center data file"
keys 2
wait_for "Press <Enter>" || exit 1
[[ $(pane) == *"Finished... Press <Enter>"* || $(pane) == *"Press <Enter> For More"* ]] || fail "listing: $(pane)"
while [[ $(pane) == *"Press <Enter> For More"* ]]; do keys Enter; sleep 0.3; done
keys Enter
wait_for "Select Option" || exit 1
keys Escape
wait_end bilctr
[[ -f "$dir/ran-CUSMNT" ]] || fail "CUSMNT did not run"
finish
