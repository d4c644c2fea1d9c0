#!/usr/bin/env bash
# Each screen's share of one processor core, as the game runs under Xvfb:
# the processor time the game's process took (from /proc) over the wall time
# it stood on the screen. A benchmark, run by hand on a quiet machine, never
# by the test suite. Goals: the title, the level select and the pause at most
# 3 % each; a level with "framelimit = 60" at most 20 %.
#
#   scripts/xvfb-run-here bench/cpu_share.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR defaults to build/, SECONDS (how long each screen is measured)
# to 4. Run from the repository root.
set -u
cd "$(dirname "$0")/.."
. tests/e2e/lib.inc
build=$(cd "${1:-build}" && pwd)
seconds=${2:-4}
e2e_setup "$build"

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of the game, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
# measure NAME [SECONDS]: the share of a core over the next SECONDS.
measure() {
    local span=${2:-$seconds} before from after to
    before=$(cpu_ticks) from=$(now_ms)
    sleep "$span"
    after=$(cpu_ticks) to=$(now_ms)
    awk -v name="$1" -v t=$((after - before)) -v hz="$ticks_per_second" -v ms=$((to - from)) \
        'BEGIN { printf "%-28s %5.1f %% of a core over %.1f s\n", name, 100 * t / hz / (ms / 1000), ms / 1000 }'
}
settle() { sleep 0.5; }
video_settings() { printf '[video]\ndisplay = fullscreen\nscale = fit\nframelimit = %s\n' "$1" >"$work/settings.ini"; }

# Levels: the shipped ones, with the small level won a few steps from the
# start as "Rock 2" for the victory picture.
rm -f "$work/Levels"
mkdir "$work/Levels"
for level in "$repo"/Levels/*.lvl; do ln -s "$level" "$work/Levels/"; done
ln -sf "$repo/tests/fixtures/progress/near_end.lvl" "$work/Levels/rock_2.lvl"

echo "screen                       share"
video_settings 0
e2e_start brasselwick
settle
measure "title"
hold_key F1
settle
measure "credits"
hold_key Return
settle
hold_key F2
settle
measure "options"
hold_key Escape
settle
hold_key Return
wait_for_level_select
xdotool mousemove 900 60
settle
measure "level select"
click_at 900 60
wait_for_level "$work/level.png"
settle
measure "level, no frame limit"
hold_key p
settle
measure "pause"
hold_key p
hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
hold_key Escape 0.5
e2e_expect_exit_ok

video_settings 60
e2e_start brasselwick
hold_key Return
wait_for_level_select
xdotool mousemove 900 60
settle
click_at 900 60
wait_for_level "$work/level.png"
settle
measure "level, framelimit = 60"
hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
# Rock 2 is won by running right: the victory picture stays about 1.5 s.
click_at 900 190
wait_for_screen_change "$work/select-again.png" "$work/level2.png" "the level to start"
xdotool keydown Right
sleep 0.6
xdotool keyup Right
wait_for_screen_change "$work/level2.png" "$work/victory.png" "the victory picture" 200000 10
measure "victory picture" 1
wait_for_level_select_again "$work/select-end.png"
hold_key Escape 0.5
e2e_expect_exit_ok
