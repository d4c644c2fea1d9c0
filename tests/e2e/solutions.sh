#!/usr/bin/env bash
# Every shipped level can still be won: plays the solution replay committed
# beside each level (Levels/NAME.replay) through the playtest runner and fails
# unless each run ends in a win.
set -u
build_dir=$1
runner="$build_dir/tools/brasselwick-playtest"
levels="rock_1 rock_2 classical_1 classical_2 trance_1 trance_2"

status=0
for level in $levels; do
    replay="Levels/$level.replay"
    [ -f "$replay" ] || { echo "FAIL: $replay is missing"; status=1; continue; }
    line=$("$runner" --expect won "Levels/$level.lvl" "$replay")
    result=$?
    echo "$line"
    if [ $result -ne 0 ]; then
        echo "FAIL: $level is no longer won by its replay"
        status=1
    fi
done
[ $status -eq 0 ] && echo "solutions: ok"
exit $status
