#!/usr/bin/env bash
# The real game: Enter on the title, click the first level, run right for a
# second, and see the level on the screen (its HUD in the top left corner, not
# the level-select picture, not the yellow fallback square); Escape returns to
# the level select, and Escape there quits with status 0.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
e2e_start brasselwick

# 0 to 255 per channel of one pixel of a picture: "r g b".
pixel_rgb() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

expect_colour() { # file x y name rmin rmax gmin gmax bmin bmax
    read -r r g b < <(pixel_rgb "$1" "$2" "$3")
    if [ "$r" -lt "$5" ] || [ "$r" -gt "$6" ] || [ "$g" -lt "$7" ] || [ "$g" -gt "$8" ] ||
       [ "$b" -lt "$9" ] || [ "${b}" -gt "${10}" ]; then
        echo "pixel ($2, $3) of $(basename "$1") is $r $g $b, not $4"; exit 1
    fi
}

# Pixels (out of 1024 x 768) that differ by more than 10 % between two pictures.
differing_pixels() { compare_shots "$1" "$2" 10%; }

# Share of the picture, in percent, that is the fallback picture's yellow.
yellow_percent() {
    /usr/bin/convert "$1" -fuzz 10% -fill white -opaque "rgb(255,255,0)" -fill black +opaque white \
        -format "%[fx:int(100*mean)]" info:
}

# Screenshots are kept in $E2E_SHOTS when that names a directory.
keep_shot() { [ -d "${E2E_SHOTS:-}" ] && cp "$1" "$E2E_SHOTS/"; true; }

hold_key Return
wait_for_level_select

click_at 512 60
wait_for_level "$work/level-start.png"
xdotool keydown Right; sleep 1; xdotool keyup Right
screenshot "$work/level.png"
keep_shot "$work/level.png"

# The HUD: white frame, red health bar, blue groove bar, at the screen's top left.
expect_colour "$work/level.png" 100 9 "the health bar's white frame" 200 255 200 255 200 255
expect_colour "$work/level.png" 150 20 "the red health bar" 200 255 0 60 0 60
expect_colour "$work/level.png" 150 50 "the blue groove bar" 0 60 0 60 200 255
changed=$(differing_pixels "$work/select.ppm" "$work/level.png")
[ "${changed%.*}" -gt 300000 ] || { echo "the level looks like the level select ($changed pixels differ)"; exit 1; }
yellow=$(yellow_percent "$work/level.png")
[ "$yellow" -lt 10 ] || { echo "$yellow % of the screen is the yellow fallback"; exit 1; }

hold_key Escape 0.5
wait_for_level_select_again "$work/select-again.png"
keep_shot "$work/select-again.png"
back=$(differing_pixels "$work/select.ppm" "$work/select-again.png")
[ "${back%.*}" -lt 50000 ] || { echo "not back at the level select ($back pixels differ)"; exit 1; }

hold_key Escape 0.5
e2e_expect_exit_ok
echo "level play: ok"
