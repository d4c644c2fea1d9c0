#!/usr/bin/env bash
# How long a new player waits for the game, against the full build: on one
# fresh clone, scripts/play until the title screen shows (under a private
# Xvfb); on another fresh clone, the full build as scripts/test runs it
# (scripts/setup). Both in the same run, one after the other, so the ratio
# holds on a machine of any speed. Packages already installed are not
# installed again by either.
#
#   bench/setup_ratio.sh [REPOSITORY]   (default: this repository)
#
# Prints both times and the play build's share of the full build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source_repo=${1:-$top}

# Inside the private Xvfb: starts scripts/play in clone $1 and prints the
# seconds until the title picture is on the screen.
if [ "${SETUP_RATIO_INNER:-}" = play ]; then
    clone=$1
    start=$(date +%s.%N)
    (cd "$clone" && exec scripts/play >"$clone/play.log" 2>&1) &
    game=$!
    shown=0
    for _ in $(seq 6000); do
        if ! kill -0 "$game" 2>/dev/null; then
            echo "scripts/play ended before the title showed:" >&2
            tail -n 20 "$clone/play.log" >&2
            exit 1
        fi
        if xdotool search --name Brasselwick >/dev/null 2>&1; then
            import -window root "$clone/shot.png" 2>/dev/null || true
            # The title picture is bright; the window before it is black.
            brightness=$(/usr/bin/convert "$clone/shot.png" -format '%[fx:mean]' info: 2>/dev/null || echo 0)
            if awk -v b="$brightness" 'BEGIN { exit !(b > 0.1) }'; then
                shown=1
                break
            fi
        fi
        sleep 0.1
    done
    end=$(date +%s.%N)
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    [ "$shown" -eq 1 ] || { echo "the title did not show within ten minutes" >&2; exit 1; }
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", e - s }'
    exit 0
fi

work=$(mktemp -d /tmp/brasselwick-setup-ratio-XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q "$source_repo" "$work/play"
git clone -q "$source_repo" "$work/full"

play_seconds=$(SETUP_RATIO_INNER=play "$top/scripts/xvfb-run-here" "$0" "$work/play")
echo "scripts/play until the title shows: $play_seconds s"

start=$(date +%s.%N)
"$work/full/scripts/setup" >"$work/full.log" 2>&1 || { tail -n 20 "$work/full.log"; exit 1; }
end=$(date +%s.%N)
full_seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
echo "full build (scripts/setup): $full_seconds s"
awk -v p="$play_seconds" -v f="$full_seconds" 'BEGIN { printf "play build: %.0f %% of the full build\n", 100 * p / f }'
