#!/usr/bin/env bash
# The real game with "framelimit = 30" in settings.ini: in a level the frames
# drawn a second, counted by the level drawing's usage counter in "log.txt"
# over three seconds, stay near 30 (between 15 and 45: drawn as fast as it
# can, the game draws hundreds).
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
fail() { echo "FAIL: $*"; exit 1; }

printf '[video]\ndisplay = fullscreen\nscale = fit\nframelimit = 30\n' >"$work/settings.ini"
e2e_start brasselwick
hold_key Return
wait_for_level_select
click_at 512 60
wait_for_level "$work/level.png"

frames_drawn() { awk -F' *= *' '$1 == "CurrLevelDraw1" { print $2 }' "$work/log.txt"; }
sleep 0.5
before=$(frames_drawn) from=$(now_ms)
sleep 3
after=$(frames_drawn) to=$(now_ms)
per_second=$(((after - before) * 1000 / (to - from)))
[ "$per_second" -ge 15 ] && [ "$per_second" -le 45 ] ||
    fail "$per_second frames a second with a limit of 30 ($before to $after in $((to - from)) ms)"

hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
hold_key Escape 0.5
e2e_expect_exit_ok
echo "frame_limit: ok ($per_second frames a second)"
