#!/usr/bin/env bash
# The real game shows a death and a win. On a level whose hero starts before
# a wall of spikes and has no checkpoint, holding Right kills him: the death
# is shown (the level's name written large over the frozen level) before the
# level select comes back. On the small level won a few steps from the start,
# the victory picture shows the run's time along its bottom: the picture
# above the panel is the shipped one, the panel differs from it.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
fail() { echo "FAIL: $*"; [ -d "${E2E_SHOTS:-}" ] && cp "$work"/*.png "$E2E_SHOTS/" 2>/dev/null; [ -f "$work/stderr.txt" ] && tail -20 "$work/stderr.txt"; exit 1; }
keep_shot() { [ -d "${E2E_SHOTS:-}" ] && cp "$1" "$E2E_SHOTS/"; true; }
# The band across the middle where the death's words stand, and the
# victory picture's bottom panel and what lies above it.
WORDS="1024x120+0+230"
PANEL="1024x110+0+658"
ABOVE="1024x640+0+0"

rm -f "$work/Levels"
mkdir "$work/Levels"
ln -s "$repo/tests/fixtures/checkpoints/spike_wall.lvl" "$work/Levels/rock_1.lvl"
ln -s "$repo/tests/fixtures/progress/near_end.lvl" "$work/Levels/rock_2.lvl"

e2e_start brasselwick
xdotool mousemove 1000 60
screenshot "$work/title.png"
hold_key Return
wait_for_screen "$work/select.png" 10 differs_from "$work/title.png" 100000 || fail "no level select after Enter"
sleep 0.5
screenshot "$work/select.png"

# Rock 1 (the spike wall): the first Enter lights its row, the second plays it.
hold_key Return
hold_key Return
wait_for_screen "$work/level.png" 15 differs_from "$work/select.png" 300000 || fail "the level did not start"
sleep 3.5 # the level's name shown at its start is gone again
screenshot "$work/alive.png"
xdotool keydown Right
dying() { [ "$(region_difference "$work/alive.png" "$1" "$WORDS")" -gt 3000 ] && differs_from "$work/select.png" 300000 "$1"; }
wait_for_screen "$work/death.png" 10 dying || { xdotool keyup Right; fail "no death shown"; }
xdotool keyup Right
keep_shot "$work/death.png"
wait_for_screen "$work/select-after-death.png" 15 same_as "$work/select.png" 60000 ||
    fail "not back on the level select after the death"

# Rock 2 (won in a moment): Down, Enter, then Right into its end.
hold_key Down
hold_key Return
wait_for_screen "$work/level2.png" 15 differs_from "$work/select-after-death.png" 300000 || fail "Rock 2 did not start"
xdotool keydown Right
victory() { differs_from "$work/level2.png" 300000 "$1" && ! same_as "$work/select.png" 60000 "$1"; }
wait_for_screen "$work/victory.png" 15 victory || { xdotool keyup Right; fail "no victory picture"; }
xdotool keyup Right
keep_shot "$work/victory.png"
/usr/bin/convert "$repo/data/victory.jpg" "$work/victory-plain.png"
above=$(region_difference "$work/victory-plain.png" "$work/victory.png" "$ABOVE")
panel=$(region_difference "$work/victory-plain.png" "$work/victory.png" "$PANEL")
[ "$above" -le 2000 ] || fail "the victory picture differs from the shipped one above its panel ($above pixels)"
[ "$panel" -gt 10000 ] || fail "no time panel on the victory picture ($panel pixels differ)"
hold_key space
wait_for_screen "$work/select-after-win.png" 15 same_as "$work/select.png" 60000 ||
    fail "not back on the level select after the win"
hold_key Escape 0.5
e2e_expect_exit_ok
grep -Eqx "[0-9]+ Levels/rock_2.lvl" "$work/progress.txt" || fail "the win of Rock 2 is not recorded"
echo "death and victory: ok"
