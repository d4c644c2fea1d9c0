#!/usr/bin/python3
"""One physics: tools/levels/routefind moves the hero by a model of its own,
written in Python; the game is the reference. For each case below, routefind
finds a way through a level and writes it as a replay together with the
trace its model predicts; the playtest runner plays the replay in the game
with --trace 1, and every tick's line must be the same (x, y, xVel, yVel,
health, groove, state). The first tick that differs is named, with both
lines and the fields that differ.

    tests/physics/routefind_matches_runner.py BUILD_DIR [CASE ...]

Run under an X display (scripts/xvfb-run-here). A CASE is a name from the
table below or any level of tools/levels/src (classical_1 and trance_1 take
routefind a few seconds each and are left out of the table).
The cases are two small fixtures (tests/fixtures/physics/) and shipped
levels with their enemies taken out: routefind knows no enemies, and the
game's would push the hero off the way. Each case also names what its way
must show (a jump, a brake, a spike hit ...), so that a way found differently
one day still tests what the case is for.
"""

import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile

ROUTEFIND = "tools/levels/routefind"
LVLC = "tools/levels/lvlc"

# name, level source, routefind options, what the way must show
CASES = [
    ("jumps", "tests/fixtures/physics/jumps.txt", ["--no-reversal"],
     ["take-off", "brake", "wall", "higher floor", "lower floor", "spikes", "health box"]),
    ("reversal", "tests/fixtures/physics/reversal.txt", [],
     ["reversal", "roof", "higher floor"]),
    ("rock_1", "tools/levels/src/rock_1.txt", [],
     ["take-off", "brake", "wall", "reversal", "roof", "spikes", "health box"]),
    ("rock_2", "tools/levels/src/rock_2.txt", [], ["take-off", "wall", "reversal", "roof"]),
    ("classical_2", "tools/levels/src/classical_2.txt", [], ["take-off", "brake", "reversal", "roof"]),
    ("trance_2", "tools/levels/src/trance_2.txt", [], ["take-off", "brake", "reversal", "roof"]),
]

FIELDS = ("x", "y", "xVel", "yVel", "health", "groove", "state")
AIRBORNE = 1
TAKE_OFF_SPEED = 26.0
REVERSAL_COST = 4
WON_HEALTH = -666.0


def load_lvlc():
    loader = importlib.machinery.SourceFileLoader("lvlc", LVLC)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("lvlc", loader))
    loader.exec_module(module)
    return module


def without_enemies(source, out_dir):
    """A copy of the level source with every enemy start emptied, named as the
    level (the runner picks the theme by the file name)."""
    lvlc = load_lvlc()
    level = lvlc.read_source(source)
    for column in level.columns:
        for row, cell in enumerate(column):
            if cell in lvlc.MONSTERS:
                column[row] = lvlc.EMPTY
    path = os.path.join(out_dir, os.path.basename(source))
    lvlc.write_source(level, path)
    return path


def parse_trace(text):
    """{tick: (line, {field: text})} of the trace lines; other lines ignored."""
    ticks = {}
    for line in text.splitlines():
        words = line.split()
        if len(words) == 2 + 2 * len(FIELDS) and words[0] == "tick":
            ticks[int(words[1])] = (line, dict(zip(words[2::2], words[3::2])))
    return ticks


def first_difference(predicted, played):
    """None, or a report of the first tick where the game's line is not the
    model's."""
    for tick in sorted(predicted):
        line, fields = predicted[tick]
        if tick not in played:
            return "tick %d: routefind has %s\n  the runner's trace ends before it" % (tick, line)
        game_line, game_fields = played[tick]
        differing = [f for f in FIELDS if fields.get(f) != game_fields.get(f)]
        if differing:
            return ("first difference at tick %d, in %s: routefind has the hero at x %s y %s, the game at"
                    " x %s y %s\n  routefind: %s\n  game:      %s"
                    % (tick, ", ".join(differing), fields["x"], fields["y"], game_fields["x"],
                       game_fields["y"], line, game_line))
    return None


