#!/usr/bin/env bash
# The window's close button ends the game as Escape on the menus does: once
# on the title screen, once inside a level, which ends first as Escape ends
# it. Each close is compared with a run that leaves by Escape at the same
# place: exit status 0, "settings.ini" written, and the same usage counts in
# "log.txt" (the level's per-frame counts excepted, which depend on the frame
# rate). The close request goes to the window as a window manager sends it on
# a click of its close button (WM_DELETE_WINDOW), from close_window_helper.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
close_helper="$build_dir/tests/close_window_helper"

# Retries a check every 0.1 s for up to 20 s; fails the test with $1 if it
# never holds.
wait_for() {
    local what=$1; shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    echo "never happened: $what"; cat "$work/log.txt" 2>/dev/null; exit 1
}
counted() { grep -Eq "^$1 *= *[1-9][0-9]*$" "$work/log.txt" 2>/dev/null; }
counted_in() { grep -Eq "^$2 *= *1$" "$work/$1.log"; }
screen_shows_a_picture() {
    /usr/bin/import -window root "$work/shot.png" &&
        [ "$(/usr/bin/convert "$work/shot.png" -format '%[fx:mean > 0.02]' info:)" = 1 ]
}
screen_pixels() { /usr/bin/import -window root rgb:- | md5sum; }
screen_differs_from() { [ "$(screen_pixels)" != "$1" ]; }
# The counters of a finished run, without the per-frame ones.
counts_without_frames() { grep -v '^CurrLevelDraw' "$1" | grep '='; }

start_on_title() {
    rm -f "$work/log.txt" "$work/settings.ini"
    e2e_start brasselwick
    wait_for "the title picture" screen_shows_a_picture
}
start_in_level() {
    start_on_title
    local title
    title=$(screen_pixels)
    hold_key Return
    wait_for "the level-select screen" screen_differs_from "$title"
    click_at 512 60
    wait_for "the first level's first frame" counted CurrLevelDraw6
}
close_the_window() { "$close_helper" "$window" || { echo "close request not sent"; exit 1; }; }
leave_level_by_escape() {
    hold_key Escape 0.5
    wait_for "the level's end" counted 30exitingPlayLevel
}
# Ends a run: status 0 and "settings.ini" with the volumes the game writes
# as it ends; keeps the run's "log.txt" as $1.
finish_run() {
    e2e_expect_exit_ok
    grep -Eq '^maxvolumemaster *= *230$' "$work/settings.ini" 2>/dev/null ||
        { echo "$1: settings.ini not written"; cat "$work/settings.ini" 2>/dev/null; exit 1; }
    mv "$work/log.txt" "$work/$1.log" || { echo "$1: no log.txt"; exit 1; }
}
same_counts() {
    diff <(counts_without_frames "$work/$1.log") <(counts_without_frames "$work/$2.log") ||
        { echo "$2 counts differently from $1"; exit 1; }
}

# 1. On the title screen.
start_on_title
hold_key Escape 0.5
finish_run title-escape
start_on_title
close_the_window
finish_run title-close
same_counts title-escape title-close
counted_in title-close 205playLevelHasNoName || { echo "title close: not quit through the menus"; exit 1; }

# 2. Inside a level: it ends (counted as Escape ends it), then the menus quit.
start_in_level
leave_level_by_escape
hold_key Escape 0.5
finish_run level-escape
start_in_level
close_the_window
finish_run level-close
same_counts level-escape level-close
for key in 30exitingPlayLevel 205playLevelHasNoName; do
    counted_in level-close $key || { echo "level close: $key not counted once"; cat "$work/level-close.log"; exit 1; }
done
grep -Eq '^CurrLevelDraw6 *= *[1-9]' "$work/level-close.log" || { echo "level close: no frame counted"; exit 1; }
echo "close_window: ok"
