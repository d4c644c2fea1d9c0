#!/usr/bin/env bash
# The playtest runner on tiny fixture levels: a replay that wins, one that
# dies on spikes, one that ends early, and the same run twice giving the same
# final position.
set -u
build_dir=$1
runner="$build_dir/tools/brasselwick-playtest"
fixtures=tests/fixtures/playtest
fail() { echo "FAIL: $*"; exit 1; }

outcome() { "$runner" "$@" | grep -E "^$fixtures/" ; }

won=$(outcome "$fixtures/walk.lvl" "$fixtures/win.replay") || fail "runner failed on the winning replay"
echo "$won"
[[ "$won" == *": won tick "* ]] || fail "expected a win: $won"

died=$(outcome "$fixtures/spikes.lvl" "$fixtures/spikes.replay") || fail "runner failed on the spikes replay"
echo "$died"
[[ "$died" == *": died tick "*" health 0.00 "* || "$died" == *": died tick "*" health -"* ]] \
    || fail "expected death on the spikes: $died"

ended=$(outcome "$fixtures/walk.lvl" "$fixtures/short.replay") || fail "runner failed on the short replay"
echo "$ended"
[[ "$ended" == *": ended tick 15 health 100.00 "* ]] || fail "expected the replay to end at tick 15: $ended"

twice=$("$runner" --rounds 2 "$fixtures/spikes.lvl" "$fixtures/spikes.replay" | grep -E "^$fixtures/")
[ "$(echo "$twice" | sort -u | wc -l)" -eq 1 ] || fail "two runs of one replay differ: $twice"

seeded=$("$runner" --seeds 3..5 "$fixtures/walk.lvl" "$fixtures/win.replay" | grep -E "^$fixtures/")
echo "$seeded"
[ "$(echo "$seeded" | grep -cE "^$fixtures/walk.lvl seed [345]: won tick ")" -eq 3 ] \
    || fail "--seeds 3..5 must play the replay once with each seed: $seeded"

bot=$("$runner" --bot --seeds 1..2 "$fixtures/walk.lvl" "$fixtures/spikes.lvl" | grep -E "^$fixtures/")
echo "$bot"
[[ "$bot" == *"walk.lvl seed 1: won tick "*"walk.lvl seed 2: won tick "* ]] \
    || fail "the first-time player must walk through the flat level: $bot"

"$runner" --expect won "$fixtures/walk.lvl" "$fixtures/short.replay" >/dev/null
[ $? -eq 1 ] || fail "--expect won must fail on a replay that does not win"
echo "playtest: ok"
