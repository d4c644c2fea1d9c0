#!/usr/bin/env bash
# The real game: in the first level, with Space held so the hero keeps
# hopping, P shows the "Paused" panel and the picture stands still for a
# second; P again takes the panel away and the hopping goes on. A second
# pause is left with Escape, which ends the level as it does in play; Escape
# on the level select quits with status 0.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
e2e_start brasselwick

fail() { echo "FAIL: $*"; [ -f "$work/stderr.txt" ] && tail -20 "$work/stderr.txt"; exit 1; }
keep_shot() { [ -d "${E2E_SHOTS:-}" ] && cp "$1" "$E2E_SHOTS/"; true; }

# The panel's yellow frame crosses the middle of the screen at this height.
panel_frame=(512 175 200 255 180 245 0 110)

screenshot "$work/title.png"
hold_key Return
wait_for_screen "$work/select.png" 10 differs_from "$work/title.png" 100000 || fail "no level select after Enter"
click_at 512 60
wait_for_screen "$work/level.png" 15 differs_from "$work/select.png" 300000 || fail "the level did not start"

xdotool keydown space
wait_for_screen "$work/hopping.png" 10 differs_from "$work/level.png" 200 || fail "the hero does not hop"
hold_key p 0.25
wait_for_screen "$work/paused.png" 10 pixel_is "${panel_frame[@]}" || fail "no pause panel"
keep_shot "$work/paused.png"
sleep 1
screenshot "$work/paused-later.png"
frozen=$(shot_difference "$work/paused.png" "$work/paused-later.png")
[ "$frozen" -eq 0 ] || fail "the paused picture changed ($frozen pixels) while Space was held"

hold_key p 0.25
wait_for_screen "$work/resumed.png" 10 not pixel_is "${panel_frame[@]}" || fail "the panel stayed after P"
wait_for_screen "$work/resumed-later.png" 10 differs_from "$work/resumed.png" 200 || fail "the world did not go on after P"
xdotool keyup space

# Escape in a pause leaves the level.
hold_key p 0.25
wait_for_screen "$work/paused-again.png" 10 pixel_is "${panel_frame[@]}" || fail "no pause panel the second time"
hold_key Escape 0.5
wait_for_screen "$work/select-again.png" 10 same_as "$work/select.png" 50000 || fail "Escape in the pause did not leave the level"
hold_key Escape 0.5
e2e_expect_exit_ok
echo "pause: ok"
