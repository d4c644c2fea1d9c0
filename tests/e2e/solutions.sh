#!/usr/bin/env bash
# Every shipped level can still be won: plays the solution replay committed
# beside each level (Levels/NAME.replay) through the playtest runner and fails
# unless each run ends in a win. Luck must not decide either: each level wins
# with at least 18 of the seeds 1-20 (the enemies' choices), and keeps a
# median health of 50 or more over those runs (a lost run counts 0).
set -u
build_dir=$1
runner="$build_dir/tools/brasselwick-playtest"
levels="rock_1 rock_2 classical_1 classical_2 trance_1 trance_2"
# The levels held to the seed wins and the median health (a level being
# reworked may leave this list for a while; its seed wins are still shown).
fair_levels="rock_1 rock_2 classical_1 classical_2 trance_1 trance_2"
min_seed_wins=18
min_median_health=50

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

    runs=$("$runner" --seeds 1..20 "Levels/$level.lvl" "$replay")
    wins=$(grep -c ': won tick ' <<<"$runs")
    # Health of each run (0 for a loss), sorted; the median of 20 is the
    # mean of the 10th and 11th.
    median=$(awk '{ h = ($4 == "won") ? $8 : 0; if (h < 0) h = 0; print h }' <<<"$runs" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    echo "$level: won with $wins of seeds 1-20, median health $median"
    if [[ " $fair_levels " == *" $level "* ]]; then
        if [ "$wins" -lt $min_seed_wins ]; then
            echo "FAIL: $level is won with only $wins of seeds 1-20 (at least $min_seed_wins wanted)"
            status=1
        fi
        if awk -v m="$median" -v want=$min_median_health 'BEGIN { exit !(m < want) }'; then
            echo "FAIL: $level keeps a median health of $median (at least $min_median_health wanted)"
            status=1
        fi
    fi
done
[ $status -eq 0 ] && echo "solutions: ok"
exit $status
