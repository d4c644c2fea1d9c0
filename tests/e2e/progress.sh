#!/usr/bin/env bash
# The real game records a won level and its time in "progress.txt" and marks
# the level on the level select: "Levels/rock_2.lvl" is the small level won a
# few steps from the start. Its row on the level select is compared before
# and after the win, in the same run and in the next one; a damaged progress
# file loses only its damaged lines, and is kept beside the new one.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
own_levels() {
    rm -f "$work/Levels"
    mkdir "$work/Levels"
    local level
    for level in "$repo"/Levels/*.lvl; do ln -s "$level" "$work/Levels/"; done
    ln -sf "$repo/tests/fixtures/progress/near_end.lvl" "$work/Levels/rock_2.lvl"
}
own_levels

fail() { echo "FAIL: $*"; [ -f "$work/stderr.txt" ] && tail -20 "$work/stderr.txt"; cat "$work/progress.txt" 2>/dev/null; exit 1; }
keep_shot() { [ -d "${E2E_SHOTS:-}" ] && cp "$1" "$E2E_SHOTS/"; true; }

# The second row (Rock 2), where the mark of its win is drawn, the third
# (Classical 1), lit on the way back from the win as the next level, and the rest.
ROW2="1024x128+0+128"
ROW3="1024x128+0+256"
POINTER=(1000 190) # on the second row, right edge: every screenshot has it there

# Title, then the level select; its screenshot in $work/$1.png.
to_level_select() {
    xdotool mousemove "${POINTER[@]}"
    screenshot "$work/title.png"
    hold_key Return
    wait_for_screen "$work/$1.png" 10 differs_from "$work/title.png" 100000 || fail "no level select after Enter"
    sleep 0.5
    screenshot "$work/$1.png"
}

# Clicks Rock 2, runs right into its end, and waits for the level select.
win_rock_2() {
    click_at "${POINTER[@]}"
    wait_for_screen "$work/level.png" 15 differs_from "$work/$1.png" 300000 || fail "the level did not start"
    hold_key Right 0.6
    wait_for_screen "$work/$2.png" 20 same_as "$work/$1.png" 60000 || fail "not back on the level select after the win"
    sleep 0.5
    screenshot "$work/$2.png"
}

# A mark on the second row, the third row lit, and nothing else changed
# between two screens but the pointer (a few hundred pixels; see below).
expect_mark() {
    local row lit rest
    row=$(region_difference "$1" "$2" "$ROW2")
    lit=$(region_difference "$1" "$2" "$ROW3")
    rest=$(( $(shot_difference "$1" "$2") - row - lit ))
    [ "$row" -gt 2000 ] || fail "no mark on Rock 2's row ($row pixels changed)"
    [ "$lit" -gt 500 ] || fail "the next level's row is not lit ($lit pixels changed)"
    [ "$rest" -le 600 ] || fail "$rest pixels changed outside Rock 2's and the next row"
}
# Two screens alike but for the third row's highlight, and the pointer, which
# a slow start (the sanitizer build) may find elsewhere: a mark is thousands
# of pixels, the pointer a few hundred at most.
alike_but_the_lit_row() {
    [ $(( $(shot_difference "$1" "$2") - $(region_difference "$1" "$2" "$ROW3") )) -le 600 ]
}
# expect_record MAX: one win of Rock 2 in at most MAX ticks.
expect_record() {
    grep -Eqx "[0-9]+ Levels/rock_2.lvl" "$work/progress.txt" || fail "the win of Rock 2 is not recorded"
    [ "$(head -n 1 "$work/progress.txt")" = "Brasselwick progress 1" ] || fail "the progress file has no heading"
    [ "$(wc -l <"$work/progress.txt")" -eq 2 ] || fail "the progress file holds more than the one win"
    [ -e "$work/progress.txt.tmp" ] && fail "the temporary file was left behind"
    local ticks
    ticks=$(cut -d' ' -f1 "$work/progress.txt" | tail -n 1)
    # Six cells to run, after the wait for the level's first picture; the
    # victory picture's time does not count, nor does the time on the menus.
    [ "$ticks" -ge 5 ] && [ "$ticks" -le "$1" ] || fail "a time of $ticks ticks for six cells (at most $1)"
}

# 1. No progress yet: no mark. The win records the level and marks its row.
e2e_start brasselwick
to_level_select fresh
win_rock_2 fresh won
keep_shot "$work/won.png"
expect_record 900
expect_mark "$work/fresh.png" "$work/won.png"
hold_key Escape 0.5
e2e_expect_exit_ok

# 2. The next run reads the file: the mark is there from the start.
e2e_start brasselwick
to_level_select next-run
alike_but_the_lit_row "$work/won.png" "$work/next-run.png" || fail "the next run does not show the mark"
hold_key Escape 0.5
e2e_expect_exit_ok

# 3. A damaged file: its damaged lines are dropped, its good record (of a
#    level of the player's, not on the level select) is kept by the next
#    win, and the old file is kept beside the new one as progress.txt.damaged.
#    Ten seconds on the level select first: they are not part of the time.
damaged=$'Brasselwick progress 1\n500 Levels/mine.lvl\n\001\002garbage\n12'
printf '%s' "$damaged" >"$work/progress.txt"
e2e_start brasselwick
to_level_select damaged
same_as "$work/fresh.png" 600 "$work/damaged.png" || fail "Rock 2 shows a mark it never won here"
sleep 10
win_rock_2 damaged rewritten
expect_mark "$work/fresh.png" "$work/rewritten.png"
grep -qx "500 Levels/mine.lvl" "$work/progress.txt" || fail "the good record of the damaged file was lost"
grep -Eqx "[0-9]+ Levels/rock_2.lvl" "$work/progress.txt" || fail "the win of Rock 2 is not recorded"
[ "$(wc -l <"$work/progress.txt")" -eq 3 ] || fail "the damaged lines were kept"
[ "$(cat "$work/progress.txt.damaged")" = "$damaged" ] || fail "the damaged file was not kept as progress.txt.damaged"
hold_key Escape 0.5
e2e_expect_exit_ok
echo "progress: ok"
