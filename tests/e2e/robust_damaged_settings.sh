#!/usr/bin/env bash
# A damaged "settings.ini": bytes that are never text, as a disk that lost
# power can leave, among the player's settings. Allegro's reader would hang on
# them before the window shows; the game mends them, plays a level, quits
# with status 0, and keeps the player's settings around the damage.
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"
{
    printf '[audio]\nmaxvolumemaster = 200\nnote = \xff\xa9\xa9\xa9\xa9\xa9\xa9\xa9\n\n'
    printf '[controls]\nmute = F7\n'
} >"$work/settings.ini"
play_rock1_and_quit
settings=$(tr -d ' ' <"$work/settings.ini")
LC_ALL=C grep -q $'[\xfe\xff]' "$work/settings.ini" && fail "the damaged bytes are still there"
grep -qx "maxvolumemaster=200" <<<"$settings" || fail "the master volume was lost: $settings"
grep -qx "mute=F7" <<<"$settings" || fail "the player's mute key was lost: $settings"
echo "robust_damaged_settings: ok"
