#!/usr/bin/env bash
# Whether a change to the drawing kept every pixel: plays each level's
# solution replay with the playtest runner of two builds and compares the
# camera window every 97 ticks, from the first tick to the level's end. The
# replays' closing lines (tick, health, position) are compared as well.
#
#   bench/frame_pixels.sh OLD_BUILD [NEW_BUILD]   (default NEW_BUILD: build/)
#
# OLD_BUILD is a build folder of the code before the change, for example:
#   git worktree add /tmp/before REV && cmake -S /tmp/before -B /tmp/before/build &&
#   cmake --build /tmp/before/build --target brasselwick-playtest
# Prints how many frames were compared and lists any that differ; exits 1
# when one does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
old_build=${1:?usage: bench/frame_pixels.sh OLD_BUILD [NEW_BUILD]}
new_build=${2:-$top/build}
work=$(mktemp -d /tmp/brasselwick-pixels-XXXXXX)
trap 'rm -rf "$work"' EXIT

levels="rock_1 rock_2 classical_1 classical_2 trance_1 trance_2"

# Shots of every level from one build into $work/$2.
take_shots() {
    local build=$1 out=$work/$2
    mkdir -p "$out"
    for level in $levels; do
        local shots=()
        for tick in $(seq 1 97 3000); do
            shots+=(--shot "$tick=$out/$level-$tick.bmp")
        done
        (cd "$top" && "$top/scripts/xvfb-run-here" "$build/tools/brasselwick-playtest" "${shots[@]}" \
            "Levels/$level.lvl" "Levels/$level.replay" >"$out/$level.txt")
    done
}

take_shots "$old_build" old
take_shots "$new_build" new

compared=0 differ=0
for shot in "$work"/old/*.bmp; do
    name=$(basename "$shot")
    compared=$((compared + 1))
    if ! cmp -s "$shot" "$work/new/$name"; then
        echo "differs: $name"
        differ=$((differ + 1))
    fi
done
for level in $levels; do
    if ! cmp -s "$work/old/$level.txt" "$work/new/$level.txt"; then
        echo "replay result differs: $level"
        differ=$((differ + 1))
    fi
done
echo "$compared frames of six levels compared, $differ differ"
[ "$differ" -eq 0 ]
