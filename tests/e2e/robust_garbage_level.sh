#!/usr/bin/env bash
# Level files full of garbage: "Levels/rock_1.lvl" is 64 KiB of random bytes;
# "Levels/rock_2.lvl" has a believable head, but the hero starts left of the
# level and every column is random characters above a floor. Both are played and
# the game quits with status 0.
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"
own_levels_folder
rm -f "$work/Levels/rock_1.lvl" "$work/Levels/rock_2.lvl"
garbage_bytes 12 65536 >"$work/Levels/rock_1.lvl"
{
    printf '[LevelLayout]\nWIDTH = 96\nMAX_LEVEL_WIDTH = 1536\nMAX_LEVEL_HEIGHT = 1024\n'
    printf 'PLAYER_XSTART = -40\nPLAYER_YSTART = 900\n'
    for column in $(seq 0 95); do
        # Left out: line ends, which would start a new line; enemy letters,
        # spikes and the level end, or the hero would be killed by the crowd
        # or win before he is seen to play; and bytes above 127, which
        # Allegro reads as UTF-8 and may turn into spikes or a swallowed line
        # end.
        printf 'c%x = __%s\n' "$column" \
            "$(garbage_bytes "$column" 120 | tr -d '\n\r\0\200-\377aAsStTrRxXzZnNe>' | head -c 80)"
    done
} >"$work/Levels/rock_2.lvl"
e2e_start brasselwick

enter_level_select
play_level 60 rock1
play_level 190 rock2
quit_from_level_select

expect_level_read 2
expect_level_shown rock1
expect_level_shown rock2
echo "robust_garbage_level: ok"
