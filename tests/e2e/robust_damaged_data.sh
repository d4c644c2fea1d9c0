#!/usr/bin/env bash
# Damaged data: the real game with every picture, sound and song under data/
# damaged one way at a time, each damage made here from our own files: cut
# in half, random bytes in place of the whole file, random bytes after a
# good header, and a header that claims huge dimensions (65535 pixels a
# side; a WAV data chunk of 2 GiB). In each row of the table below the game
# shows the title, the credits, the level select, starts a level, wins it,
# comes back to the level select and quits with status 0, and leaves settings.ini, log.txt
# and progress.txt whole. The first row, with the data as we ship it, gives
# the files every other row must leave.
set -u
. "$(dirname "$0")/lib.inc"
. "$(dirname "$0")/robust.inc"
e2e_setup "$1"

# Rock 2 is a small level: the hero starts at its left, its end stands 32
# cells to the right (a hero drawn as the large missing picture, whose size
# is his own, still has some way to run), and one enemy of each kind stands
# high up at its far right end, so that every enemy's pictures are read too
# and none of them reaches the hero before his win.
own_levels_folder
rm -f "$work/Levels/rock_2.lvl"
sed -e 's/^ca = _.*$/ca = _.............................................../' \
    -e 's/^c20 = _.*$/c20 = _eeeeee........................................./' \
    -e 's/^c3c = _.*$/c3c = _........................................zxastrn/' \
    "$repo/tests/fixtures/progress/near_end.lvl" >"$work/Levels/rock_2.lvl"

# The bytes of each file's header that the "noise" damage keeps: PCX 128,
# BMP 54, WAV 44; JPEG and Ogg past their first tables.
header_bytes() {
    case $1 in
        *.pcx) echo 128 ;;
        *.bmp) echo 54 ;;
        *.wav) echo 44 ;;
        *.jpg) echo 600 ;;
        *.ogg) echo 6000 ;;
    esac
}

# Writes over FILE the damage KIND (SEED makes the random bytes).
damage() { # KIND FILE SEED
    local size
    size=$(stat -c %s "$2")
    case $1 in
        cut) truncate -s $((size / 2)) "$2" ;;
        random) garbage_bytes "$3" "$size" >"$2" ;;
        noise)
            local keep
            keep=$(header_bytes "$2")
            [ "$size" -gt "$keep" ] || return 0
            { head -c "$keep" "$2"; garbage_bytes "$3" $((size - keep)); } >"$2.new" && mv "$2.new" "$2" ;;
        huge) claim_huge "$2" ;;
    esac
}

# A header claiming 65535 pixels a side (PCX, BMP, JPEG) or a WAV data chunk
# of 2 GiB; an Ogg file has no such header and is left as it is.
claim_huge() {
    /usr/bin/python3 - "$1" <<'EOF'
import struct, sys
path = sys.argv[1]
b = bytearray(open(path, 'rb').read())
if path.endswith('.pcx'):
    b[4:12] = struct.pack('<4H', 0, 0, 65534, 65534)
elif path.endswith('.bmp'):
    b[18:26] = struct.pack('<2i', 65535, 65535)
elif path.endswith('.jpg'):
    i = 2
    while b[i + 1] not in (0xC0, 0xC1, 0xC2):
        i += 2 + struct.unpack('>H', b[i + 2:i + 4])[0]
    b[i + 5:i + 9] = struct.pack('>2H', 65535, 65535)
elif path.endswith('.wav'):
    b[40:44] = struct.pack('<I', 0x7FFFFFF0)
open(path, 'wb').write(b)
EOF
}

# A copy of our data/ in the scratch directory, every file damaged by KIND.
damaged_data() { # KIND
    rm -rf "$work/data"
    cp -r "$repo/data" "$work/data"
    [ "$1" = none ] && return 0
    local file seed=1
    while IFS= read -r file; do
        damage "$1" "$file" "$seed"
        seed=$((seed + 1))
    done < <(find "$work/data" -type f \( -name '*.pcx' -o -name '*.bmp' -o -name '*.jpg' -o -name '*.wav' -o -name '*.ogg' \) | sort)
}

# "key = value" lines of a configuration text, one key a line, sorted.
config_keys() { sed -n 's/^\([^#[][^=]*[^ =]\) *= *.*$/\1/p' "$1" | sort -u; }
# Every line of log.txt is its section header, a blank line or a counter.
log_lines_not_counters() { grep -v -E '^(\[Counters\]|[A-Za-z0-9_ .-]+ = [0-9]+|)$' "$1"; }

