"""The 16x16 block pictures and the 24x24 health box.

Spikes, kill block, invisible tile, level end and the editor's tile cursor are
copied with blit, so they are fully opaque and carry their own dark backing,
neutral enough for all three themes.  The health box is drawn masked, 8
pixels left of and above its cell: the box sits in the lower right 16x16 of
its picture, on the cell, and its glow reaches up and to the left."""
from pix import Canvas, INK, MASK

BACK = (30, 26, 40)
BACK_D = (20, 16, 28)


def backing(c):
    c.rect(0, 0, 15, 15, BACK)
    for y in range(16):
        for x in range(16):
            if (x + y) % 4 == 0:
                c.px(x, y, BACK_D)


def spikes():
    # three steel spikes drawn alone, outlined, then laid on the dark backing
    s = Canvas(16, 16)
    for cx in (4, 11):
        # a steel spike: lit left flank, shaded right flank, red-hot point
        for y in range(1, 13):
            hw = (y - 1) * 3.0 / 11
            for x in range(16):
                dx = x - cx
                if abs(dx) <= hw + 0.01:
                    col = (236, 240, 248) if dx < 0 else ((120, 126, 150) if dx > 0 else (184, 190, 208))
                    s.px(x, y, col)
        s.px(cx, 1, (255, 70, 50))
        s.px(cx, 2, (255, 70, 50))
        s.px(cx, 3, (255, 150, 120))
    s.rect(0, 13, 15, 14, (96, 100, 118))
    s.rect(0, 13, 15, 13, (160, 164, 180))
    s.outline(INK)
    c = Canvas(16, 16)
    backing(c)
    c.paste(s, 0, 0)
    c.rect(0, 15, 15, 15, INK)
    return c


SKULL = [
    "....wwwwww....",
    "...wwwwwwww...",
    "..wwwwwwwwww..",
    "..wwwwwwwwww..",
    "..wrrwwwwrrw..",
    "..wrrwwwwrrw..",
    "..wwwwkkwwww..",
    "...wwwwwwww...",
    "....wkwkwk....",
    "....wwwwww....",
]


def kill_block():
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, (60, 10, 18))
    for y in range(16):
        for x in range(16):
            if (x + y) % 6 in (0, 1) and (x in (0, 1, 14, 15) or y in (0, 1, 14, 15)):
                c.px(x, y, (250, 200, 40))
    c.frame(0, 0, 15, 15, INK)
    c.frame(2, 2, 13, 13, (140, 20, 30))
    for y, row in enumerate(SKULL):
        for x, ch in enumerate(row):
            col = {"w": (240, 232, 214), "r": (255, 40, 40), "k": INK}.get(ch)
            if col:
                c.px(1 + x, 3 + y, col)
    return c


def tile_cursor():
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, (120, 124, 140))
    c.rect(1, 1, 14, 1, (200, 204, 220))
    c.rect(1, 1, 1, 14, (200, 204, 220))
    c.rect(2, 14, 14, 14, (74, 76, 92))
    c.rect(14, 2, 14, 14, (74, 76, 92))
    c.line((2, 8), (13, 8), (96, 100, 116), 1)
    c.line((8, 2), (8, 7), (96, 100, 116), 1)
    c.line((5, 9), (5, 13), (96, 100, 116), 1)
    c.line((11, 9), (11, 13), (96, 100, 116), 1)
    c.frame(0, 0, 15, 15, INK)
    return c


def invisible():
    c = Canvas(16, 16)
    backing(c)
    for i in range(16):
        if i % 4 < 2:
            for x, y in ((i, 0), (i, 15), (0, i), (15, i)):
                c.px(x, y, (120, 240, 255))
    # a faint ghost of a tile: the cell is solid but not drawn in play
    for y in range(3, 13):
        for x in range(3, 13):
            if (x + y) % 3 == 0:
                c.px(x, y, (80, 140, 170))
    return c


def ending():
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            c.px(x, y, (250, 250, 250) if (x // 4 + y // 4) % 2 == 0 else (24, 24, 30))
    c.frame(0, 0, 15, 15, (250, 200, 40))
    # a gold star in the middle marks the goal
    c.poly([(8, 3), (9, 6), (12, 6), (10, 8), (11, 12), (8, 10), (5, 12), (6, 8), (4, 6), (7, 6)],
           (255, 214, 50), outline=INK)
    return c


def health_box():
    c = Canvas(24, 24)
    # sparkles of the glow, up and to the left of the box
    for x, y in ((2, 5), (5, 2), (1, 12), (12, 1), (3, 9), (9, 3)):
        c.px(x, y, (255, 250, 200))
    c.px(2, 4, (255, 200, 220))
    # the box: cream case with a gold rim, red heart on it
    c.rect(7, 8, 22, 22, (250, 236, 214))
    c.rect(7, 8, 22, 10, (240, 190, 60))
    c.rect(12, 5, 17, 8, (240, 190, 60))
    c.rect(13, 6, 16, 7, MASK)
    c.rect(8, 21, 22, 22, (200, 170, 140))
    heart = ["xx.xx", "xxxxx", "xxxxx", ".xxx.", "..x.."]
    for y, row in enumerate(heart):
        for x, ch in enumerate(row):
            if ch == "x":
                c.rect(10 + x * 2, 11 + y * 2, 11 + x * 2, 12 + y * 2, (226, 36, 60))
    c.rect(12, 11, 13, 12, (255, 140, 150))
    c.outline(INK)
    # the outline of the box must not leave the picture at the bottom/right
    return c


def all_blocks():
    """(file name, canvas, writer) for every block picture."""
    return [
        ("tile.bmp", tile_cursor(), "bmp"),
        ("health.pcx", health_box(), "pcx"),
        ("ending.bmp", ending(), "bmp"),
        ("spikes.bmp", spikes(), "bmp"),
        ("invisible.bmp", invisible(), "bmp"),
        ("die.pcx", kill_block(), "pcx"),
    ]


def all_frames():
    return [(n, c) for n, c, _ in all_blocks()]
