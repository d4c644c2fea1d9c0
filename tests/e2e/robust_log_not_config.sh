#!/usr/bin/env bash
# "log.txt" is not a configuration file: first 16 KiB of random bytes, then a
# folder of that name. Each time the game plays a level and quits with status
# 0, and leaves the player's file or folder as it was (the counters are not
# kept then).
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"

garbage_bytes 7 16384 >"$work/log.txt"
cp "$work/log.txt" "$work/garbage.orig"
play_rock1_and_quit
cmp -s "$work/log.txt" "$work/garbage.orig" || fail "the game rewrote a log.txt that is not its own"

rm -f "$work/log.txt" "$work/stdout.txt"
mkdir "$work/log.txt"
play_rock1_and_quit
[ -d "$work/log.txt" ] || fail "the folder log.txt was replaced"
echo "robust_log_not_config: ok"