# The visit of one row: title, credits (F1; Space leaves them), title, level
# select, Rock 2 played (a strike, a shot) and won, the level select again,
# Escape.
visit() { # KIND
    rm -f "$work/settings.ini" "$work/log.txt" "$work/progress.txt" "$work"/*.ppm "$work"/*.png
    e2e_start brasselwick
    hold_key F1
    wait_for_screen_change "$work/title.ppm" "$work/$1-credits.png" "the credits"
    hold_key space
    wait_for_screen_like "$work/title.ppm" "$work/$1-title-again.png" "the title after the credits" 1000
    enter_level_select
    click_at 512 190
    # The level is on when its health bar is (a click first lights the row).
    wait_for_screen "$work/$1-level.png" 30 pixel_is 150 20 200 255 0 60 0 60 ||
        wait_failed "the level's red health bar"
    # A shot in the air (the shot's picture is read when the first shot is
    # made) and a strike on the ground, then the run into the end, Right
    # held until the win is recorded (once the victory picture, or its
    # plain screen, has been left).
    xdotool keydown space
    sleep 0.15
    hold_key z 0.15
    xdotool keyup space
    sleep 0.8
    hold_key z 0.2
    sleep 0.6
    xdotool keydown Right
    wait_for_file "$work/progress.txt" "the win of Rock 2 recorded" 30
    xdotool keyup Right
    # The level select is back when it shows the win's badge on Rock 2's row
    # (its yellow frame): the plain victory screen looks much like the
    # plain level select otherwise.
    wait_for_screen "$work/$1-won.png" 30 pixel_is 700 158 230 255 180 240 20 100 ||
        wait_failed "the level select with the badge of Rock 2's win"
    quit_from_level_select
}

# The three files a visit leaves, against the row with our own data.
expect_files_whole() { # KIND
    [ -s "$work/settings.ini" ] || fail "$1: no settings.ini"
    [ "$(config_keys "$work/settings.ini")" = "$(config_keys "$work/settings.reference")" ] ||
        fail "$1: settings.ini does not hold the keys a visit with our own data leaves: $(diff <(config_keys "$work/settings.reference") <(config_keys "$work/settings.ini") | tr '\n' ' ')"
    [ -s "$work/log.txt" ] || fail "$1: no log.txt"
    local bad
    bad=$(log_lines_not_counters "$work/log.txt")
    [ -z "$bad" ] || fail "$1: log.txt holds lines that are not counters: $bad"
    [ -z "$(comm -23 <(config_keys "$work/log.reference") <(config_keys "$work/log.txt"))" ] ||
        fail "$1: log.txt lacks counters of the visit with our own data: $(comm -23 <(config_keys "$work/log.reference") <(config_keys "$work/log.txt") | tr '\n' ' ')"
    [ "$(head -n 1 "$work/progress.txt" 2>/dev/null)" = "Brasselwick progress 1" ] || fail "$1: progress.txt has no heading"
    grep -Eqx "[0-9]+ Levels/rock_2.lvl" "$work/progress.txt" || fail "$1: the win of Rock 2 is not in progress.txt"
    [ "$(wc -l <"$work/progress.txt")" -eq 2 ] || fail "$1: progress.txt holds more than the one win"
}

# The rows: our own data, then every file damaged at once, one row per kind
# of damage (each picture, sound and song is read on the way, so each meets
# every damage).
rows=(none cut random noise huge)

for row in "${rows[@]}"; do
    damaged_data "$row"
    visit "$row"
    if [ "$row" = none ]; then
        cp "$work/settings.ini" "$work/settings.reference"
        cp "$work/log.txt" "$work/log.reference"
    fi
    expect_files_whole "$row"
    refused=$(grep -E ": (picture|sound) not read: " "$work/stderr.txt" | cut -d: -f1 | sort -u | wc -l)
    echo "$row: played and won, exit status 0, files whole; $refused files refused with a line on standard error"
    [ "$row" = none ] && [ "$refused" -ne 0 ] && fail "our own data was refused: $(grep -m 3 'not read' "$work/stderr.txt")"
    # Bytes that are no picture or sound at all: every one of our pictures
    # and effects was read on the way, and refused with its line.
    if [ "$row" = random ]; then
        unnamed=$(comm -23 <(cd "$work" && find data -type f \( -name '*.pcx' -o -name '*.bmp' -o -name '*.jpg' -o -name '*.wav' \) | sort) \
            <(grep -E ": (picture|sound) not read: " "$work/stderr.txt" | cut -d: -f1 | sort -u))
        [ -z "$unnamed" ] || fail "random: not named on standard error: $unnamed"
    fi
done
echo "robust_damaged_data: ok"
