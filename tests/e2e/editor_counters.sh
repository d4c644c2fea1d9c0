#!/usr/bin/env bash
# The usage counters after a real session of the game: title, two levels
# each left with Escape, Escape on the level select. "log.txt" is created by
# the session and holds every point reached: the menu clicks, two level
# starts and ends, the first-frame points once per level, the level drawing
# points once per frame (all six equal), and the quit.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"

count() { sed -n "s/^$1 *= *//p" "$work/log.txt"; }
expect() {
    local value
    value=$(count "$1")
    [ "$value" = "$2" ] || { echo "log.txt: $1 is '$value', want $2"; cat "$work/log.txt"; exit 1; }
}

# Whether "log.txt" counts at least $2 for key $1 (the game rewrites the
# file every frame, so a reading may catch it empty).
counted() { local value; value=$(count "$1" 2>/dev/null); wait_detail="$1 = ${value:-nothing}"; [ "${value:-0}" -ge "$2" ]; }

[ ! -e "$work/log.txt" ] || { echo "log.txt before the session"; exit 1; }
e2e_start brasselwick
hold_key Return
wait_for_level_select
# Each level stays on screen for at least five frames.
click_at 512 60            # Rock 1
wait_until 30 "five frames of Rock 1 counted in log.txt" counted CurrLevelDraw1 5
hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
frames=$(count CurrLevelDraw1)
click_at 512 700           # Trance 2
wait_until 30 "five frames of Trance 2 counted in log.txt" counted CurrLevelDraw1 $((frames + 5))
hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
hold_key Escape 0.5        # quit from the level select
e2e_expect_exit_ok

[ -f "$work/log.txt" ] || { echo "no log.txt"; exit 1; }
head -n 1 "$work/log.txt" | grep -qx "\[Counters\]" || { echo "log.txt does not start with [Counters]"; cat "$work/log.txt"; exit 1; }
clicks=$(count 10leavingMenu)
[ "${clicks:-0}" -ge 2 ] || { echo "10leavingMenu is '$clicks', want at least 2"; exit 1; }
for key in 20playLevel 21playLevelLoaded 210playLevelClick 211playLevelClick 212playLevelClick \
           213playLevelClick 214playLevelClick 30exitingPlayLevel; do
    expect "$key" 2
done
expect 205playLevelHasNoName 1
frames=$(count CurrLevelDraw1)
[ "${frames:-0}" -ge 10 ] || { echo "CurrLevelDraw1 is '$frames', want a count per frame of two levels"; exit 1; }
for n in 2 3 4 5 6; do
    expect "CurrLevelDraw$n" "$frames"
done
echo "editor_counters: ok ($frames frames, $clicks clicks)"
