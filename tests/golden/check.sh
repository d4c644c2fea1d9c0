#!/usr/bin/env bash
# The golden traces: each level's solution replay played by the playtest
# runner, the hero's state printed every tick, compared byte for byte with
# tests/golden/LEVEL.trace. Any difference names the first tick that moved.
#
#   tests/golden/check.sh BUILD_DIR LEVEL...           compare
#   tests/golden/check.sh --drawn BUILD_DIR LEVEL...   compare, drawing every
#                                                      frame as the game does
#   tests/golden/check.sh --update BUILD_DIR LEVEL...  write the traces anew
#
# The runner draws only the frames it saves; the world must not depend on
# the drawing, so the traces are the same with every frame drawn (--drawn).
#
# A change that moves the hero or an enemy on purpose regenerates the traces
# (--update) in the same commit and says why; any other difference is a bug.
# Run from the repository root, under an X display (scripts/xvfb-run-here).
set -uo pipefail
update=0
runner_options=()
case ${1:-} in
    --update) update=1; shift ;;
    --drawn) runner_options=(--draw-every-frame); shift ;;
esac
build_dir=${1:?usage: tests/golden/check.sh [--update|--drawn] BUILD_DIR LEVEL...}
shift
[ $# -gt 0 ] || { echo "usage: tests/golden/check.sh [--update|--drawn] BUILD_DIR LEVEL..." >&2; exit 2; }
runner="$build_dir/tools/brasselwick-playtest"
golden_dir=tests/golden

status=0
for level in "$@"; do
    golden="$golden_dir/$level.trace"
    actual=$(mktemp /tmp/brasselwick-trace-XXXXXX)
    if ! "$runner" "${runner_options[@]}" --trace 1 "Levels/$level.lvl" "Levels/$level.replay" >"$actual"; then
        echo "$level: the runner failed"
        status=1
    elif [ "$update" -eq 1 ]; then
        cp "$actual" "$golden"
        echo "$level: wrote $golden ($(wc -l <"$golden") lines)"
    elif [ ! -f "$golden" ]; then
        echo "$level: no golden trace $golden (write it with --update)"
        status=1
    elif cmp -s "$golden" "$actual"; then
        echo "$level: same as $golden ($(wc -l <"$golden") lines)"
    else
        # The first line that differs, and the tick it belongs to.
        # cmp names the line that differs, or the last line of the shorter file.
        report=$(cmp "$golden" "$actual" 2>&1)
        line=$(echo "$report" | sed -n 's/.* line \([0-9]*\).*/\1/p')
        [ -n "$line" ] || line=1
        case $report in *EOF*) line=$((line + 1)) ;; esac
        expected=$(sed -n "${line}p" "$golden")
        found=$(sed -n "${line}p" "$actual")
        tick=$(printf '%s\n%s\n' "$expected" "$found" | sed -n 's/^tick \([0-9]*\) .*/\1/p' | head -n 1)
        echo "$level: differs from $golden first at tick ${tick:-(the closing line)} (line $line)"
        echo "  expected: ${expected:-(nothing)}"
        echo "  found:    ${found:-(nothing)}"
        status=1
    fi
    rm -f "$actual"
done
exit $status
