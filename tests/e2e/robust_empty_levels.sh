#!/usr/bin/env bash
# The "Levels" folder is empty: the chosen level file does not exist. The
# reader's defaults give a screen-sized level of one column, which is played
# (its two enemies appear); the game quits with status 0.
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"
empty_folder Levels
e2e_start brasselwick

enter_level_select
play_level 60 rock1
quit_from_level_select

columns=$(grep -c "^pushed back, about to get column to look for$" "$work/stdout.txt")
[ "$columns" -eq 1 ] || fail "a missing level file must read as one column, read $columns"
expect_level_shown rock1
echo "robust_empty_levels: ok"
