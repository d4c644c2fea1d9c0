#!/usr/bin/env bash
# "settings.ini" that is no file at all: a folder, a pipe, a link to
# /dev/zero. Each is read as a missing file (one line on standard error says
# so): the game starts with the default settings, plays on, ends with status
# 0 at Escape, and leaves the thing as it found it. (A folder used to stop the
# game at every start, a pipe held it before its window opened, and the link
# was read until memory ran out.)
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"

kind_of() { stat -c %F "$work/settings.ini" 2>/dev/null || echo missing; }

for case in folder pipe zero-link; do
    rm -rf "$work/settings.ini"
    case $case in
        folder) mkdir "$work/settings.ini"; said="a folder, not a file" ;;
        pipe) mkfifo "$work/settings.ini"; said="a pipe, not a file" ;;
        zero-link) ln -s /dev/zero "$work/settings.ini"; said="a device, not a file" ;;
    esac
    before=$(kind_of)
    e2e_start brasselwick
    hold_key Escape 0.5
    e2e_expect_exit_ok
    [ "$(kind_of)" = "$before" ] || fail "$case: settings.ini became $(kind_of)"
    grep -qx "settings.ini: $said, and is left as it is; read as missing" "$work/stderr.txt" \
        || fail "$case: no word on standard error"
    [ "$(grep -c '^settings.ini:' "$work/stderr.txt")" -eq 1 ] || fail "$case: said more than once"
    echo "$case: started, ended with status 0, left as $before"
done
echo "robust_odd_settings: ok"
