#!/usr/bin/env python3
"""Prints part of a level source picture with rulers, optionally with a
hero's path from a playtest trace drawn over it.

  tools/playtest/levelview.py SOURCE COL0 COL1 [ROW0 ROW1] [--trace FILE]

SOURCE is tools/levels/src/NAME.txt; columns count from the left, rows from
the bottom, as in the level README. With --trace, FILE holds the output of
`brasselwick-playtest --trace N`: every traced position marks the cells under
the hero's feet with the last digit of its tick / N ('@' where the box's
bottom-left corner is).
"""
import sys


def read_picture(path):
    rows, header, in_picture = [], {}, False
    for line in open(path):
        line = line.rstrip('\n')
        if not in_picture:
            if line.strip() == '---':
                in_picture = True
            elif ':' in line and not line.startswith('#'):
                key, value = line.split(':', 1)
                header[key.strip()] = value.strip()
            continue
        if line.startswith('#'):
            continue
        rows.append(line)
    width = max(len(r) for r in rows)
    if 'size' in header:
        width = int(header['size'].split('x')[0])
    return [list(r.ljust(width, '.')) for r in rows]


def main(argv):
    args = [a for a in argv[1:]]
    trace = None
    if '--trace' in args:
        i = args.index('--trace')
        trace = args[i + 1]
        del args[i:i + 2]
    picture = read_picture(args[0])
    height = len(picture)
    col0, col1 = int(args[1]), int(args[2])
    row0, row1 = (int(args[3]), int(args[4])) if len(args) > 4 else (0, height - 1)
    if trace:
        for line in open(trace):
            words = line.split()
            if len(words) < 6 or words[0] != 'tick':
                continue
            tick, x, y = int(words[1]), float(words[3]), float(words[5])
            col = int(x // 16)
            row = height - 1 - int((y - 1) // 16)  # the row the feet are in
            r = height - 1 - row
            mark = str(tick % 10) if True else '@'
            for c in (col, col + 1, col + 2):
                if 0 <= r < height and 0 <= c < len(picture[r]) and c == col:
                    picture[r][c] = mark
    cols = range(col0, col1 + 1)
    print('     ' + ''.join(str(c // 100 % 10) if c % 10 == 0 else ' ' for c in cols))
    print('     ' + ''.join(str(c // 10 % 10) if c % 10 == 0 else ' ' for c in cols))
    print('     ' + ''.join(str(c % 10) for c in cols))
    for row in range(row1, row0 - 1, -1):
        r = height - 1 - row
        print('%4d ' % row + ''.join(picture[r][c] for c in cols))


if __name__ == '__main__':
    main(sys.argv)
