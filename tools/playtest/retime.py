#!/usr/bin/python3
"""Re-times a solution replay that a change to the hero's movement put out of
step: tries every small change of the runs that start in a window of ticks,
keeps the best, and repeats while that gets better.

  tools/playtest/retime.py [options] LEVEL REPLAY OUT

The changes tried, for each run starting in the window and each D up to
--max-d either way: the run D ticks longer or shorter (everything after it
moves), and the run D ticks longer with the next run D shorter (only the
boundary between them moves). A run worked down to zero ticks is left out;
comments stay where they are. Each try plays with every seed of --seeds, and
is scored, best first, by the wins, the median health (a loss counts 0) and
the mean furthest x. With --at-x X the score is first how many seeds reach X
and their mean health there (to mend one stretch of a level at a time), then
the same.

Options:
  --from T, --to T  the window: runs starting from tick T to tick T
                    (default the whole replay)
  --max-d D         the largest change tried (default 4)
  --rounds N        at most N changes kept (default 6)
  --seeds A..B      the seeds each try plays with (default 1..20)
  --at-x X          score by the health on first reaching x = X first
  --runner PATH     the runner (default build/tools/brasselwick-playtest)

OUT is written after every round with the best replay so far. The changes are
small and local, the way a player would re-time a jump or a run, but read the
result before keeping it: the score knows nothing of how a run looks. Run from
the repository root, under an X display (scripts/xvfb-run-here).
"""
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile

RUN_LINE = re.compile(r'^\s*(\d+)\s+(\S.*)$')


class Options:
    runner = 'build/tools/brasselwick-playtest'
    first_tick, last_tick = 0, 10 ** 9
    max_d = 4
    rounds = 6
    seeds = '1..20'
    at_x = None


def run_lines(lines):
    """The indexes of the lines that are runs, and the tick each starts at."""
    indexes, starts, tick = [], [], 0
    for i, line in enumerate(lines):
        match = RUN_LINE.match(line)
        if match and not line.lstrip().startswith('#'):
            indexes.append(i)
            starts.append(tick)
            tick += int(match.group(1))
    return indexes, starts


def with_ticks(line, ticks):
    """The run line lasting `ticks` instead, or None when it would vanish."""
    return '%d %s' % (ticks, RUN_LINE.match(line).group(2)) if ticks > 0 else None


def ticks_of(line):
    return int(RUN_LINE.match(line).group(1))


def changed(lines, indexes, k, d, keep_boundary):
    """The replay with run k d ticks longer; with keep_boundary the run after
    it d ticks shorter. None where a run would go below zero."""
    new = list(lines)
    i = indexes[k]
    if ticks_of(lines[i]) + d < 0:
        return None
    new[i] = with_ticks(lines[i], ticks_of(lines[i]) + d)
    if keep_boundary:
        if k + 1 >= len(indexes) or ticks_of(lines[indexes[k + 1]]) - d < 0:
            return None
        j = indexes[k + 1]
        new[j] = with_ticks(lines[j], ticks_of(lines[j]) - d)
    return '\n'.join(line for line in new if line is not None) + '\n'


def seed_count(seeds):
    first, last = seeds.split('..')
    return int(last) - int(first) + 1


def play(options, level, texts):
    """For each replay text, one (outcome, health, furthest, health at x)
    per seed."""
    work = tempfile.mkdtemp(prefix='retime-')
    command = [options.runner, '--seeds', options.seeds]
    if options.at_x is not None:
        command += ['--trace', '1']
    for n, text in enumerate(texts):
        path = os.path.join(work, 'try%04d.replay' % n)
        with open(path, 'w') as f:
            f.write(text)
        command += [level, path]
    output = subprocess.run(command, stdout=subprocess.PIPE, universal_newlines=True).stdout
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)
    runs, health_at_x = [], None
    for line in output.splitlines():
        words = line.split()
        if words and words[0] == 'tick':
            if health_at_x is None and float(words[3]) >= options.at_x:
                health_at_x = float(words[11])
            continue
        words = line.split(': ', 1)[1].split()
        fields = dict(zip(words[1::2], words[2::2]))
        runs.append((words[0], float(fields['health']), float(fields['furthest']), health_at_x))
        health_at_x = None
    per_text = seed_count(options.seeds)
    return [runs[n * per_text:(n + 1) * per_text] for n in range(len(texts))]


def play_in_two(options, level, texts):
    """play(), the texts shared between two runners."""
    halves = [texts[0::2], texts[1::2]]
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        played = list(pool.map(lambda half: play(options, level, half), halves))
    results = [None] * len(texts)
    results[0::2], results[1::2] = played
    return results


def score(options, runs):
    wins = sum(outcome == 'won' for outcome, _, _, _ in runs)
    health = statistics.median([max(0.0, h) if outcome == 'won' else 0.0 for outcome, h, _, _ in runs])
    furthest = round(statistics.mean([f for _, _, f, _ in runs]))
    if options.at_x is None:
        return (wins, health, furthest)
    reached = [at for _, _, _, at in runs if at is not None]
    mean_at_x = round(sum(reached) / len(runs), 1)
    return (len(reached), mean_at_x, wins, health, furthest)


def tries(options, text):
    lines = text.splitlines()
    indexes, starts = run_lines(lines)
    for k, start in enumerate(starts):
        if not options.first_tick <= start <= options.last_tick:
            continue
        for d in range(-options.max_d, options.max_d + 1):
            for keep_boundary in (False, True):
                new = changed(lines, indexes, k, d, keep_boundary) if d else None
                if new:
                    label = '%s the run at tick %d (%s) by %+d' % (
                        'shift' if keep_boundary else 'stretch', start, lines[indexes[k]].strip(), d)
                    yield label, new


def parse_options(argv):
    options, args = Options(), []
    i = 0
    while i < len(argv):
        name = argv[i]
        value = argv[i + 1] if i + 1 < len(argv) else None
        if name == '--from':
            options.first_tick = int(value)
        elif name == '--to':
            options.last_tick = int(value)
        elif name == '--max-d':
            options.max_d = int(value)
        elif name == '--rounds':
            options.rounds = int(value)
        elif name == '--seeds':
            options.seeds = value
        elif name == '--at-x':
            options.at_x = float(value)
        elif name == '--runner':
            options.runner = value
        else:
            args.append(name)
            i += 1
            continue
        i += 2
    return options, args


def main(argv):
    options, args = parse_options(argv[1:])
    if len(args) != 3:
        print(__doc__)
        return 2
    level, replay, out = args
    with open(replay) as f:
        text = f.read()
    best = score(options, play(options, level, [text])[0])
    print('as it is: %s' % (best,), flush=True)
    for _ in range(options.rounds):
        labelled = list(tries(options, text))
        if not labelled:
            break
        results = play_in_two(options, level, [new for _, new in labelled])
        scored = sorted(((score(options, runs), n) for n, runs in enumerate(results)), reverse=True)
        top, n = scored[0]
        if top <= best:
            print('nothing better', flush=True)
            break
        best, text = top, labelled[n][1]
        print('kept: %s -> %s' % (labelled[n][0], best), flush=True)
        with open(out, 'w') as f:
            f.write(text)
    with open(out, 'w') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
