#!/usr/bin/python3
"""Measures the six levels and prints the level table of docs/DEVELOPING.md: each level's
size and back buffer, its solution replay's time, how many of seeds 1-20 the
solution wins and the median health it keeps, and how far a first-time
player (the playtest runner's --bot) gets over the same seeds.

  tools/playtest/levelcurve.py [--runner PATH] [--seeds A..B] [--jobs N] [--max-ticks N] [LEVEL ...]

--max-ticks N gives the first-time player N ticks a run (the runner's own
default, two minutes, without it).

LEVEL is a name such as rock_1 (default: all six, in the game's order). Run
it from the repository root; without DISPLAY each runner starts a private X
server through scripts/xvfb-run-here. The levels are played N at a time
(default 2).
"""
import concurrent.futures
import os
import statistics
import subprocess
import sys

LEVELS = ["rock_1", "rock_2", "classical_1", "classical_2", "trance_1", "trance_2"]
TICKS_PER_SECOND = 30
CELL = 16


def level_facts(name):
    """Width and height in cells and the end column's x, from the .lvl file."""
    width = height = 0
    end_x = None
    section = ""
    with open("Levels/%s.lvl" % name) as f:
        for line in f:
            if line.startswith("["):
                section = line.strip().strip("[]")
                continue
            key, _, value = line.partition("=")
            key, value = key.strip(), value.strip()
            # The hints are keyed by column too: only the layout's keys count.
            if section != "LevelLayout":
                continue
            if key == "MAX_LEVEL_WIDTH":
                width = int(value) // CELL
            elif key == "MAX_LEVEL_HEIGHT":
                height = int(value) // CELL
            elif key.startswith("c") and "e" in value and key[1:].isalnum():
                column = int(key[1:], 16)
                end_x = column * CELL if end_x is None else min(end_x, column * CELL)
    return width, height, end_x


def run(runner, args):
    command = [runner] + args
    if not os.environ.get("DISPLAY"):
        command = ["scripts/xvfb-run-here"] + command
    output = subprocess.run(command, stdout=subprocess.PIPE, universal_newlines=True).stdout
    results = []
    for line in output.splitlines():
        if ": " not in line or " seed " not in line:
            continue
        words = line.split(": ", 1)[1].split()
        fields = dict(zip(words[1::2], words[2::2]))
        results.append({"outcome": words[0], "tick": int(fields["tick"]),
                        "health": float(fields["health"]), "furthest": float(fields["furthest"])})
    return results


def replay_seed(name):
    with open("Levels/%s.replay" % name) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) == 2 and words[0] == "seed":
                return words[1]
    return "0"


def measure_level(runner, seeds, name, max_ticks=None):
    level = "Levels/%s.lvl" % name
    replay = "Levels/%s.replay" % name
    width, height, end_x = level_facts(name)
    own_seed = replay_seed(name)
    own = run(runner, ["--seeds", "%s..%s" % (own_seed, own_seed), level, replay])
    solution = run(runner, ["--seeds", seeds, level, replay])
    bot = run(runner, ["--bot", "--seeds", seeds] + (["--max-ticks", str(max_ticks)] if max_ticks else []) + [level])
    return {"name": name, "width": width, "height": height, "end_x": end_x,
            "own": own[0] if own else None, "solution": solution, "bot": bot}


def way_to_exit(result, end_x):
    """How far a run got, in percent of the way from the level's left edge
    to the exit (a win is the whole way)."""
    if result["outcome"] == "won":
        return 100.0
    return min(100.0, 100.0 * result["furthest"] / end_x)


def row(m):
    buffer_mb = m["width"] * CELL * m["height"] * CELL * 2 / 1e6
    own = m["own"]
    own_time = "%.1f s (%d ticks)" % (own["tick"] / TICKS_PER_SECOND, own["tick"]) \
        if own and own["outcome"] == "won" else "not won"
    wins = [r for r in m["solution"] if r["outcome"] == "won"]
    health = statistics.median([r["health"] if r["outcome"] == "won" else 0 for r in m["solution"]]) \
        if m["solution"] else 0
    bot_wins = sum(1 for r in m["bot"] if r["outcome"] == "won")
    bot_way = statistics.median([way_to_exit(r, m["end_x"]) for r in m["bot"]]) if m["bot"] and m["end_x"] else 0
    return "| %s | %d x %d | %.1f MB | %s | %d of %d | %.0f | %.0f%% (%d won) |" % (
        m["name"], m["width"], m["height"], buffer_mb, own_time, len(wins), len(m["solution"]),
        health, bot_way, bot_wins)


def main(argv):
    runner = "build/tools/brasselwick-playtest"
    seeds = "1..20"
    jobs = 2
    max_ticks = None
    names = []
    i = 1
    while i < len(argv):
        if argv[i] == "--runner":
            runner = argv[i + 1]; i += 2
        elif argv[i] == "--seeds":
            seeds = argv[i + 1]; i += 2
        elif argv[i] == "--jobs":
            jobs = int(argv[i + 1]); i += 2
        elif argv[i] == "--max-ticks":
            max_ticks = int(argv[i + 1]); i += 2
        elif argv[i].startswith("-"):
            print(__doc__)
            return 2
        else:
            names.append(argv[i]); i += 1
    names = names or LEVELS
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        measured = list(pool.map(lambda n: measure_level(runner, seeds, n, max_ticks), names))
    print("| Level | Size (cells) | Back buffer | Solution time | Solution wins, seeds %s | "
          "Median health | First-time player: median way to the exit (wins) |" % seeds)
    print("|---|---|---|---|---|---|---|")
    for m in measured:
        print(row(m))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
