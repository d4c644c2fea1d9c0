#!/usr/bin/env bash
# The editor build in a window at 1x and then at 2x: the same painting, made
# at the same spots of the game's picture (twice the screen pixels at 2x),
# paints the same cells: the two saved levels hold the same columns, with the
# row of spikes painted in both.
set -u
. "$(dirname "$0")/lib.inc"
e2e_on_screen 2560x1600x16 "$0" "$@"
e2e_setup "$1"
fail() { echo "FAIL: $*"; exit 1; }

# The number of cells holding `char` in the column keys of a level file.
cells_of() { grep -E '^c[0-9a-f]+ *= *' "$2" | sed 's/^[^=]*= *//' | tr -cd "$1" | wc -c; }

# paint_and_save SCALE FILE: Rock 1 in edit mode, seven spike cells painted
# along a line high in the view, saved as FILE, then quit.
paint_and_save() {
    local scale=$1 x
    printf '[video]\ndisplay = window\nscale = %s\nframelimit = 0\n' "$scale" >"$work/settings.ini"
    e2e_start brasselwick-editor
    hold_key Return
    xdotool mousemove $((512 * scale)) $((300 * scale))
    wait_for_level_select
    click_at $((512 * scale)) $((60 * scale))
    wait_for_level "$work/level.png"
    hold_key F12
    hold_key 3
    sleep 1 # the camera settles on the hero
    xdotool mousemove $((200 * scale)) $((120 * scale)); sleep 0.3
    xdotool mousedown 1; sleep 0.2
    for x in 216 232 248 264 280 296; do
        xdotool mousemove $((x * scale)) $((120 * scale)); sleep 0.2
    done
    xdotool mouseup 1; sleep 0.3
    xdotool keydown Control_L keydown s; sleep 0.3; xdotool keyup s keyup Control_L; sleep 0.3
    xdotool type --delay 120 "$2"; sleep 0.3
    xdotool keydown Return; sleep 0.2; xdotool keyup Return
    wait_for_file "$work/$2" "the saved level $2" 10
    sleep 0.5
    hold_key Escape 0.5
    wait_for_level_select_again "$work/select-again.png"
    hold_key Escape 0.5
    e2e_expect_exit_ok
}

paint_and_save 1 once.lvl
paint_and_save 2 twice.lvl
before=$(cells_of '>' "$repo/Levels/rock_1.lvl")
[ $(($(cells_of '>' "$work/once.lvl") - before)) -ge 5 ] || fail "the 1x painting left fewer than 5 new spikes"
diff <(grep -E '^c[0-9a-f]+ *=' "$work/once.lvl") <(grep -E '^c[0-9a-f]+ *=' "$work/twice.lvl") >"$work/diff.txt" ||
    { head -20 "$work/diff.txt"; fail "the 2x painting changed other cells than the 1x one"; }
echo "editor_scaled: ok"
