#!/usr/bin/env bash
# A full disk while the game runs: the options screen's save cannot be
# written whole, so "settings.ini" keeps the old settings byte for byte, a
# line on standard error and a notice on the screen say so, and the game
# plays on; once there is room again, the save at the end of the game brings
# the change. The disk is a small tmpfs mounted over the game's folder (root
# only, as in CI: elsewhere the case is skipped with status 77).
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"
disk="$work/disk"
mkdir "$disk"
mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null || { echo "robust_full_disk: no tmpfs can be mounted here; skipped"; exit 77; }
trap 'kill "${game_pid:-}" 2>/dev/null; wait "${game_pid:-}" 2>/dev/null; game_pid=; umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
ln -s "$repo/data" "$disk/data"
ln -s "$repo/Levels" "$disk/Levels"
printf '[audio]\nlastUsed = DIGI_ALSA\nmaxvolumemusic = 60\n\n[controls]\nmute = F7\n' >"$disk/settings.ini"
start_on_disk() { cd "$disk" && exec "$2"; }
e2e_launcher=(start_on_disk)
e2e_start brasselwick
sleep 1 # the start-up's own write of settings.ini is done

# The disk fills up: whole blocks, then single bytes.
dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
while printf x >>"$disk/filler" 2>/dev/null; do :; done
before=$(cat "$disk/settings.ini")

hold_key F2
wait_until 10 "the options screen" screen_differs "$work/title.ppm" "$work/options.png" 100000
hold_key Left 0.2
hold_key Escape 0.2
sleep 0.5
screenshot "$work/notice.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$work/notice.png" "$E2E_SHOTS/"
# Pixels of the notice's colour (as the 16-bit screen gives it, near enough).
notice_pixels() {
    /usr/bin/convert "$1" -fuzz 3% -fill black +opaque "rgb(255,142,123)" \
        -fill white -opaque "rgb(255,142,123)" -format "%[fx:int(mean*w*h+0.5)]" info:
}
notice_gone() { screenshot "$work/after.png"; [ "$(notice_pixels "$work/after.png")" -lt 50 ]; }
notice=$(notice_pixels "$work/notice.png")
[ "$notice" -gt 200 ] || fail "no notice on the screen ($notice pixels of its colour)"
[ "$(cat "$disk/settings.ini")" = "$before" ] || fail "settings.ini changed on a full disk: $(cat "$disk/settings.ini")"
[ ! -e "$disk/settings.ini.new" ] || fail "the temporary file was left"
grep -q "^settings.ini: cannot be written (No space left on device); the settings on disk stay as they were$" \
    "$work/stderr.txt" || fail "no word on standard error"

# Room again: the game plays on, and its last save brings the change.
rm -f "$disk/filler"
wait_until 10 "the notice to go" notice_gone
wait_for_screen_still "$work/title-again.ppm" "the title screen again"
hold_key Escape 0.5
e2e_expect_exit_ok
grep -Eq '^maxvolumemusic = 44$' "$disk/settings.ini" || fail "the change was lost: $(cat "$disk/settings.ini")"
grep -Eq '^mute = F7$' "$disk/settings.ini" || fail "the player's key was lost"
echo "robust_full_disk: notice of $notice pixels, old settings kept, the change saved once there was room"
echo "robust_full_disk: ok"
