#!/usr/bin/env bash
# The "data" folder is empty: no picture, sound or song can be read. The game
# shows its plain menu screens, draws the level with the yellow fallback
# picture, plays it and quits with status 0.
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"
empty_folder data
play_rock1_and_quit
yellow=$(count_colour "$work/rock1-start.png" "255,255,0")
[ "$yellow" -ge 10000 ] || fail "the level was not drawn with the fallback picture ($yellow yellow pixels)"
echo "robust_empty_data: ok ($yellow fallback pixels on screen)"
