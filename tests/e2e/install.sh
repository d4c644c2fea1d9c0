#!/usr/bin/env bash
# The installed game: `cmake --install` into a prefix of its own puts every
# file in its place, the desktop entry and the software-centre metadata
# validate, and the installed launcher, started from another folder with a
# fresh home, shows the title screen, quits on Escape with status 0 and
# leaves the player's files in the player's folder, not where it was
# started. A second start, with XDG_DATA_HOME set over a folder the player
# already uses, keeps the player's own level and mends a stale link. A
# prepared folder made read-only still starts; a player's own "Levels" link
# and level links stay; a folder that cannot be made is said in words, on
# standard error and on the desktop.
set -u
. "$(dirname "$0")/lib.inc"
e2e_setup "$1"
id=org.brasselwick.Brasselwick
prefix="$work/prefix"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
fail() { echo "$*"; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
    { cat "$work/install.txt"; fail "cmake --install failed"; }

expected=(
    games/brasselwick games/brasselwick-editor
    libexec/brasselwick/brasselwick libexec/brasselwick/brasselwick-editor
    share/brasselwick/data/creds.jpg share/brasselwick/data/player/herostand.pcx
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml
    share/man/man6/brasselwick.6.gz share/doc/brasselwick/copyright
)
for level in rock_1 rock_2 classical_1 classical_2 trance_1 trance_2; do
    expected+=("share/brasselwick/Levels/$level.lvl")
done
for path in "${expected[@]}"; do
    [ -s "$prefix/$path" ] || fail "not installed: $path"
done
for program in games/brasselwick games/brasselwick-editor libexec/brasselwick/brasselwick; do
    [ -x "$prefix/$program" ] || fail "not a program: $program"
done
[ -z "$(find "$prefix/share/brasselwick/Levels" -name '*.replay')" ] || fail "solution replays installed"
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(/usr/bin/identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] ||
        fail "icon $size: missing or of the wrong size"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt"; fail "metadata does not validate"; }

# The launcher is started in $elsewhere, with the home and data home that
# installed_env names.
installed_env=()
start_installed() { cd "$elsewhere" && exec env "${installed_env[@]}" "$prefix/games/brasselwick"; }
e2e_launcher=(start_installed)
play_and_quit() {
    e2e_start brasselwick
    hold_key Escape 0.5
    e2e_expect_exit_ok
}
player_keeps_settings() {
    grep -Eq '^maxvolumemaster *= *230$' "$1/settings.ini" 2>/dev/null ||
        fail "no settings.ini in the player's folder $1"
    [ -e "$1/log.txt" ] || fail "no log.txt in the player's folder $1"
    [ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote where it was started: $(ls -A "$elsewhere")"
}

# 1. A fresh home: the player's folder is made under ~/.local/share.
installed_env=(-u XDG_DATA_HOME HOME="$work/home")
play_and_quit
player="$work/home/.local/share/brasselwick"
player_keeps_settings "$player"
[ "$(readlink -f "$player/data")" = "$(readlink -f "$prefix/share/brasselwick/data")" ] ||
    fail "data is not the installed data"
[ "$(readlink -f "$player/Levels/rock_1.lvl")" = "$(readlink -f "$prefix/share/brasselwick/Levels/rock_1.lvl")" ] ||
    fail "Levels/rock_1.lvl is not the installed level"

# 2. XDG_DATA_HOME over a folder in use: a level of the player's stays, a
# link to a level that is gone is pointed at the installed one again.
player="$work/xdg/brasselwick"
mkdir -p "$player/Levels"
echo "the player's own" >"$player/Levels/mine.lvl"
ln -s "$work/gone.lvl" "$player/Levels/trance_2.lvl"
installed_env=(HOME="$work/home2" XDG_DATA_HOME="$work/xdg")
play_and_quit
player_keeps_settings "$player"
[ "$(cat "$player/Levels/mine.lvl")" = "the player's own" ] || fail "the player's level was touched"
[ "$(readlink -f "$player/Levels/trance_2.lvl")" = "$(readlink -f "$prefix/share/brasselwick/Levels/trance_2.lvl")" ] ||
    fail "the stale link was not mended"
[ ! -e "$work/home2/.local/share/brasselwick" ] || fail "XDG_DATA_HOME was not used"
# 3. The folder of case 1, prepared, made read-only: every link is in place,
# so the launcher makes none and the game starts (it copes with a read-only
# folder). Root writes anywhere: for root the folder is mounted read-only in
# a private mount namespace.
player="$work/home/.local/share/brasselwick"
start_read_only() {
    cd "$elsewhere" || exit 1
    if [ "$(id -u)" -eq 0 ]; then
        exec unshare --mount sh -c 'dir=$1; shift; mount --bind "$dir" "$dir" && mount -o remount,bind,ro "$dir" && exec env "$@"' \
            sh "$player" "${installed_env[@]}" "$prefix/games/brasselwick"
    fi
    chmod a-w "$player"
    exec env "${installed_env[@]}" "$prefix/games/brasselwick"
}
e2e_launcher=(start_read_only)
installed_env=(-u XDG_DATA_HOME HOME="$work/home")
play_and_quit
chmod u+w "$player"
grep -q "^brasselwick:" "$work/stderr.txt" && fail "the launcher complained: $(grep '^brasselwick:' "$work/stderr.txt")"
e2e_launcher=(start_installed)

# 4. A player's own "Levels" (a link to a folder of theirs) and a level link
# of theirs in it stay as they are; the installed levels it lacks are linked
# in beside them.
player="$work/xdg4/brasselwick"
mkdir -p "$player" "$work/my-levels"
echo "my rock" >"$work/my-rock.lvl"
ln -s "$work/my-levels" "$player/Levels"
ln -s "$work/my-rock.lvl" "$work/my-levels/rock_1.lvl"
installed_env=(HOME="$work/home4" XDG_DATA_HOME="$work/xdg4")
play_and_quit
[ -L "$player/Levels" ] && [ "$(readlink "$player/Levels")" = "$work/my-levels" ] ||
    fail "the player's Levels link was replaced"
[ "$(readlink "$work/my-levels/rock_1.lvl")" = "$work/my-rock.lvl" ] || fail "the player's level link was replaced"
[ "$(readlink -f "$work/my-levels/rock_2.lvl")" = "$(readlink -f "$prefix/share/brasselwick/Levels/rock_2.lvl")" ] ||
    fail "the installed rock_2.lvl was not linked into the player's Levels"

# 5. No folder can be made for the player: the launcher says so in words,
# on standard error and, with no terminal there, to the desktop (a stand-in
# notify-send records what it was given), and ends with status 1.
mkdir -p "$work/desktop"
printf '#!/bin/sh\necho "$*" >>"%s/desktop/said.txt"\n' "$work" >"$work/desktop/notify-send"
chmod +x "$work/desktop/notify-send"
echo "a file" >"$work/a-file"
for case in xdg-a-file home-a-file no-home; do
    case $case in
        xdg-a-file) env_args=(HOME="$work/home" XDG_DATA_HOME="$work/a-file") ;;
        home-a-file) env_args=(-u XDG_DATA_HOME HOME="$work/a-file") ;;
        no-home) env_args=(-u XDG_DATA_HOME -u HOME) ;;
    esac
    rm -f "$work/desktop/said.txt"
    (cd "$elsewhere" && exec env "${env_args[@]}" PATH="$work/desktop:$PATH" "$prefix/games/brasselwick") \
        </dev/null >"$work/launcher-out.txt" 2>"$work/launcher-err.txt"
    status=$?
    [ "$status" -eq 1 ] || fail "$case: status $status"
    said=$(cat "$work/launcher-err.txt")
    [ "$(wc -l <"$work/launcher-err.txt")" -eq 1 ] && [[ $said == "brasselwick: "* ]] ||
        fail "$case: not one sentence on standard error: $said"
    [ "$(cat "$work/desktop/said.txt" 2>/dev/null)" = "Brasselwick ${said#brasselwick: }" ] ||
        fail "$case: the desktop was not told: $(cat "$work/desktop/said.txt" 2>/dev/null)"
    echo "$case: $said"
done
echo "install: ok"
