#!/usr/bin/env bash
# scripts/check-floors on a copy of the floors: the clean copy passes; each
# kind of include that points up, planted in a copy, is reported with its
# file and line and fails the check; an include that points down or stays on
# its floor, however it is written, is not reported.
#
#   tests/floors/check_floors_test.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
floors=(platform audio gfx level actors enemies world stage app)

work=$(mktemp -d /tmp/brasselwick-floors-XXXXXX)
trap 'rm -rf "$work"' EXIT

clean=$work/clean
mkdir -p "$clean/scripts"
cp "$top/scripts/check-floors" "$clean/scripts/"
for dir in "${floors[@]}"; do
    cp -r "$top/$dir" "$clean/"
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

out=$("$clean/scripts/check-floors" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
    fail "the clean copy of the floors does not pass (status $status):"
    echo "$out"
fi
echo "$out" | grep -q '^check-floors: [1-9][0-9]* files, 0 upward includes' \
    || fail "the clean copy checked no files: $out"

# FILE | LINE PLANTED | REPORTED (up) or not (down)
cases=(
    'level/Map.h|#include "world/GameState.h"|up'
    'level/Map.cpp|#include "../world/GameState.h"|up'
    'gfx/Theme.cpp|#include "./../app/LevelPlay.h"|up'
    'actors/Player.h|#include <stage/MapMaker.h>|up'
    'platform/timer.cpp|  #  include   <audio/sound.h>|up'
    'enemies/Fish.cpp|#include "../enemies/../world/GameState.h"|up'
    'world/GameState.cpp|#include "../level/Map.h"|down'
    'world/GameState.cpp|#include <actors/Player.h>|down'
    'level/Map.cpp|#include "Map.h"|down'
    'stage/MapDraw.cpp|#include "MapMaker.h"|down'
    'app/LevelPlay.cpp|#include "../stage/MapMaker.h"|down'
    'level/LevelFile.cpp|#include <sys/stat.h>|down'
    'level/Map.cpp|#include "../../elsewhere/world/GameState.h"|down'
)

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file planted expect <<<"$entry"
    n=$((n + 1))
    copy=$work/case$n
    cp -r "$clean" "$copy"
    [ -f "$copy/$file" ] || { fail "case $n: $file is not in the tree any more; pick another file"; continue; }
    [ -z "$(tail -c 1 "$copy/$file")" ] || echo >>"$copy/$file"
    printf '%s\n' "$planted" >>"$copy/$file"
    line=$(wc -l <"$copy/$file")
    out=$("$copy/scripts/check-floors" 2>&1)
    status=$?
    if [ "$expect" = up ]; then
        [ "$status" -ne 0 ] || fail "case $n: '$planted' in $file passed the check"
        echo "$out" | grep -qF "$file:$line: " \
            || fail "case $n: '$planted' in $file is not reported at line $line: $out"
        echo "$out" | grep -q ' 1 upward includes' \
            || fail "case $n: '$planted' in $file is not counted as the one upward include: $out"
    else
        [ "$status" -eq 0 ] || fail "case $n: '$planted' in $file failed the check: $out"
        if echo "$out" | grep -qF "$file:$line: "; then
            fail "case $n: '$planted' in $file is reported: $out"
        fi
    fi
    rm -rf "$copy"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed (the clean copy and $n planted includes)"
    exit 1
fi
echo "check-floors: the clean floors pass, $n planted includes judged right"
