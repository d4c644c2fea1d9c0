#!/usr/bin/env bash
# The real game on a 2560 x 1600 screen with "display = window" and
# "scale = 2" in settings.ini: a window of 2048 x 1536, two screen pixels a
# game pixel; a click on the level select's second row, at twice its height in
# the frame, starts that row's level ("Levels/rock_2.lvl", the only level
# there: any other row would read a missing file as one column).
set -u
. "$(dirname "$0")/lib.inc"
e2e_on_screen 2560x1600x16 "$0" "$@"
e2e_setup "$1"
fail() { echo "FAIL: $*"; exit 1; }

printf '[video]\ndisplay = window\nscale = 2\nframelimit = 0\n' >"$work/settings.ini"
rm -f "$work/Levels"
mkdir "$work/Levels"
ln -s "$repo/Levels/rock_2.lvl" "$work/Levels/rock_2.lvl"

e2e_start brasselwick
[ "$(game_window_size)" = "2048 1536" ] || fail "the window is $(game_window_size), want 2048 1536"

hold_key Return
xdotool mousemove 1024 120
wait_for_level_select
# Row 1 spans frame heights 128 to 255; 190 in the frame is 380 on the screen
# (where the frame's own 380 would be row 2).
click_at 1024 380
wait_for_level "$work/level.png"
hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
hold_key Escape 0.5
e2e_expect_exit_ok

columns=$(grep -c "^pushed back, about to get column to look for$" "$work/stdout.txt")
[ "$columns" -gt 1 ] || fail "row 1's level was not read (columns read: $columns)"
echo "display_window: ok"
