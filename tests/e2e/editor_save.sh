#!/usr/bin/env bash
# The editor build: choose a level, F12 for edit mode, choose spikes and
# paint a row of cells with the mouse held, Ctrl+S, type a file name, Enter;
# "Saved painted.lvl" stays on the screen and the level file on disk holds
# the painted cells. Then Escape twice quits.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"

# The number of cells holding `char` in the column keys of a level file.
cells_of() { grep -E '^c[0-9a-f]+ *= *' "$2" | sed 's/^[^=]*= *//' | tr -cd "$1" | wc -c; }

# True when the bottom line of the screen starts with an editor message as
# long as `text`: pink letters on black there and nothing else.
message_on_screen() {
    screenshot "$work/shot.png"
    /usr/bin/convert "$work/shot.png" -crop "$(( ${#1} * 8 ))x8+0+758" +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 {
            if ($3 >= 240 && $4 <= 16 && $5 >= 240) pink++
            else if ($3 > 16 || $4 > 16 || $5 > 16) other++
        } END { exit !(pink > 40 && other == 0) }'
}

e2e_start brasselwick-editor
hold_key Return            # title screen
wait_for_level_select
click_at 512 60            # Rock 1, the first row of the level select
wait_for_level "$work/level.png"
hold_key F12               # edit mode on
hold_key 3                 # insert spikes

# Paint seven cells along a line high in the view, one cell per step.
xdotool mousemove 200 120; sleep 0.3
xdotool mousedown 1; sleep 0.2
for x in 216 232 248 264 280 296; do
    xdotool mousemove "$x" 120; sleep 0.2
done
xdotool mouseup 1; sleep 0.3

# Save: the prompt reads the typed keys until Enter. "Saved painted.lvl"
# then stays on the bottom line for two seconds while the frames go on. The
# save syncs the file to the disk first, which on a busy disk can take a
# second or more, so the message is awaited for up to ten seconds.
xdotool keydown Control_L keydown s; sleep 0.3; xdotool keyup s keyup Control_L; sleep 0.3
xdotool type --delay 120 "painted.lvl"; sleep 0.3
xdotool keydown Return; sleep 0.2; xdotool keyup Return
saved_shown=
deadline=$(( $(date +%s%N) / 1000000 + 10000 ))
while [ "$(( $(date +%s%N) / 1000000 ))" -lt "$deadline" ]; do
    message_on_screen "Saved painted.lvl" && { saved_shown=1; break; }
done
[ -n "$saved_shown" ] || { echo "\"Saved painted.lvl\" is not on the screen after the save"; exit 1; }

hold_key Escape 0.5        # back to the level select
wait_for_level_select_again "$work/select-again.png"
hold_key Escape 0.5        # quit
e2e_expect_exit_ok

saved="$work/painted.lvl"
[ -f "$saved" ] || { echo "no painted.lvl written"; ls -la "$work"; cat "$work/stdout.txt" | grep -v "pushed back" | tail; exit 1; }
grep -qx "painted.lvl" "$work/stdout.txt" || { echo "no save trace line for painted.lvl"; exit 1; }
grep -Eq "^WIDTH *= *[1-9]" "$saved" || { echo "painted.lvl has no WIDTH"; cat "$saved" | head; exit 1; }
before=$(cells_of '>' "$repo/Levels/rock_1.lvl")
after=$(cells_of '>' "$saved")
echo "spikes: $before in the level, $after saved"
[ $((after - before)) -ge 5 ] || { echo "want at least 5 painted spike cells more in the saved level"; exit 1; }
echo "editor_save: ok"
