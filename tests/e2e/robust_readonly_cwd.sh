#!/usr/bin/env bash
# A read-only working directory: neither "log.txt" nor "settings.ini" can be
# written. The game plays a level and quits with status 0 all the same.
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"

# Root may write anywhere it has write bits or not: for root the directory is
# mounted read-only in a private mount namespace; anyone else loses the
# write permission.
start_read_only() {
    local dir=$1 game=$2
    if [ "$(id -u)" -eq 0 ]; then
        exec unshare --mount sh -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && cd "$0" && exec "$1"' \
            "$dir" "$game"
    fi
    chmod a-w "$dir"
    cd "$dir" && exec "$game"
}
restore_write() { chmod u+w "$work" 2>/dev/null; e2e_cleanup; }
trap restore_write EXIT
e2e_launcher=(start_read_only)
e2e_start brasselwick

enter_level_select
play_level 60 rock1
quit_from_level_select
chmod u+w "$work"

expect_level_read
expect_level_shown rock1
for file in log.txt settings.ini; do
    [ ! -e "$work/$file" ] || fail "$file was written into the read-only directory"
done
echo "robust_readonly_cwd: ok"
