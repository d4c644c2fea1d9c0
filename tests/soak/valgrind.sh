#!/usr/bin/env bash
# valgrind memcheck on one full solution replay (the shortest of the six),
# every frame drawn as in the game: no invalid access, no use of uninitialised memory and no leak that is ours.
# tools/sanitizers/valgrind.supp names what the libraries themselves report.
#   tests/soak/valgrind.sh BUILD_DIR [LEVEL]
set -u
cd "$(dirname "$0")/../.."
. tests/soak/common.inc
solution_pairs

if [ $# -ge 2 ]; then
    level=$2
else
    level=
    shortest=
    for ((i = 0; i < ${#pairs[@]}; i += 2)); do
        ticks=$(replay_ticks "${pairs[i + 1]}")
        if [ -z "$shortest" ] || [ "$ticks" -lt "$shortest" ]; then
            shortest=$ticks
            level=${pairs[i]}
        fi
    done
fi
replay=${level%.lvl}.replay

log=$(mktemp /tmp/brasselwick-valgrind-XXXXXX)
suppressions=$(pwd)/tools/sanitizers/valgrind.supp
enter_scratch_dir
trap 'rm -f "$log"; leave_scratch_dir' EXIT
started=$SECONDS
valgrind --tool=memcheck --error-exitcode=99 --num-callers=40 \
    --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --suppressions="$suppressions" --gen-suppressions=all \
    "$runner" --draw-every-frame "$level" "$replay" >"$log" 2>&1
status=$?
grep -E "^Levels/.*: " "$log"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|suppressed:" "$log" | sed 's/^==[0-9]*== *//'
echo "valgrind: $level ($(replay_ticks "$replay") ticks) in $((SECONDS - started)) s, status $status"
if [ "$status" -ne 0 ]; then
    grep -vE "^Levels/" "$log" | tail -150
    echo "FAIL: memcheck found errors or leaks"
    exit 1
fi
echo "soak valgrind: ok"
