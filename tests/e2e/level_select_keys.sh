#!/usr/bin/env bash
# The real game, on the level select by keys: the first Down lights the first
# row (wherever the pointer rests) and the next ones move on, Up moves back,
# and Enter plays the lit level; after the win the next level's row is lit.
# Every level is the small level won a few steps from the start, so the
# progress file names the level Enter chose. The Enter that leaves the title
# chooses nothing, and no click is counted.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
levels_all_as "$repo/tests/fixtures/progress/near_end.lvl"
e2e_start brasselwick

fail() { echo "FAIL: $*"; [ -f "$work/stderr.txt" ] && tail -20 "$work/stderr.txt"; cat "$work/progress.txt" 2>/dev/null; exit 1; }

# The highlight's frame runs down the left edge of its row.
lit() { pixel_is 3 $(($1 * 128 + 64)) 200 255 200 255 0 150 "$2"; }
lit_row() { lit "$1" "$3" && ! lit "$2" "$3"; }
# Back on the level select with the next row lit: as before Enter but for the mark.
back_lit() { same_as "$work/lit3.png" 60000 "$1" && lit_row 3 2 "$1"; }

# The pointer rests on the top row, at the right edge.
xdotool mousemove 1000 60
screenshot "$work/title.png"
hold_key Return
wait_for_screen "$work/select.png" 10 differs_from "$work/title.png" 100000 || fail "no level select after Enter"
sleep 0.5
screenshot "$work/select.png"
for row in 0 1 2 3 4 5; do lit "$row" "$work/select.png" && fail "row $row is lit before any key"; done

hold_key Down 0.25
hold_key Down 0.25
hold_key Down 0.25
wait_for_screen "$work/lit2.png" 10 lit_row 2 3 || fail "three Downs did not light row 2"
hold_key Down 0.25
wait_for_screen "$work/lit3.png" 10 lit_row 3 2 || fail "Down did not move the light to row 3"
hold_key Up 0.25
wait_for_screen "$work/lit2-again.png" 10 lit_row 2 3 || fail "Up did not move the light back to row 2"
[ -e "$work/progress.txt" ] && fail "a level was played before Enter"

hold_key Return
wait_for_screen "$work/level.png" 15 differs_from "$work/lit2.png" 300000 || fail "Enter did not start a level"
hold_key Right 0.6
# The victory picture, then the level select again, the next row lit.
wait_for_screen "$work/select-again.png" 20 back_lit || fail "not back on the level select, row 3 lit"
grep -Eqx "[0-9]+ Levels/classical_1.lvl" "$work/progress.txt" || fail "Enter did not play Levels/classical_1.lvl"
[ "$(grep -c lvl "$work/progress.txt")" -eq 1 ] || fail "more than one level won"

hold_key Escape 0.5
e2e_expect_exit_ok
grep -q "10leavingMenu" "$work/log.txt" && fail "a click was counted"
echo "level select keys: ok"
