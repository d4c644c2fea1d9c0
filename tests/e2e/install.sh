#!/usr/bin/env bash
# The installed game: `cmake --install` into a prefix of its own puts every
# file in its place, the desktop entry and the software-centre metadata
# validate, and the installed launcher, started from another folder with a
# fresh home, shows the title screen, quits on Escape with status 0 and
# leaves the player's files in the player's folder, not where it was
# started. A second start, with XDG_DATA_HOME set over a folder the player
# already uses, keeps the player's own level and mends a stale link.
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
echo "install: ok"
