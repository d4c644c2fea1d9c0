#!/usr/bin/env bash
# No sound device: every driver the game tries fails. The game records
# "NONE" as its driver in "settings.ini", plays a level in silence and quits
# with status 0.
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
[ -e /dev/dsp ] && printf '[sound]\noss_driver = /nonexistent/dsp\n' >"$work/settings.ini"
play_rock1_and_quit
settings=$(tr -d ' ' <"$work/settings.ini")
grep -qx "lastUsed=NONE" <<<"$settings" || fail "settings.ini does not record the missing driver: $settings"
grep -qx "maxvolumemusic=0" <<<"$settings" || fail "music volume not silenced: $settings"
echo "robust_no_sound: ok"
