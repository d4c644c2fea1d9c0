#!/usr/bin/env bash
# The real game: Enter on the title, hover and click on the level select,
# Escape out of the level, back at the level select, Escape quits with status 0.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
e2e_start brasselwick

hold_key Return
wait_for_level_select
# The pointer rests on each row for a moment, as a player's would.
xdotool mousemove 512 200; sleep 0.3
xdotool mousemove 512 450; sleep 0.3
click_at 512 60
wait_for_level "$work/level.png"
# The click started the first level: Escape leaves it, Escape again quits.
hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
hold_key Escape 0.5
e2e_expect_exit_ok
# The click reached the level-select screen: it counts itself in "log.txt".
grep -Eq "^10leavingMenu *= *[1-9][0-9]*$" "$work/log.txt" || { echo "click not seen"; cat "$work/log.txt"; exit 1; }
echo "menus: ok"
