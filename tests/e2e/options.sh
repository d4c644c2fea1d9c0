#!/usr/bin/env bash
# The options screen of the real game, with ALSA playing into a file: F2 on
# the title opens it, Left held takes the music volume down until the title
# song is silent, Escape goes back to the title and Escape quits; the volume
# is then found in "settings.ini", and at the next start the title song stays
# silent while the menu effects still sound.
# The sound files are tones made by audio_e2e_helper, not the game's own.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
helper="$build_dir/tests/audio_e2e_helper"

# data/ of our own: the game's pictures, our sounds (a 2 s title song at
# 550 Hz, the menu effect at 840 Hz).
rm "$work/data"
mkdir "$work/data"
for entry in "$repo"/data/*; do
    case "$(basename "$entry")" in music|sfx) ;; *) ln -s "$entry" "$work/data/" ;; esac
done
(cd "$work" && "$helper" write-data 2.0) || { echo "cannot write the sound files"; exit 1; }

export ALSA_CONFIG_PATH="$repo/tests/fixtures/audio/alsa-file-sink.conf"
export BRASSELWICK_PCM_OUT="$work/out.raw"
RATE=44100 CHANNELS=2 FRAME_BYTES=4

recorded() { awk -v b="$(stat -c %s "$BRASSELWICK_PCM_OUT" 2>/dev/null || echo 0)" \
    -v r=$RATE -v f=$FRAME_BYTES 'BEGIN { printf "%.2f", b / (r * f) }'; }
# Seconds of loud sound recorded from second $1 on.
loud_from() { "$helper" measure "$BRASSELWICK_PCM_OUT" $RATE $CHANNELS "$1" | sed 's/^loud=\([0-9.]*\).*/\1/'; }
is_true() { awk "BEGIN { exit !($1) }"; }
# Polls `$2` (a command) every 0.1 s until it succeeds or $1 seconds pass
# (a name of its own: lib.inc's wait_until, which e2e_start uses, takes a
# description too).
poll_until() {
    local limit=$1; shift
    for _ in $(seq $((limit * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
recorded_at_least() { is_true "$(recorded) >= $1"; }
# The last half second of the recording is silent.
silent_now() {
    local from
    from=$(awk -v s="$(recorded)" 'BEGIN { printf "%.2f", s - 0.5 }')
    is_true "$from > 0 && $(loud_from "$from") == 0"
}
# The screen differs from the picture $1 in more than $2 pixels (default
# 20000: another screen, not a changed detail).
screen_differs_from() {
    screenshot "$work/now.png"
    local pixels
    pixels=$(/usr/bin/compare -metric AE "$1" "$work/now.png" null: 2>&1 || true)
    is_true "${pixels%% *} > ${2:-20000}"
}
screen_matches() { ! screen_differs_from "$1" 0; }
effects_heard_since() { is_true "$(loud_from "$1") >= 0.3"; }
# "[audio]" key of settings.ini.
audio_setting() { awk -F' *= *' -v k="$1" '/^\[/ { s = ($0 == "[audio]") } s && $1 == k { print $2 }' "$work/settings.ini"; }

# 1. The title song plays.
e2e_start brasselwick
poll_until 30 recorded_at_least 3 || { echo "the sound device took no sound"; exit 1; }
is_true "$(loud_from 1) >= 1.5" || { echo "title music: want it loud"; exit 1; }
screenshot "$work/title.png"

# 2. F2 opens the options screen; Left, held on the music row, brings the
#    music down to nothing, heard at once.
hold_key F2
poll_until 10 screen_differs_from "$work/title.png" || { echo "F2 did not open the options"; exit 1; }
screenshot "$work/options.png"
xdotool keydown Left
poll_until 20 silent_now || { xdotool keyup Left; echo "the music did not go silent"; exit 1; }
xdotool keyup Left
poll_until 10 screen_differs_from "$work/options.png" 1000 || { echo "the volume bar did not change"; exit 1; }

# 3. Escape back to the title, Escape again quits.
hold_key Escape 0.3
poll_until 10 screen_matches "$work/title.png" || { echo "Escape did not return to the title"; exit 1; }
hold_key Escape 0.5
e2e_expect_exit_ok
[ "$(audio_setting maxvolumemusic)" = 0 ] || { echo "settings.ini: want maxvolumemusic = 0"; cat "$work/settings.ini"; exit 1; }
[ "$(audio_setting maxvolumesounds)" = 160 ] || { echo "settings.ini: the effect volume changed"; cat "$work/settings.ini"; exit 1; }

# 4. The next start reads it back: the title song is silent, the menu effect
#    on each row the mouse enters is not.
rm -f "$BRASSELWICK_PCM_OUT"
e2e_start brasselwick
poll_until 30 recorded_at_least 3 || { echo "the sound device took no sound"; exit 1; }
is_true "$(loud_from 0.5) == 0" || { echo "title music: want silence after the volume was set to 0"; exit 1; }
before=$(recorded)
hold_key Return
for y in 200 330 460; do xdotool mousemove 512 $y; sleep 0.4; done
poll_until 10 effects_heard_since "$before" || { echo "menu effects: want them heard"; exit 1; }
hold_key Escape 0.5
e2e_expect_exit_ok
echo "options: ok"
