#!/usr/bin/env bash
# The real game's sound on the menus, with ALSA playing into a file instead of
# a sound card: the title song streams and loops, hovering the level rows
# plays the menu effect, and "settings.ini" records the driver and volumes at
# exit; then the same game on a machine where no sound device opens.
# The sound files are tones made by audio_e2e_helper, not the game's own.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
helper="$build_dir/tests/audio_e2e_helper"

# data/ of our own: the game's pictures, our sounds.
rm "$work/data"
mkdir "$work/data"
for entry in "$repo"/data/*; do
    case "$(basename "$entry")" in music|sfx) ;; *) ln -s "$entry" "$work/data/" ;; esac
done
(cd "$work" && "$helper" write-data 2.0) || { echo "cannot write the sound files"; exit 1; }

export ALSA_CONFIG_PATH="$repo/tests/fixtures/audio/alsa-file-sink.conf"
export BRASSELWICK_PCM_OUT="$work/out.raw"
RATE=44100 CHANNELS=2 FRAME_BYTES=4

recorded_seconds() { echo $(( $(stat -c %s "$BRASSELWICK_PCM_OUT" 2>/dev/null || echo 0) / (RATE * FRAME_BYTES) )); }
recorded_at_least() { wait_detail="$(recorded_seconds) s recorded"; [ "$(recorded_seconds)" -ge "$1" ]; }
wait_for_recording() { wait_until 30 "the sound device to take $1 s of sound" recorded_at_least "$1"; }
setting() { sed -n "s/^$1 *= *//p" "$work/settings.ini"; }
expect_settings() {
    for pair in "lastUsed=$1" "maxvolumemaster=$2" "maxvolumesounds=$3" "maxvolumemusic=$4"; do
        [ "$(setting "${pair%%=*}")" = "${pair#*=}" ] || { echo "settings.ini: want $pair"; cat "$work/settings.ini"; exit 1; }
    done
}
# "loud=S pitch=F" of the recording from second $1 on.
measure() { "$helper" measure "$BRASSELWICK_PCM_OUT" $RATE $CHANNELS "${1:-0}"; }
check() { awk -v m="$1" "BEGIN { split(m, a, /[= ]/); loud = a[2]; pitch = a[4]; exit !($2) }"; }
# Whether the recording from second $1 on passes check $2 yet.
sounds_like() { local m; m=$(measure "$1") || return 1; wait_detail=$m; check "$m" "$2"; }

# 1. The title song (2 s, 550 Hz) plays and loops while the title is shown.
e2e_start brasselwick
wait_for_recording 7
m=$(measure 1)
echo "title: $m"
check "$m" "loud >= 4.0 && pitch > 530 && pitch < 570" || { echo "title music: want >= 4 s loud at 550 Hz"; exit 1; }
hold_key Escape 0.5
e2e_expect_exit_ok
expect_settings DIGI_ALSA 230 160 127

# 2. Without the title song the menus are silent but for their effects: the
#    menu effect (840 Hz, 0.3 s) on each row the mouse enters.
rm -f "$work/data/music/title.ogg" "$work/settings.ini" "$BRASSELWICK_PCM_OUT"
e2e_start brasselwick
hold_key Return
wait_for_level_select
# The pointer rests on each row for longer than the effect lasts.
for y in 200 330 460 590 720; do xdotool mousemove 512 $y; sleep 0.4; done
effects="loud >= 0.5 && pitch > 760 && pitch < 930"
wait_until 30 "the menu effects in the recording" sounds_like 0 "$effects"
m=$(measure 0)
echo "effects: $m"
check "$m" "$effects" || { echo "menu effects: want loud 840 Hz"; exit 1; }
hold_key Escape 0.5
e2e_expect_exit_ok

# 3. No sound device: the game runs silently, records no driver in
#    "settings.ini", and keeps the volumes (the defaults of a first start)
#    for the next start with sound; they used to be written as 0.
rm -f "$work/settings.ini"
export ALSA_CONFIG_PATH="$repo/tests/fixtures/audio/alsa-no-device.conf"
# A machine with an OSS device would open it: point Allegro's OSS driver nowhere.
[ -e /dev/dsp ] && printf '[sound]\noss_driver = /nonexistent/dsp\n' >"$work/settings.ini"
e2e_start brasselwick
hold_key Return
wait_for_level_select
xdotool mousemove 512 200; sleep 0.3
xdotool mousemove 512 450; sleep 0.3
hold_key Escape 0.5
e2e_expect_exit_ok
expect_settings NONE 230 160 127
echo "audio menus: ok"
