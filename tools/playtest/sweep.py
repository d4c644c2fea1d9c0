#!/usr/bin/env python3
"""Tries a replay template with every combination of a few parameters and
shows how each run ends: a quick way to find a jump timing or a run length.

  tools/playtest/sweep.py [options] LEVEL TEMPLATE NAME=VALUES [NAME=VALUES ...]

TEMPLATE is a replay file in which `{expression}` stands for a number worked
out from the parameters (for example `{a} R`, `{20 - a} R J`). VALUES is a
list `1,4,16`, a range `0..10` (inclusive) or `0..20/4` (step 4). All the
combinations play in one run of the playtest runner, in a fixed order, so the
result only depends on the files.

Options:
  --runner PATH   the runner (default build/tools/brasselwick-playtest)
  --at TICK       also show the hero at this tick (default: the last tick)
  --sort KEY      order the results by "x" (furthest right first), "-x"
                  (furthest left first), "y" (highest first), "health" or
                  "tick" (earliest end first), "best" (wins first, then the
                  fewest health lost, the earliest end, the furthest right);
                  default: the order played
  --keep DIR      write the expanded replays into DIR (kept afterwards)
  --hits          list the ticks at which the hero lost health, with its place

Run it from the repository root. Without DISPLAY it starts a private X
server through scripts/xvfb-run-here.
"""
import itertools
import os
import re
import subprocess
import sys
import tempfile


def parse_values(text):
    if '..' in text:
        first, rest = text.split('..', 1)
        step = 1
        if '/' in rest:
            rest, step = rest.split('/', 1)
        return list(range(int(first), int(rest) + 1, int(step)))
    return [int(v) for v in text.split(',')]


def expand(template, params):
    def value(match):
        return str(eval(match.group(1), {}, params))
    text = re.sub(r'\{([^}]*)\}', value, template)
    # A run worked out to zero (or fewer) ticks is left out.
    lines = [line for line in text.splitlines()
             if not re.match(r'\s*-?\d+\s', line) or int(line.split()[0]) > 0]
    return '\n'.join(lines) + '\n'


def main(argv):
    runner = 'build/tools/brasselwick-playtest'
    at = None
    sort = None
    keep = None
    hits = False
    args = []
    i = 1
    while i < len(argv):
        if argv[i] == '--runner':
            runner = argv[i + 1]; i += 2
        elif argv[i] == '--at':
            at = int(argv[i + 1]); i += 2
        elif argv[i] == '--sort':
            sort = argv[i + 1]; i += 2
        elif argv[i] == '--hits':
            hits = True; i += 1
        elif argv[i] == '--keep':
            keep = argv[i + 1]; i += 2
        else:
            args.append(argv[i]); i += 1
    if len(args) < 2:
        print(__doc__)
        return 2
    level, template_file = args[0], args[1]
    names, value_lists = [], []
    for assignment in args[2:]:
        name, values = assignment.split('=', 1)
        names.append(name)
        value_lists.append(parse_values(values))
    template = open(template_file).read()
    combos = list(itertools.product(*value_lists)) if names else [()]

    workdir = keep or tempfile.mkdtemp(prefix='sweep-')
    os.makedirs(workdir, exist_ok=True)
    command = [runner, '--trace', '1']
    for n, combo in enumerate(combos):
        path = os.path.join(workdir, 'run%04d.replay' % n)
        with open(path, 'w') as f:
            f.write(expand(template, dict(zip(names, combo))))
        command += [level, path]
    if not os.environ.get('DISPLAY'):
        command = ['scripts/xvfb-run-here'] + command
    output = subprocess.run(command, stdout=subprocess.PIPE, universal_newlines=True).stdout

    results, states = [], []
    for line in output.splitlines():
        words = line.split()
        if words and words[0] == 'tick':
            states.append({'tick': int(words[1]), 'x': float(words[3]), 'y': float(words[5]),
                           'health': float(words[11]), 'groove': int(words[13]),
                           'state': int(words[15])})
        elif line.startswith(level + ': '):
            words = line[len(level) + 2:].split()
            end = {'outcome': words[0], 'tick': int(words[2]), 'health': float(words[4]),
                   'x': float(words[6]), 'y': float(words[8])}
            shown = end
            if at is not None:
                shown = next((s for s in states if s['tick'] == at), end)
            min_health = min([s['health'] for s in states if s['health'] > -666] + [end['health']])
            losses = []
            for before, after in zip(states, states[1:]):
                if -666 < after['health'] < before['health']:
                    losses.append('%d@%.0f,%.0f' % (after['tick'], after['x'], after['y']))
            end['losses'] = losses
            results.append((end, shown, min_health))
            states = []
    rows = list(zip(combos, results))
    keys = {'x': lambda r: -r[1][1]['x'], '-x': lambda r: r[1][1]['x'],
            'y': lambda r: r[1][1]['y'], 'health': lambda r: -r[1][2],
            'tick': lambda r: r[1][0]['tick'],
            'best': lambda r: (r[1][0]['outcome'] != 'won', -r[1][2], r[1][0]['tick'], -r[1][1]['x'])}
    if sort:
        rows.sort(key=keys[sort])
    for combo, (end, shown, min_health) in rows:
        label = ' '.join('%s=%d' % (n, v) for n, v in zip(names, combo))
        where = 'at %d x %.0f y %.0f' % (shown['tick'], shown['x'], shown['y'])
        print('%-24s %-6s tick %4d health %6.1f (min %6.1f)  %s' % (
            label, end['outcome'], end['tick'], end['health'], min_health, where))
        if hits and end['losses']:
            print('    hit at ' + ' '.join(end['losses']))
    if not keep:
        for name in os.listdir(workdir):
            os.remove(os.path.join(workdir, name))
        os.rmdir(workdir)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
