#!/usr/bin/env bash
# Soak: the playtest runner plays the solution replays of the six levels ROUNDS times
# (default 50) in one process, every frame drawn as in the game. Resident memory must not grow after the first
# round beyond a small margin (judged on the lowest reading of the last ten
# rounds, see below), and every round must end each replay exactly as the
# first round did (nothing of one level may linger into the next).
#   tests/soak/rss.sh BUILD_DIR [ROUNDS]
set -u
cd "$(dirname "$0")/../.."
. tests/soak/common.inc
rounds=${2:-50}
# The C library's allocator normally moves its threshold for giving large
# blocks back to the system as the program runs, and keeps freed heap memory:
# resident memory then swings by tens of megabytes from one round to the next
# with nothing leaked. Fixed thresholds make it follow the memory in use, so
# a small margin is enough.
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072
margin_kb=${BRASSELWICK_SOAK_MARGIN_KB:-2048}
spike_kb=${BRASSELWICK_SOAK_SPIKE_KB:-8192}
solution_pairs

log=$(mktemp /tmp/brasselwick-soak-XXXXXX)
suppressions=$(pwd)/tools/sanitizers/valgrind.supp
enter_scratch_dir
trap 'rm -f "$log"; leave_scratch_dir' EXIT
started=$SECONDS
"$runner" --draw-every-frame --rounds "$rounds" --rss "${pairs[@]}" >"$log" 2>&1
status=$?
[ "$status" -eq 0 ] || { tail -20 "$log"; echo "FAIL: the runner ended with status $status"; exit 1; }

runs=$((${#pairs[@]} / 2))
outcomes=$(grep -E "^Levels/.*: " "$log")
[ "$(wc -l <<<"$outcomes")" -eq $((runs * rounds)) ] || { tail -20 "$log"; echo "FAIL: not every run reported"; exit 1; }
first_round=$(head -n "$runs" <<<"$outcomes")
for ((round = 2; round <= rounds; ++round)); do
    this_round=$(sed -n "$(((round - 1) * runs + 1)),$((round * runs))p" <<<"$outcomes")
    [ "$this_round" = "$first_round" ] || {
        echo "FAIL: round $round played differently from round 1:"
        diff <(echo "$first_round") <(echo "$this_round")
        exit 1
    }
done

rss=($(awk '/^round [0-9]+ rss_kb / { print $4 }' "$log"))
[ ${#rss[@]} -eq "$rounds" ] || { echo "FAIL: expected $rounds memory readings, got ${#rss[@]}"; exit 1; }
# A leak raises the floor the readings come back to, round after round; the
# X connection's buffers and the allocator's free lists make single readings
# swing by a megabyte or two and settle again. So the lowest reading of the
# last ten rounds must be within the margin of the first round, and no
# reading may be far above it.
first=${rss[0]}
highest=$first
for kb in "${rss[@]}"; do ((kb > highest)) && highest=$kb; done
tail_start=$((rounds > 10 ? rounds - 10 : 1))
floor=${rss[tail_start]}
for kb in "${rss[@]:tail_start}"; do ((kb < floor)) && floor=$kb; done
echo "$first_round"
echo "soak: $rounds rounds of $runs replays in $((SECONDS - started)) s; resident memory after round 1: $first kB," \
    "lowest of the last rounds: $floor kB, highest: $highest kB, after round $rounds: ${rss[-1]} kB"
echo "readings (kB): ${rss[*]}"
((floor - first <= margin_kb)) || { echo "FAIL: resident memory grew by $((floor - first)) kB after the first round (margin $margin_kb kB)"; exit 1; }
((highest - first <= spike_kb)) || { echo "FAIL: resident memory rose by $((highest - first)) kB in one round (at most $spike_kb kB)"; exit 1; }
echo "soak rss: ok"