def shown(start, trace):
    """The things the way shows, read from the model's own trace. Upside down
    the groove drains a point every tick (faster than the ticks come), and
    nothing else drains it in these ways: a tick whose groove fell is a tick
    upside down."""
    found = set()
    rows = [start] + [fields for _, (_, fields) in sorted(trace.items())]
    # The tick that wins shows the game's won mark as health, not a hit.
    rows = [r for r in rows if float(r["health"]) != WON_HEALTH]
    floor_y = float(rows[0]["y"])
    for before, now in zip(rows, rows[1:]):
        x_vel, y_vel = float(now["xVel"]), float(now["yVel"])
        groove_lost = int(before["groove"]) - int(now["groove"])
        landed = int(before["state"]) == AIRBORNE and int(now["state"]) != AIRBORNE
        if abs(y_vel) == TAKE_OFF_SPEED and int(before["state"]) != AIRBORNE:
            found.add("take-off")
        if x_vel != int(x_vel):
            found.add("brake")
        if x_vel == 0 and abs(float(before["xVel"])) >= 4:
            found.add("wall")
        if float(now["health"]) < float(before["health"]):
            found.add("spikes")
        if float(now["health"]) > float(before["health"]):
            found.add("health box")
        if groove_lost >= REVERSAL_COST:
            found.add("reversal")
        if landed and groove_lost > 0:
            found.add("roof")
        elif landed:
            y = float(now["y"])
            if y < floor_y:
                found.add("higher floor")
            elif y > floor_y:
                found.add("lower floor")
            floor_y = y
    return found


def run_case(build_dir, name, source, options, must_show, work):
    level_source = source
    if source.startswith("tools/levels/src/"):
        level_source = without_enemies(source, work)
    lvl = os.path.join(work, name + ".lvl")
    replay = os.path.join(work, name + ".replay")
    predicted_file = os.path.join(work, name + ".routefind.trace")
    compiled = subprocess.run([LVLC, "compile", level_source, lvl], capture_output=True, text=True)
    if compiled.returncode != 0:
        return "%s: lvlc compile failed: %s" % (name, compiled.stderr.strip())
    found = subprocess.run([ROUTEFIND, level_source, "--replay", replay, "--trace", predicted_file] + options,
                           capture_output=True, text=True)
    if found.returncode != 0:
        return "%s: routefind found no way: %s%s" % (name, found.stdout.strip(), found.stderr.strip())
    runner = os.path.join(build_dir, "tools", "brasselwick-playtest")
    played = subprocess.run([runner, "--trace", "1", lvl, replay], capture_output=True, text=True)
    if played.returncode != 0:
        return "%s: the runner failed: %s" % (name, played.stderr.strip())
    with open(predicted_file) as f:
        predicted = parse_trace(f.read())
    game = parse_trace(played.stdout)
    if not predicted:
        return "%s: routefind wrote an empty trace" % name
    difference = first_difference(predicted, game)
    if difference:
        return "%s: %s" % (name, difference)
    # The way ends at the level end: the game must end it there, won.
    last = max(predicted)
    outcome = played.stdout.strip().splitlines()[-1]
    if ": won tick %d " % last not in outcome:
        return "%s: routefind reaches the end at tick %d, the runner says: %s" % (name, last, outcome)
    level = load_lvlc().read_source(level_source)
    start = {"x": level.start_x, "y": level.start_y, "xVel": 0, "yVel": 0, "health": 100, "groove": 100,
             "state": 0}
    missing = [what for what in must_show if what not in shown(start, predicted)]
    if missing:
        return "%s: the way found no longer shows %s; make the case show it again" % (name, ", ".join(missing))
    print("%s: %d ticks the same%s" % (name, last, " (%s)" % ", ".join(must_show) if must_show else ""))
    return None


def chosen_cases(wanted):
    """The table's cases, or those named: a name not in the table is a
    shipped level, checked for matching alone. None when a name is unknown."""
    if not wanted:
        return CASES
    table = {case[0]: case for case in CASES}
    cases = []
    for name in wanted:
        source = "tools/levels/src/%s.txt" % name
        if name in table:
            cases.append(table[name])
        elif os.path.isfile(source):
            cases.append((name, source, [], []))
        else:
            print("no such case or level: %s" % name, file=sys.stderr)
            return None
    return cases


def main(argv):
    if not argv:
        print("usage: tests/physics/routefind_matches_runner.py BUILD_DIR [CASE ...]", file=sys.stderr)
        return 2
    build_dir = os.path.abspath(argv[0])
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    cases = chosen_cases(argv[1:])
    if cases is None:
        return 2
    failures = []
    with tempfile.TemporaryDirectory(prefix="brasselwick-routefind-") as work:
        for case in cases:
            failure = run_case(build_dir, *case, work)
            if failure:
                print(failure)
                failures.append(case[0])
    if failures:
        print("routefind's model and the game differ in: %s" % " ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
