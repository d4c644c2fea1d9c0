#!/usr/bin/env bash
# The real game on a 1920 x 1080 screen with no settings.ini: full screen at
# the desktop's own size, the title scaled to fill the screen's height (1440 x
# 1080, black bars left and right); F11 switches to a window (the largest of
# the frame's shape within nine tenths of the desktop, 1296 x 972) and back;
# the first run writes the "video" defaults.
set -u
. "$(dirname "$0")/lib.inc"
e2e_on_screen 1920x1080x16 "$0" "$@"
e2e_setup "$1"
fail() { echo "FAIL: $*"; exit 1; }

[ "$(x_screen_size)" = "1920 1080" ] || fail "the X screen is $(x_screen_size), not 1920 x 1080"
e2e_start brasselwick

# Where the picture lies: WIDTH HEIGHT LEFT TOP of what is not black.
picture_box() { not_black_box "$1" | tr 'x+' '  '; }
# The picture fills HEIGHT (within 4 pixels) and is WIDTH wide, at LEFT TOP.
picture_fills() { # SHOT WIDTH HEIGHT LEFT TOP
    local w h x y
    read -r w h x y < <(picture_box "$1")
    wait_detail="the picture is ${w}x${h}+${x}+${y}"
    [ $((w - $2)) -le 0 ] && [ $((w - $2)) -ge -4 ] && [ $((h - $3)) -le 0 ] && [ $((h - $3)) -ge -4 ] &&
        [ "$x" -ge "$4" ] && [ "$x" -le $(($4 + 4)) ] && [ "$y" -ge "$5" ] && [ "$y" -le $(($5 + 4)) ]
}
screen_shows_picture() { screenshot "$1"; picture_fills "$@"; }

full=$(not_black_percent "$work/title.ppm")
[ "$full" -ge 60 ] || fail "the title covers $full % of the screen, want at least 60 %"
picture_fills "$work/title.ppm" 1440 1080 240 0 || fail "full screen: $wait_detail, want 1440x1080+240+0"

# F11: a window of 1296 x 972 showing the whole title.
hold_key F11
wait_until 10 "a window after F11" screen_shows_picture "$work/window.ppm" 1296 972 0 0
[ "$(game_window_size)" = "1296 972" ] || fail "the window is $(game_window_size), want 1296 972"

# F11 again: full screen, the title as it was.
hold_key F11
wait_until 10 "full screen again after F11" screen_shows_picture "$work/full-again.ppm" 1440 1080 240 0
wait_for_screen_like "$work/title.ppm" "$work/full-again.ppm" "the title as before" 5000 10

# Escape leaves the title for the level select, Escape there quits.
hold_key Escape 0.5
e2e_expect_exit_ok
video_setting() { awk -F' *= *' -v k="$1" '/^\[/ { s = ($0 == "[video]") } s && $1 == k { print $2 }' "$work/settings.ini"; }
[ "$(video_setting display)" = fullscreen ] && [ "$(video_setting scale)" = fit ] &&
    [ "$(video_setting framelimit)" = 0 ] || { cat "$work/settings.ini"; fail "the video defaults were not written"; }
echo "display_fit: ok"
