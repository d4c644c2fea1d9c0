#!/usr/bin/env bash
# The game killed at any moment loses nothing it had written. Sixteen times
# the real game is started, sent into "Levels/rock_1.lvl" with Right held
# (each frame counts six uses in log.txt, some thousand writes a second) and
# killed with SIGKILL after a pseudo-random wait: some kills fall in the
# title screen or the level load, most in play. After each kill log.txt must
# still be a whole counters file in which no counter went back or went
# missing, and settings.ini (or the copy of it kept while it is written)
# must still hold every key and value it held before.
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"

kills=16
RANDOM=20261215

# "key = value" lines of a configuration text, sorted, one per key.
config_entries() { sed -n 's/^\([^#[][^=]*[^ =]\) *= *\(.*\)$/\1=\2/p' "$1" | sort; }

# Every line of log.txt is its section header, a blank line or a counter
# "key = digits"; prints what does not fit.
log_lines_not_counters() { grep -v -E '^(\[Counters\]|[A-Za-z0-9_ .-]+ = [0-9]+|)$' "$1"; }

# The counters of $1 that are missing or smaller in $2.
counters_gone_back() {
    join -t= -a1 <(config_entries "$1") <(config_entries "$2") |
        awk -F= '{ if (NF < 3 || $3 + 0 < $2 + 0) print $1 " was " $2 ", now " (NF < 3 ? "missing" : $3) }'
}

# A first visit, quit with Escape, leaves both files as the game writes them.
play_rock1_and_quit
[ -s "$work/log.txt" ] || fail "no log.txt after a level was played"
[ -s "$work/settings.ini" ] || fail "no settings.ini after the game ran"
cp "$work/log.txt" "$work/log.before"
config_entries "$work/settings.ini" >"$work/settings.entries"
counts_total() { config_entries "$1" | awk -F= '{ s += $2 } END { print s + 0 }'; }
first_total=$(counts_total "$work/log.txt")

for ((kill_no = 1; kill_no <= kills; kill_no++)); do
    # 0.0 to 3.9 s after Enter on the title: the level select, the level
    # load (which counts too) and play.
    wait_tenths=$((RANDOM % 40))
    e2e_start brasselwick
    hold_key Return
    xdotool mousemove 512 60
    wait_for_level_select
    click_at 512 60
    xdotool keydown Right
    sleep "$((wait_tenths / 10)).$((wait_tenths % 10))"
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
    xdotool keyup Right

    what="after kill $kill_no (${wait_tenths}00 ms into the level)"
    [ -s "$work/log.txt" ] || fail "log.txt is empty or gone $what"
    bad=$(log_lines_not_counters "$work/log.txt")
    [ -z "$bad" ] || fail "log.txt holds lines that are not counters $what: $bad"
    back=$(counters_gone_back "$work/log.before" "$work/log.txt")
    [ -z "$back" ] || fail "counters went back $what: $back"
    # A kill while settings.ini is written leaves the copy of the old one,
    # which the next start puts back.
    settings=$work/settings.ini
    [ -e "$work/settings.ini.old" ] && settings=$work/settings.ini.old
    cmp -s <(config_entries "$settings") "$work/settings.entries" ||
        fail "$(basename "$settings") changed or lost keys $what"
    cp "$work/log.txt" "$work/log.before"
done

# The kills fell while the game was counting: the counts kept meanwhile.
kept=$(($(counts_total "$work/log.txt") - first_total))
[ "$kept" -gt 0 ] || fail "no count was kept between the kills"

# After all of that the game still starts, plays and quits as before.
rm -f "$work/stdout.txt"
play_rock1_and_quit
[ -z "$(counters_gone_back "$work/log.before" "$work/log.txt")" ] ||
    fail "counters went back in the last visit"
echo "kill_during_play: $kills kills, $kept counts kept meanwhile, log.txt and settings.ini whole after each"
