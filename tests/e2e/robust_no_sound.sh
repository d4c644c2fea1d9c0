#!/usr/bin/env bash
# No sound device: every driver the game tries fails. The game plays a level
# in silence and quits with status 0. A first start records "NONE" as its
# driver in "settings.ini"; a player's settings from starts with sound keep
# their volumes and their driver (they used to be written back as 0 and
# "NONE").
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"
# ALSA's default device is a card that does not exist; a machine with an OSS
# device gets Allegro's OSS driver pointed nowhere (Allegro reads its [sound]
# settings from the configuration file current at start-up, "settings.ini").
cat >"$work/alsa-no-device.conf" <<'CONF'
pcm.!default {
    type hw
    card 99
    device 99
}
CONF
export ALSA_CONFIG_PATH="$work/alsa-no-device.conf"
no_oss() { [ -e /dev/dsp ] && printf '[sound]\noss_driver = /nonexistent/dsp\n'; true; }
no_oss >"$work/settings.ini"
play_rock1_and_quit
settings=$(tr -d ' ' <"$work/settings.ini")
grep -qx "lastUsed=NONE" <<<"$settings" || fail "settings.ini does not record the missing driver: $settings"
grep -qx "maxvolumemusic=127" <<<"$settings" || fail "the first start lost the default music volume: $settings"

{
    printf '[audio]\nlastUsed = DIGI_ALSA\nmaxvolumemusic = 60\nmaxvolumesounds = 100\n'
    no_oss
} >"$work/settings.ini"
e2e_start brasselwick
hold_key Escape 0.5
e2e_expect_exit_ok
settings=$(tr -d ' ' <"$work/settings.ini")
for kept in lastUsed=DIGI_ALSA maxvolumemusic=60 maxvolumesounds=100; do
    grep -qx "$kept" <<<"$settings" || fail "the player's $kept was lost: $settings"
done
echo "robust_no_sound: ok"
